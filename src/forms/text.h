#pragma once
// The pure rooms speak UTF-8 std::string; the widgets speak QString. The crossing, in one place.
#include <QLineEdit>
#include <QString>

#include <string>
#include <string_view>

namespace forms {

inline std::string utf8(const QString& text) { return text.toStdString(); }
inline std::string utf8(const QLineEdit& box) { return box.text().toStdString(); }
inline QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace forms
