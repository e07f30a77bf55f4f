// The yardstick of Project1's start-up: the window's own form (src/window/Unit1.ui), compiled by uic with
// its edit boxes and labels as the plain QLineEdit and QLabel they extend (bench/plain_form.cmake), shown
// with no code of the program: no handlers, no caption layout, no window style, no font set-up.
#include <QApplication>
#include <QWidget>

#include "ui_plain_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    Ui::TForm1 form;
    form.setupUi(&window);
    window.show();
    return application.exec();
}
