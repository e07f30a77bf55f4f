// The look across applications: a process that makes one QApplication after another (a test binary run
// whole, a tool that starts over) draws its captions with each alike. What the caption layout loads goes
// with the application that loaded it.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "look/caption_layout.h"
#include "look/look.h"

namespace {

// The caption drawn black on white in the window's font, Chinese and Latin, regular and bold.
QImage drawnCaptions() {
    QWidget window;
    look::applyWindowFont(window, 11);
    QFont bold = window.font();
    bold.setBold(true);
    const QString caption = QString::fromUtf8("请输入生活技能熟练度 1.5 砖金银铜");
    QImage image(260, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    look::CaptionLayout(caption, window.font()).draw(painter, QRect(2, 2, 256, 16), Qt::AlignLeft);
    look::CaptionLayout(caption, bold).draw(painter, QRect(2, 20, 256, 16), Qt::AlignLeft);
    return image;
}

int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 192 ? 1 : 0;
    return inked;
}

}  // namespace

TEST(LookAcrossApplications, EachApplicationDrawsTheCaptionsAsTheFirstDid) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "look_test";
    char* argv[] = {name, nullptr};
    QImage first;
    QString firstFamily;
    for (int round = 0; round < 3; ++round) {
        auto application = std::make_unique<QApplication>(argc, argv);
        const QImage drawn = drawnCaptions();
        if (round == 0) {
            first = drawn;
            firstFamily = look::chineseFamily();
            ASSERT_GT(inkedPixels(first), 100) << "the first application drew no captions";
            continue;
        }
        EXPECT_EQ(look::chineseFamily(), firstFamily) << "application " << round + 1;
        EXPECT_TRUE(drawn == first) << "application " << round + 1
                                    << " drew the captions otherwise: " << inkedPixels(drawn)
                                    << " inked pixels against " << inkedPixels(first);
    }
}
