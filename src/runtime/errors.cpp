#include "runtime/errors.h"

namespace runtime {

void throwInvalidFloat(std::string_view text) {
    throw Error("'" + std::string(text) + "' is not a valid floating point value");
}

void throwInvalidInteger(std::string_view text) {
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

void throwInvalidOperation() { throw Error(std::string(kInvalidOperation)); }

void throwDivisionByZero() { throw Error(std::string(kDivisionByZero)); }

void throwOverflow() { throw Error(std::string(kOverflow)); }

}  // namespace runtime
