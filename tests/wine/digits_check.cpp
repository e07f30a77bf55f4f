// Each digit, and the hyphen of the timer's caption, as the window's caption layout draws it, against the
// same character drawn by the system's GDI in the same face and size (ExtTextOut, the face's own quality
// for the system's font smoothing). Run under Wine by display_check.sh once for each smoothing setting.
//
// The two drawings may differ in their grey levels (one engine smooths where the other does not); what
// must not differ is where the strokes are: every column and every row that GDI inks is inked in ours.
// A stroke lost at the glyph's edge ("0" drawn as "Ↄ", the hyphen not at all) leaves one empty.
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
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "look/caption_layout.h"
#include "look/look.h"

namespace {

constexpr int kCell = 48;
constexpr int kOrigin = 8;

// The columns and rows of one drawing that hold a pixel darker than the threshold.
struct Ink {
    std::vector<bool> columns = std::vector<bool>(kCell);
    std::vector<bool> rows = std::vector<bool>(kCell);
    bool empty = true;

    Ink(const QImage& image, int threshold) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (qGray(image.pixel(x, y)) < threshold) {
                    columns[x] = rows[y] = true;
                    empty = false;
                }
    }
};

// Every column and row in which GDI draws a stroke (darker than half way from the white ground) holds
// ink of ours (anything visibly darker than the ground, as a smoothed stroke's edge may be), at the same
// place: both are drawn from the same origin and baseline.
bool whole(const QImage& ours, const QImage& gdi, std::string& why) {
    const Ink want(gdi, 128);
    const Ink got(ours, 224);
    if (want.empty) {
        why = "GDI draws nothing";
        return false;
    }
    if (got.empty) {
        why = "nothing drawn";
        return false;
    }
    for (int i = 0; i < kCell; ++i)
        if (want.columns[i] && !got.columns[i]) {
            why = "column " + std::to_string(i - kOrigin) + " lost";
            return false;
        }
    for (int i = 0; i < kCell; ++i)
        if (want.rows[i] && !got.rows[i]) {
            why = "row " + std::to_string(i - kOrigin) + " lost";
            return false;
        }
    return true;
}

QImage gdiDrawing(const QString& family, int pixelSize, bool bold, QChar c) {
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
    const wchar_t text = c.unicode();
    TextOutW(dc, kOrigin, kOrigin, &text, 1);
    GdiFlush();
    const QImage image = QImage(static_cast<const uchar*>(bits), kCell, kCell, QImage::Format_RGB32).copy();
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

QImage ourDrawing(const QFont& font, QChar c) {
    QImage image(kCell, kCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    look::CaptionLayout(QString(c), font)
        .draw(painter, QRect(kOrigin, kOrigin, kCell, kCell), Qt::AlignLeft | Qt::AlignTop);
    return image;
}

const char* smoothingName() {
    BOOL on = FALSE;
    UINT type = 0;
    SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &on, 0);
    SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0);
    if (!on)
        return "off";
    return type == FE_FONTSMOOTHINGCLEARTYPE ? "ClearType" : "standard";
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // The window's font as the window sets it up, in each size and weight the window shows digits in:
    // 11 px (the window's), 13 px (lbl2, lbl13, lbl3 in bold), 15 px (lbl1), 16 px (Label7), 19 px.
    QWidget window;
    look::applyWindowFont(window, 11);
    const QString latin = window.font().families().value(0);
    struct Size {
        int pixels;
        bool bold;
    };
    const Size sizes[] = {{11, false}, {13, false}, {13, true}, {15, false}, {16, false}, {19, false}};
    const QString characters = QStringLiteral("0123456789-");
    std::printf("font smoothing: %s; face %s\n", smoothingName(), qPrintable(latin));
    int failures = 0;
    for (const Size& size : sizes) {
        QFont font = window.font();
        font.setPixelSize(size.pixels);
        font.setBold(size.bold);
        QImage sheet(kCell * characters.size(), kCell * 2, QImage::Format_RGB32);
        QPainter sheetPainter(&sheet);
        for (int i = 0; i < characters.size(); ++i) {
            const QImage ours = ourDrawing(font, characters.at(i));
            const QImage gdi = gdiDrawing(latin, size.pixels, size.bold, characters.at(i));
            sheetPainter.drawImage(i * kCell, 0, ours);
            sheetPainter.drawImage(i * kCell, kCell, gdi);
            std::string why;
            if (!whole(ours, gdi, why)) {
                ++failures;
                std::printf("FAIL: '%c' at %d px%s: %s\n", characters.at(i).toLatin1(), size.pixels,
                            size.bold ? " bold" : "", why.c_str());
            }
        }
        sheetPainter.end();
        if (!folder.isEmpty())
            sheet.save(QStringLiteral("%1/digits-%2%3-%4.png")
                           .arg(folder)
                           .arg(size.pixels)
                           .arg(size.bold ? QStringLiteral("-bold") : QString())
                           .arg(QString::fromLatin1(smoothingName())));
    }
    if (failures == 0)
        std::printf("PASS: every digit and the hyphen whole at every size (font smoothing %s)\n",
                    smoothingName());
    else
        std::printf("FAIL: %d characters lose strokes (font smoothing %s)\n", failures, smoothingName());
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
