#include "look/gdi_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace look {

void drawSmoothedWithGdi(QImage& coverage, const QFont& font, int pixelSize, const QVector<QString>& texts,
                         const QVector<QPoint>& points) {
    const int width = coverage.width(), height = coverage.height();
    if (width <= 0 || height <= 0)
        return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(dc);
        return;
    }
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);

    LOGFONTW logFont = {};
    logFont.lfHeight = -pixelSize;  // the em, as Qt's pixel size
    logFont.lfWeight = font.weight();
    logFont.lfItalic = font.italic() ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Unsmoothed, GDI draws a face from its bitmap strikes where it has them.
    logFont.lfQuality = ANTIALIASED_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const QString family = font.families().value(0, font.family());
    const int length = std::min<int>(static_cast<int>(family.size()), LF_FACESIZE - 1);
    std::memcpy(logFont.lfFaceName, family.utf16(), sizeof(wchar_t) * length);
    HFONT gdiFont = CreateFontIndirectW(&logFont);
    const HGDIOBJ oldFont = SelectObject(dc, gdiFont);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    for (int i = 0; i < texts.size() && i < points.size(); ++i) {
        ExtTextOutW(dc, points[i].x(), points[i].y(), 0, nullptr,
                    reinterpret_cast<const wchar_t*>(texts[i].utf16()), static_cast<UINT>(texts[i].size()),
                    nullptr);
    }
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uchar*>(bits) + static_cast<size_t>(y) * width * 4;
        uchar* out = coverage.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = std::max({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
    }
    SelectObject(dc, oldFont);
    DeleteObject(gdiFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace look
