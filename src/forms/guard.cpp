#include "forms/guard.h"

#include <QString>

#include "forms/dialogs.h"
#include "forms/text.h"
#include "runtime/errors.h"

namespace forms {

void reportError(const std::exception& error) {
    try {
        const auto* runtimeError = dynamic_cast<const runtime::Error*>(&error);
        showErrorBox(runtimeError != nullptr ? qstr(runtimeError->message())
                                             : QString::fromUtf8(error.what()));
    } catch (...) {
        // Nothing sensible is left to do when even the error box fails; the window keeps running.
    }
}

void reportUnknownError() {
    try {
        showErrorBox(QStringLiteral("Unknown error"));
    } catch (...) {
    }
}

}  // namespace forms
