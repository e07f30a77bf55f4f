// Test main for widget tests: a QApplication on the offscreen platform unless one is chosen, scaled as
// the program scales on a screen of more than 96 dpi, with its fonts read ahead as the program reads them
// and Qt's Chinese texts.
#include <QApplication>

#include <gtest/gtest.h>

#include "forms/qt_texts.h"
#include "look/fonts_ahead.h"
#include "look/look.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    look::chooseScaleRounding();
    look::FontsReadAhead fonts;
    QApplication app(argc, argv);
    fonts.wait();
    // Qt's own texts as the program has them.
    if (!forms::useChineseQtTexts(app))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
