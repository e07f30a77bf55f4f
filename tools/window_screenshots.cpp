// Saves a picture of each of the window's four pages, for looking at the layout without clicking
// through it: window_screenshots <folder> (on any Qt platform, e.g. under xvfb-run or offscreen).
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fputs("window_screenshots: the window was never shown\n", stderr);
        return 1;
    }
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QTest::qWait(100);
        const QString file = QDir(folder).filePath(
            QStringLiteral("page%1-%2.png").arg(i + 1).arg(pages->widget(i)->objectName()));
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "window_screenshots: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
