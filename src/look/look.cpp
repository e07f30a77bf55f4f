#include "look/look.h"

#include "look/caption_layout.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "look/hot_track.h"
#include "look/wine_fonts.h"

namespace look {

QColor namedColor(const QString& word) {
    namespace numbers = caption_numbers;
    if (word == QLatin1String("blue"))
        return qcolor(numbers::kBlue);
    if (word == QLatin1String("fuchsia"))
        return qcolor(numbers::kFuchsia);
    if (word == QLatin1String("red"))
        return qcolor(numbers::kRed);
    if (word == QLatin1String("maroon"))
        return qcolor(numbers::kMaroon);
    if (word == QLatin1String("purple"))
        return qcolor(numbers::kPurple);
    if (word == QLatin1String("navy"))
        return qcolor(numbers::kNavy);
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
    namespace numbers = caption_numbers;
    const QColor face = qcolor(numbers::kClassicFace), text = qcolor(numbers::kClassicText),
                 grey = qcolor(numbers::kClassicGreyText);
    QPalette palette(text, face, qcolor(numbers::kClassicLight), qcolor(numbers::kClassicDark),
                     qcolor(numbers::kClassicMid), text, Qt::white, qcolor(numbers::kClassicBox), face);
    palette.setColor(QPalette::Shadow, qcolor(numbers::kClassicShadow));
    palette.setColor(QPalette::Highlight, qcolor(numbers::kClassicHighlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, qcolor(numbers::kWindowsHotTrack));
    palette.setColor(QPalette::LinkVisited, qcolor(numbers::kWindowsHotTrack));
    palette.setColor(QPalette::AlternateBase, qcolor(numbers::kClassicAlternateBox));
    palette.setColor(QPalette::ToolTipBase, qcolor(numbers::kClassicTooltip));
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
        // Fuchsia's exception (caption_numbers::kContrastQuotedPerUnit): held to what it has on Windows'
        // own face, cut to the tenth below.
        constexpr int quoted = caption_numbers::kContrastQuotedPerUnit;
        const double onClassicFace = std::floor(contrastRatio(colour, classicFace) * quoted) / quoted;
        const double least = std::min(caption_numbers::kLeastCaptionContrast, onClassicFace);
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
    // Both are dynamic properties: most widgets have none, and asking one for a property by name
    // first searches every property its classes declare.
    const QList<QByteArray> names = widget.dynamicPropertyNames();
    if (names.isEmpty())
        return;
    const QVariant color = names.contains("textColor") ? widget.property("textColor") : QVariant();
    if (color.isValid()) {
        const QColor c = namedColor(color.toString());
        if (c.isValid())
            setTextColor(widget, c);
    }
    const QVariant size = names.contains("pixelSize") ? widget.property("pixelSize") : QVariant();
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
// Tahoma, from Wine's fonts where no Tahoma is installed (look/wine_fonts.h); true when Tahoma is there
// now. A FontsReadAhead has usually registered it already.
bool registerTahoma() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return true;
    for (const char* folder : wine_fonts::kFolders) {
        const QString prefix = QString::fromLatin1(folder) + QLatin1Char('/');
        const QString regular = prefix + QLatin1String(wine_fonts::kTahoma);
        if (!QFileInfo::exists(regular) || QFontDatabase::addApplicationFont(regular) < 0)
            continue;
        QFontDatabase::addApplicationFont(prefix + QLatin1String(wine_fonts::kTahomaBold));
        return true;
    }
    return false;
}

// The Latin family: the first of Tahoma and two sans faces of about its widths that is installed.
// (Asking whether a family is installed reads the font list anew after a font was registered.)
QString latinFamily(bool haveTahoma) {
    if (haveTahoma)
        return QStringLiteral("Tahoma");
    for (const char* name : {"Tahoma", "DejaVu Sans", "Verdana"}) {
        const QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QStringLiteral("Tahoma");
}
}  // namespace

std::optional<bool> xftAntialias(const QByteArray& resources) {
    std::optional<bool> found;
    for (const QByteArray& line : resources.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "Xft.antialias")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (value == "0" || value == "false" || value == "off" || value == "no")
            found = false;
        else if (value == "1" || value == "true" || value == "on" || value == "yes")
            found = true;
    }
    return found;
}

// Whole multiples only: 125 % draws at 1, 150 % and 200 % at 2. At 125 % and 150 % Qt's own scaling
// loses frame lines of the platform style's edit boxes, buttons and group boxes (a box without its right
// edge, a button without its bottom), and a dotted row shows under the tabs.
// What the whole multiple leaves of the screen's resolution (Xft.dpi 120 or Windows' 125 % at 1, 144 dpi
// at 2) would still reach the style's measures, which Qt scales by the resolution: a message box's margins,
// spacing and button grew by a quarter at 120 dpi while the window stayed at 100 %. The style measures
// as at 96 dpi, and the scale alone makes things larger.
void chooseScaleRounding() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

// Two families and no more: the Latin face and the one Chinese face (chineseFamily()). Every further
// family in the list is a font that Qt loads and asks for each character the first one lacks.
void applyWindowFont(QWidget& window, int pixelSize) {
    const bool haveTahoma = registerTahoma();
    QFont font = window.font();
    QStringList families{latinFamily(haveTahoma)};
    const QString chinese = chineseFamily();
    if (!chinese.isEmpty())
        families << chinese;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
#ifdef Q_OS_WIN
    // Qt's GDI font engine draws each glyph within the box GetGlyphOutline gives it, and under Wine that
    // box can be a pixel short of what ExtTextOut inks: the edit boxes' "5" lost its upper-left stroke,
    // smoothed or not. Vertical hinting only gives the DirectWrite engine, which draws the outline it
    // measures (and smooths it, whatever the font asks).
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    // The captions draw unsmoothed text themselves (look::CaptionLayout).
    if (!systemSmoothsText())
        font.setStyleStrategy(QFont::NoAntialias);
    window.setFont(font);
}

ApplicationFontWhile::ApplicationFontWhile(const QFont& font) : m_before(QApplication::font()) {
    QApplication::setFont(font);
}

ApplicationFontWhile::~ApplicationFontWhile() { QApplication::setFont(m_before); }

}  // namespace look
