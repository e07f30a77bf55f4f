#pragma once
// Every event handler is entered through guarded(): an error that ends the handler is shown in the
// error box and the window goes on working. No exception ever crosses Qt's event dispatch.
#include <exception>
#include <utility>

namespace forms {

void reportError(const std::exception& error);
void reportUnknownError();

template <class Handler>
void guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportUnknownError();
    }
}

}  // namespace forms
