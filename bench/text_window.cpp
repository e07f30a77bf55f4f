// The second yardstick for start-up time and idle memory: a window that shows Chinese text, of the main
// window's size, with the same page control, its four tabs and captions and one label per page, in the
// window's own font set-up (look::applyWindowFont, the function the main window calls). Unlike the
// bare window it starts the font system and shapes CJK text, which any window showing captions pays.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include "look/look.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("text window"));
    look::applyWindowFont(window, 11);
    window.setFixedSize(563, 310);
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, -1, 563, 309);
    const char* const captions[][2] = {
        {"塔装耗材计算", "需要制造的物品数量与材料总价"},
        {"交易利润/除税计算器", "摆摊出售：扣除5%摊位税后的收入"},
        {"前台自动练生活技能", "对准【全部制造】按PageUp键"},
        {"仙玉充值\\买金计算", "仙玉充值与直接买金的比较"},
    };
    for (const auto& [title, text] : captions) {
        auto* page = new QWidget;
        auto* label = new QLabel(QString::fromUtf8(text), page);
        label->move(10, 10);
        pages->addTab(page, QString::fromUtf8(title));
    }
    window.show();
    return application.exec();
}
