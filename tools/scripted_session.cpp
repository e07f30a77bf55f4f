// A short session over the whole window, as a user would run it: types into the boxes of every page,
// clicks the buttons, shows each page, copies both result labels (closing the confirmations), then
// quits. tests/no_io_check.sh runs it under strace to see what the program opens.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <initializer_list>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/label.h"

namespace {

template <class T>
T* child(TForm1& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "scripted_session: no control %s\n", name);
        std::exit(1);
    }
    return found;
}

void typeInto(TForm1& form, const char* name, const char* keys) {
    forms::Edit* box = child<forms::Edit>(form, name);
    box->setFocus();
    box->setSelection(0, static_cast<int>(box->text().size()));
    QTest::keyClicks(box, QString::fromLatin1(keys));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fputs("scripted_session: the window was never shown\n", stderr);
        return 1;
    }
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);

    // Confirmations and error boxes are closed as soon as they show.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
    });
    closer.start(10);

    auto* pages = child<QTabWidget>(form, "PageControl1");
    const auto show = [&](const char* page) {
        pages->setCurrentWidget(child<QWidget>(form, page));
        QTest::qWait(50);
    };

    show("TabSheet1");
    for (const char* name : {"Edit1", "Edit2", "Edit10", "Edit3", "Edit4"})
        typeInto(form, name, "120");
    for (const char* name : {"Edit5", "Edit6", "Edit7", "Edit8"})
        typeInto(form, name, "3.5");
    QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
    QTest::mouseClick(child<forms::Label>(form, "Label7"), Qt::LeftButton);

    show("TabSheet2");
    for (const char* name : {"Edit9", "Edit11", "Edit12", "Edit13", "Edit19", "Edit20", "Edit21", "Edit22"})
        typeInto(form, name, "12");

    show("ts1");
    for (const char* name : {"Edit39", "Edit40"})
        typeInto(form, name, "3");

    show("ts2");
    typeInto(form, "Edit41", "8.5");
    for (const char* name : {"Edit42", "Edit43", "Edit44", "Edit53"})
        typeInto(form, name, "45");
    QTest::mouseClick(child<QPushButton>(form, "btn1"), Qt::LeftButton);
    QTest::mouseClick(child<forms::Label>(form, "lbl13"), Qt::LeftButton);

    show("TabSheet1");
    QTimer::singleShot(0, &form, &QWidget::close);
    return app.exec();
}
