// The window as Project1 shows it, under Wine at the prefix's resolution (display_check.sh sets 96, 120,
// 144 and 192 dpi): on each page, every edit box's, button's and group box's four edges are read back
// from the screen. An edge is drawn where, along its length, the control's outermost pixels (two,
// scaled: an etched frame's dark line lies inside its light one) differ from the ground just outside it;
// a frame line lost to the scaling leaves that stretch the colour of the ground.
//
// Then the copy confirmation box opens over the window: it must be at the window's scale, the same size
// in the window's units as at 96 dpi (the run at 96 dpi, the first, leaves it in box-96dpi.txt) and drawn
// at the window's scale, however large the desktop's resolution makes the system's own fonts.
//
// Usage: frames_check.exe [<folder for the screenshots>] (the Qt platform as given by -platform)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit1.h"
#include "forms/dialogs.h"
#include "look/look.h"

namespace {

int grey(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    return qGray(image.pixel(x, y));
}

// Share, in per cent, of the positions along one edge (its corners left out) where one of the edge's
// outer pixels (band of them, and one more for rounding) stands out from the ground outside. (x, y) walks
// from start in steps of (dx, dy); (ox, oy) points outward.
int drawnShare(const QImage& image, int x, int y, int dx, int dy, int length, int ox, int oy, int band) {
    int drawn = 0, counted = 0;
    const int margin = 3;
    for (int i = margin; i < length - margin; ++i) {
        const int px = x + dx * i, py = y + dy * i;
        const int outside = grey(image, px + 2 * ox, py + 2 * oy);
        if (outside < 0)
            continue;
        ++counted;
        for (int depth = -1; depth < band; ++depth)
            if (std::abs(grey(image, px - ox * depth, py - oy * depth) - outside) > 20) {
                ++drawn;
                break;
            }
    }
    return counted == 0 ? 0 : 100 * drawn / counted;
}

}  // namespace

int main(int argc, char* argv[]) {
    look::chooseScaleRounding();
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::puts("FAIL: the window was never shown");
        return 1;
    }
    const qreal ratio = form.windowHandle()->devicePixelRatio();
    const int dpi = static_cast<int>(std::lround(form.screen()->logicalDotsPerInch() * ratio));
    std::printf("screen at %d dpi, the window scaled by %g\n", dpi, ratio);
    const int band = static_cast<int>(std::ceil(2 * ratio));
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    int failures = 0, edges = 0;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QTest::qWait(400);
        const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
        if (!folder.isEmpty())
            shot.save(QStringLiteral("%1/frames-%2dpi-page%3.png").arg(folder).arg(dpi).arg(page + 1));
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            const bool framed = qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
                                qobject_cast<QGroupBox*>(control);
            if (!framed || !control->isVisible())
                continue;
            // The group box's frame lies below its title's middle; the title leaves a gap in the top edge.
            QRect logical(control->mapTo(&form, QPoint(0, 0)), control->size());
            if (auto* box = qobject_cast<QGroupBox*>(control)) {
                QStyleOptionGroupBox option;
                option.initFrom(box);
                option.text = box->title();
                option.subControls = QStyle::SC_GroupBoxFrame;
                const QRect frame =
                    box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
                logical = QRect(logical.topLeft() + frame.topLeft(), frame.size());
            }
            const int left = static_cast<int>(std::lround(logical.left() * ratio));
            const int top = static_cast<int>(std::lround(logical.top() * ratio));
            const int right = static_cast<int>(std::lround((logical.right() + 1) * ratio)) - 1;
            const int bottom = static_cast<int>(std::lround((logical.bottom() + 1) * ratio)) - 1;
            const int width = right - left + 1, height = bottom - top + 1;
            struct Edge {
                const char* name;
                int share;
            };
            const bool titled =
                qobject_cast<QGroupBox*>(control) && !static_cast<QGroupBox*>(control)->title().isEmpty();
            const Edge found[] = {
                {"left", drawnShare(shot, left, top, 0, 1, height, -1, 0, band)},
                {"right", drawnShare(shot, right, top, 0, 1, height, 1, 0, band)},
                {"top", titled ? 100 : drawnShare(shot, left, top, 1, 0, width, 0, -1, band)},
                {"bottom", drawnShare(shot, left, bottom, 1, 0, width, 0, 1, band)},
            };
            for (const Edge& edge : found) {
                ++edges;
                if (edge.share >= 90)
                    continue;
                ++failures;
                std::printf("FAIL: page %d, %s: its %s edge is drawn along %d %% of its length\n", page + 1,
                            qPrintable(control->objectName()), edge.name, edge.share);
            }
        }
    }
    // The copy confirmation over the window.
    QSize boxSize;
    qreal boxRatio = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (boxSize.isEmpty()) {
            QTest::qWait(300);
            boxSize = box->size();
            boxRatio = box->windowHandle()->devicePixelRatio();
            if (!folder.isEmpty())
                box->screen()
                    ->grabWindow(box->winId())
                    .save(QStringLiteral("%1/box-%2dpi.png").arg(folder).arg(dpi));
        }
        box->accept();
    });
    poll.start(20);
    forms::showMessage(QString::fromUtf8("成功复制到剪切板，粘贴请按Ctrl+V"));
    poll.stop();
    std::printf("the copy confirmation: %dx%d in the window's units, scaled by %g\n", boxSize.width(),
                boxSize.height(), boxRatio);
    if (boxRatio != ratio) {
        ++failures;
        std::printf("FAIL: the box is scaled by %g, the window by %g\n", boxRatio, ratio);
    }
    if (!folder.isEmpty()) {
        QFile reference(QStringLiteral("%1/box-96dpi.txt").arg(folder));
        if (dpi == 96) {
            if (reference.open(QIODevice::WriteOnly))
                reference.write(QByteArray::number(boxSize.width()) + ' ' +
                                QByteArray::number(boxSize.height()));
        } else if (reference.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> at96 = reference.readAll().split(' ');
            const QSize expected(at96.value(0).toInt(), at96.value(1).toInt());
            if (boxSize != expected) {
                ++failures;
                std::printf("FAIL: the box is %dx%d in the window's units, %dx%d at 96 dpi\n",
                            boxSize.width(), boxSize.height(), expected.width(), expected.height());
            }
        }
    }
    if (failures == 0)
        std::printf(
            "PASS: all %d edges of the boxes and buttons drawn at %d dpi, the box at the window's scale\n",
            edges, dpi);
    else
        std::printf("FAIL: %d of %d edges missing at %d dpi\n", failures, edges, dpi);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
