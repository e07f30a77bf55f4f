#pragma once
// Ownership of the replies and events that xcb hands out to be freed, for the x11 back end.
#include <cstdlib>
#include <memory>

namespace desktop::x11 {

// A reply or event of xcb, freed with free() when it goes.
struct FreeDeleter {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

}  // namespace desktop::x11
