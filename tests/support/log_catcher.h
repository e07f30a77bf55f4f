#pragma once
// The program's log of the desktop back end (the lcDesktop category), as the tests read it.
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "desktop_log.h"

namespace support {

// The messages of the desktop category while it lives, each as "category: text".
class DesktopLog {
public:
    DesktopLog() {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(collect);
    }
    ~DesktopLog() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;
    const QStringList& lines() const { return m_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (s_lines != nullptr && context.category == lcDesktop().categoryName())
            s_lines->append(QLatin1String(context.category) + QStringLiteral(": ") + message);
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace support
