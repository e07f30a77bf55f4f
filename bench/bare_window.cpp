// The yardstick for start-up time and idle memory: an empty Qt window of the main window's size, built
// with the same compiler, flags and Qt as Project1.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(563, 310);
    window.show();
    return application.exec();
}
