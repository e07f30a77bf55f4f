#include "look/look.h"

#include "look/caption_layout.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "look/hot_track.h"

namespace look {

QColor namedColor(const QString& word) {
    if (word == QLatin1String("blue"))
        return QColor(0x00, 0x00, 0xFF);
    if (word == QLatin1String("fuchsia"))
        return QColor(0xFF, 0x00, 0xFF);
    if (word == QLatin1String("red"))
        return QColor(0xFF, 0x00, 0x00);
    if (word == QLatin1String("maroon"))
        return QColor(0x80, 0x00, 0x00);
    if (word == QLatin1String("purple"))
        return QColor(0x80, 0x00, 0x80);
    if (word == QLatin1String("navy"))
        return QColor(0x00, 0x00, 0x80);
    if (word == QLatin1String("hotTrack"))
        return readableHotTrack(systemHotTrackColor(), QApplication::palette().color(QPalette::Window));
    if (word == QLatin1String("windowText"))
        return QApplication::palette().color(QPalette::WindowText);
    return {};
}

std::vector<QColor> fixedCaptionColours(const QPalette& palette, const QColor& systemHotTrack) {
    std::vector<QColor> colours;
    for (const char* word : {"blue", "fuchsia", "red", "maroon", "purple", "navy"})
        colours.push_back(namedColor(QString::fromLatin1(word)));
    colours.push_back(readableHotTrack(systemHotTrack, palette.color(QPalette::Window)));
    return colours;
}

QPalette classicPalette() {
    const QColor face(240, 240, 240), window(Qt::white), text(Qt::black), grey(109, 109, 109);
    QPalette palette(text, face, Qt::white, QColor(160, 160, 160), QColor(227, 227, 227), text, Qt::white,
                     window, face);
    palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    palette.setColor(QPalette::LinkVisited, QColor(0x00, 0x66, 0xCC));
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, grey);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

bool captionsReadOn(const QPalette& palette, const QColor& systemHotTrack) {
    const QColor classicFace = classicPalette().color(QPalette::Window);
    for (const QColor& colour : fixedCaptionColours(palette, systemHotTrack)) {
        // Contrast ratios are quoted to one decimal: fuchsia's 2.75 on Windows' face is 2.7.
        const double onClassicFace = std::floor(contrastRatio(colour, classicFace) * 10) / 10;
        const double least = std::min(kLeastContrast, onClassicFace);
        for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            if (contrastRatio(colour, palette.color(QPalette::Active, role)) < least)
                return false;
    }
    return true;
}

QPalette readablePalette(const QPalette& desktop, const QColor& systemHotTrack) {
    return captionsReadOn(desktop, systemHotTrack) ? desktop : classicPalette();
}

void useReadablePalette() {
    const QPalette desktop = QApplication::palette();
    if (!captionsReadOn(desktop, systemHotTrackColor()))
        QApplication::setPalette(classicPalette());
}

void setTextColor(QWidget& widget, const QColor& color) {
    QPalette pal = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, color);
        pal.setColor(group, QPalette::Text, color);
        pal.setColor(group, QPalette::ButtonText, color);
    }
    widget.setPalette(pal);
}

namespace {
void applyOwnLook(QWidget& widget) {
    const QVariant color = widget.property("textColor");
    if (color.isValid()) {
        const QColor c = namedColor(color.toString());
        if (c.isValid())
            setTextColor(widget, c);
    }
    const QVariant size = widget.property("pixelSize");
    if (size.isValid() && size.toInt() > 0) {
        QFont font = widget.font();
        font.setPixelSize(size.toInt());
        widget.setFont(font);
    }
}
}  // namespace

void applyLook(QWidget& root) {
    applyOwnLook(root);
    for (QWidget* child : root.findChildren<QWidget*>())
        applyOwnLook(*child);
}

namespace {
// A free font with Tahoma's metrics may be installed where fontconfig does not look (Debian's fonts-wine
// keeps its Tahoma with Wine's own fonts): then the application registers it for itself. Without it the
// Latin text falls back to a wider sans, and captions sized for Tahoma wrap early.
void registerTahoma() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char* folder : {"/usr/share/wine/fonts", "/usr/lib/wine/fonts"}) {
        const QString regular = QString::fromLatin1(folder) + QStringLiteral("/tahoma.ttf");
        if (!QFileInfo::exists(regular) || QFontDatabase::addApplicationFont(regular) < 0)
            continue;
        QFontDatabase::addApplicationFont(QString::fromLatin1(folder) + QStringLiteral("/tahomabd.ttf"));
        return;
    }
}

// The Latin family: the first of Tahoma and two sans faces of about its widths that is installed.
QString latinFamily() {
    for (const char* name : {"Tahoma", "DejaVu Sans", "Verdana"}) {
        const QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QStringLiteral("Tahoma");
}
}  // namespace

// Whole multiples only: 125 % draws at 1, 150 % and 200 % at 2. At 125 % and 150 % Qt's own scaling
// loses frame lines of the platform style's edit boxes, buttons and group boxes (a box without its right
// edge, a button without its bottom), and a dotted row shows under the tabs.
void chooseScaleRounding() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

// Two families and no more: the Latin face and the one Chinese face (chineseFamily()). Every further
// family in the list is a font that Qt loads and asks for each character the first one lacks.
void applyWindowFont(QWidget& window, int pixelSize) {
    registerTahoma();
    QFont font = window.font();
    QStringList families{latinFamily()};
    const QString chinese = chineseFamily();
    if (!chinese.isEmpty())
        families << chinese;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    window.setFont(font);
}

}  // namespace look
