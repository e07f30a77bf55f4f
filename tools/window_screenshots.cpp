// Saves a picture of each of the window's four pages, for looking at the layout without clicking
// through it: window_screenshots <folder> (on any Qt platform, e.g. under xvfb-run or offscreen).
//
// Beside the pictures, geometry.txt says where each control a player can see lies, one line each:
// "<object name> <x> <y> <width> <height>" in the window's client coordinates, and "tab:<page name> ..."
// for the tab of each page. Scripts that drive the window from outside read it (the Wine session,
// tests/wine/project1_session.sh), so that a control moved in Unit1.ui moves their clicks with it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <map>

#include "Unit1.h"

namespace {
// Every named control shown now, where it lies in the window.
void recordShown(const QWidget& form, std::map<QString, QRect>& where) {
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")) ||
            !widget->isVisibleTo(&form))
            continue;
        where[widget->objectName()] = QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    }
}
}  // namespace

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
    std::map<QString, QRect> where;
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
        recordShown(form, where);
        const QTabBar& tabs = *pages->tabBar();
        where[QStringLiteral("tab:") + pages->widget(i)->objectName()] =
            QRect(tabs.mapTo(&form, tabs.tabRect(i).topLeft()), tabs.tabRect(i).size());
    }

    QFile geometry(QDir(folder).filePath(QStringLiteral("geometry.txt")));
    if (!geometry.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "window_screenshots: cannot write %s\n", qPrintable(geometry.fileName()));
        return 1;
    }
    QTextStream out(&geometry);  // line feeds only, on Windows too: scripts read it
    for (const auto& [name, rect] : where)
        out << name << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height()
            << '\n';
    std::printf("%s\n", qPrintable(geometry.fileName()));
    return 0;
}
