// Each digit, the hyphen of the timer's caption, the full-width punctuation of the captions (，：？、) and
// two characters whose left stroke lies at the glyph's edge (日 间), as the window draws them, against the
// same character drawn by the system's GDI in the same face and size (ExtTextOut, the face's own quality
// for the system's font smoothing): in captions (the caption layout), at every pixel size the window
// uses, and in an edit box, in the window's font. Run under Wine by display_check.sh once for each
// smoothing setting, resolution and set of fonts.
//
// The two drawings may differ in their grey levels (one engine smooths where the other does not) and by
// a pixel in where a stroke falls (one engine hints across, the other does not); what must not differ is
// which strokes there are: every column and every row that GDI inks is inked in ours, and every pixel of
// a GDI stroke has ink of ours at it or beside it. A stroke lost at the glyph's edge ("0" drawn as "Ↄ",
// the hyphen not at all, "5" without its upper-left stroke, 日 without its left one) or a character that
// vanishes fails. Where the system's font smoothing is off, the captions must be unsmoothed too: no
// grey pixels.
//
// Usage: digits_check.exe [<folder for the images>] (the Qt platform as given by -platform)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/edit.h"
#include "look/caption_layout.h"
#include "look/look.h"

namespace {

constexpr int kCell = 48;
constexpr int kOrigin = 8;
// Darker than half way from the white ground to GDI's darkest pixel: a stroke of GDI's (a smoothed face
// may draw nothing darker than a grey). Set for each drawing.
int g_stroke = 128;
// Anything visibly darker than the ground, as a smoothed stroke's edge may be: ink of ours.
constexpr int kInk = 232;

int darkest(const QImage& image) {
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

bool dark(const QImage& image, int x, int y, int threshold) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qGray(image.pixel(x, y)) < threshold;
}

// Why ours, moved by (dx, dy), is not GDI's drawing whole; empty when it is.
std::string lost(const QImage& ours, const QImage& gdi, int dx, int dy) {
    bool any = false;
    for (int x = 0; x < kCell; ++x) {
        bool want = false, got = false;
        for (int y = 0; y < kCell; ++y) {
            want = want || dark(gdi, x, y, g_stroke);
            got = got || dark(ours, x + dx, y + dy, kInk);
        }
        any = any || want;
        if (want && !got)
            return "column " + std::to_string(x - kOrigin) + " lost";
    }
    if (!any)
        return "GDI draws nothing";
    for (int y = 0; y < kCell; ++y) {
        bool want = false, got = false;
        for (int x = 0; x < kCell; ++x) {
            want = want || dark(gdi, x, y, g_stroke);
            got = got || dark(ours, x + dx, y + dy, kInk);
        }
        if (want && !got)
            return "row " + std::to_string(y - kOrigin) + " lost";
    }
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            if (!dark(gdi, x, y, g_stroke))
                continue;
            bool inkedNearby = false;
            for (int j = -1; j <= 1 && !inkedNearby; ++j)
                for (int i = -1; i <= 1 && !inkedNearby; ++i)
                    inkedNearby = dark(ours, x + dx + i, y + dy + j, kInk);
            if (!inkedNearby)
                return "stroke at (" + std::to_string(x - kOrigin) + ", " + std::to_string(y - kOrigin) +
                       ") lost";
        }
    return {};
}

// Grey pixels: neither the ground nor the text's colour.
int greyPixels(const QImage& image) {
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            grey += g > 40 && g < 215;
        }
    return grey;
}

QImage gdiDrawing(const QString& family, int pixelSize, bool bold, const QString& c) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kCell;
    info.bmiHeader.biHeight = -kCell;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, kCell, kCell};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateFontW(-pixelSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, reinterpret_cast<const wchar_t*>(family.utf16()));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, kOrigin, kOrigin, reinterpret_cast<const wchar_t*>(c.utf16()), static_cast<int>(c.size()));
    GdiFlush();
    const QImage image = QImage(static_cast<const uchar*>(bits), kCell, kCell, QImage::Format_RGB32).copy();
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

QImage captionDrawing(const QFont& font, const QString& c) {
    QImage image(kCell, kCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    look::CaptionLayout(c, font).draw(painter, QRect(kOrigin, kOrigin, kCell, kCell),
                                      Qt::AlignLeft | Qt::AlignTop);
    return image;
}

// The character in an edit box of the window, as the box paints itself (without its frame, which would
// be ink of its own).
QImage boxDrawing(QWidget& window, const QString& c) {
    forms::Edit box(&window);
    box.setFrame(false);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box.setPalette(palette);
    box.setGeometry(0, 0, kCell, kCell);
    box.setText(c);
    QImage image(kCell, kCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

// Where ours lies against GDI's: the move that leaves the fewest GDI stroke pixels without ink of ours
// (a caption is drawn at GDI's origin; a box puts its text where its margins say).
QPoint bestMove(const QImage& ours, const QImage& gdi, int reach) {
    QPoint best;
    int fewest = -1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            int missing = 0;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    missing += dark(gdi, x, y, g_stroke) && !dark(ours, x + dx, y + dy, kInk);
            if (fewest < 0 || missing < fewest) {
                fewest = missing;
                best = QPoint(dx, dy);
            }
        }
    return best;
}

bool smoothingOff() {
    BOOL on = FALSE;
    SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &on, 0);
    return !on;
}

const char* smoothingName() {
    UINT type = 0;
    SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0);
    if (smoothingOff())
        return "off";
    return type == FE_FONTSMOOTHINGCLEARTYPE ? "ClearType" : "standard";
}

}  // namespace

int main(int argc, char* argv[]) {
    look::chooseScaleRounding();
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // The window's font as the window sets it up, in each size and weight the window shows text in:
    // 11 px (the window's), 13 px (lbl2, lbl13, lbl3 in bold), 15 px (lbl1), 16 px (Label7), 19 px.
    QWidget window;
    look::applyWindowFont(window, 11);
    const QString latin = window.font().families().value(0);
    const QString chinese = look::chineseFamily();
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch() *
                           QGuiApplication::primaryScreen()->devicePixelRatio());
    struct Size {
        int pixels;
        bool bold;
    };
    const Size sizes[] = {{11, false}, {13, false}, {13, true}, {15, false}, {16, false}, {19, false}};
    const QStringList characters =
        QString::fromUtf8("0 1 2 3 4 5 6 7 8 9 - ， ： ？ 、 日 间").split(QLatin1Char(' '));
    QFont wideFont = window.font();
    wideFont.setFamilies({chinese});
    wideFont.setPixelSize(12);
    const QRawFont drawn = QRawFont::fromFont(wideFont);
    std::printf("font smoothing: %s, %d dpi; faces %s and %s (drawn from %s %s)\n", smoothingName(), dpi,
                qPrintable(latin), qPrintable(chinese), qPrintable(drawn.familyName()),
                qPrintable(drawn.styleName()));
    int failures = 0;
    const auto check = [&](const char* where, const QFont& font, const QString& c, const QImage& ours,
                           const QImage& gdi, int reach, bool unsmoothed) {
        g_stroke = (255 + darkest(gdi)) / 2;
        const QPoint move = bestMove(ours, gdi, reach);
        std::string why = lost(ours, gdi, move.x(), move.y());
        if (why.empty() && unsmoothed && smoothingOff() && greyPixels(ours) > 0)
            why = std::to_string(greyPixels(ours)) + " grey pixels with font smoothing off";
        if (why.empty())
            return;
        ++failures;
        std::printf("FAIL: %s '%s' at %d px%s: %s\n", where, c.toUtf8().constData(), font.pixelSize(),
                    font.bold() ? " bold" : "", why.c_str());
    };
    const auto save = [&](const QImage& sheet, const QString& name) {
        if (!folder.isEmpty())
            sheet.save(QStringLiteral("%1/%2-%3-%4dpi-%5.png")
                           .arg(folder, name, QString::fromLatin1(smoothingName()))
                           .arg(dpi)
                           .arg(QString(chinese).remove(QLatin1Char(' '))));
    };
    for (const Size& size : sizes) {
        QFont font = window.font();
        font.setPixelSize(size.pixels);
        font.setBold(size.bold);
        const int wide = look::captionMetrics(font).wideAdvance;
        QImage sheet(kCell * static_cast<int>(characters.size()), kCell * 2, QImage::Format_RGB32);
        QPainter sheetPainter(&sheet);
        for (int i = 0; i < characters.size(); ++i) {
            const QString& c = characters.at(i);
            const bool isWide = look::isWideCharacter(c.at(0).unicode());
            const QImage ours = captionDrawing(font, c);
            const QImage gdi = isWide ? gdiDrawing(chinese, wide, size.bold, c)
                                      : gdiDrawing(latin, size.pixels, size.bold, c);
            sheetPainter.drawImage(i * kCell, 0, ours);
            sheetPainter.drawImage(i * kCell, kCell, gdi);
            // A Chinese character may sit lower or higher than on GDI's baseline, where the caption
            // layout keeps its ink inside the line, and a face's punctuation elsewhere in its cell (、
            // of AR PL UMing lies low on the left as DirectWrite draws it, in the middle as GDI does).
            check("caption", font, c, ours, gdi, isWide ? wide : 0, true);
        }
        sheetPainter.end();
        save(sheet, QStringLiteral("captions-%1%2")
                        .arg(size.pixels)
                        .arg(size.bold ? QStringLiteral("-bold") : QString()));
    }
    // Every box shows the window's font.
    QImage sheet(kCell * static_cast<int>(characters.size()), kCell * 2, QImage::Format_RGB32);
    QPainter sheetPainter(&sheet);
    for (int i = 0; i < characters.size(); ++i) {
        const QString& c = characters.at(i);
        const bool isWide = look::isWideCharacter(c.at(0).unicode());
        const QImage ours = boxDrawing(window, c);
        const QImage gdi = gdiDrawing(isWide ? chinese : latin, 11, false, c);
        sheetPainter.drawImage(i * kCell, 0, ours);
        sheetPainter.drawImage(i * kCell, kCell, gdi);
        // Qt draws a box's text smoothed through its DirectWrite engine, whatever the system's setting.
        check("edit box", window.font(), c, ours, gdi, kCell / 3, false);
    }
    sheetPainter.end();
    save(sheet, QStringLiteral("boxes-11"));
    if (failures == 0)
        std::printf("PASS: every character whole in the captions and the boxes (font smoothing %s, %d dpi)\n",
                    smoothingName(), dpi);
    else
        std::printf("FAIL: %d drawings lose strokes (font smoothing %s, %d dpi)\n", failures, smoothingName(),
                    dpi);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
