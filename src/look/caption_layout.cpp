#include "look/caption_layout.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "look/caption_numbers.h"

namespace look {

namespace numbers = caption_numbers;

namespace {

// One T for the running application: made when first asked for, deleted with the application, so that
// the next application of the process makes its own. What the caption layout loads (raw fonts, the
// font list) belongs to the application that loaded it: a font engine of one application paints no
// more once it is gone.
template <class T>
T& perApplication() {
    struct Holder : QObject {
        T value;
    };
    static QPointer<Holder> holder;  // null again once its application has deleted it
    if (holder.isNull()) {
        holder = new Holder;
        holder->setParent(QCoreApplication::instance());
    }
    return holder->value;
}

}  // namespace

QString chineseFamily() {
    std::optional<QString>& family = perApplication<std::optional<QString>>();
    if (family)
        return *family;
    family = [] {
        // Under Wine the Windows names are missing unless fonts of those names are installed; it shows
        // the host's own fonts instead.
        const char* const preferred[] = {
#ifdef Q_OS_WIN
            "SimSun",
            "Microsoft YaHei",
            "NSimSun",
            "Microsoft YaHei UI",
            "SimHei",
#endif
            "WenQuanYi Micro Hei",
            "WenQuanYi Zen Hei",
            "Noto Sans CJK SC",
            "AR PL UMing CN",
            "Source Han Sans SC",
            "Source Han Sans CN"};
        const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const char* name : preferred) {
            const QString candidate = QString::fromLatin1(name);
            if (installed.contains(candidate, Qt::CaseInsensitive) || QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        // Any other face that writes Simplified Chinese; Windows lists its vertical faces with an '@'.
        for (const QString& candidate : installed) {
            if (!candidate.startsWith(QLatin1Char('@')))
                return candidate;
        }
        return QString();
    }();
    return *family;
}

bool isWideCharacter(char32_t c) {
    if (c < 0x1100)
        return false;
    if (c <= 0x115F)  // Hangul leading jamo
        return true;
    if (c >= 0x2460 && c <= 0x24FF)  // circled and parenthesised numbers and letters: ⑴ ⑵
        return true;
    if (c >= 0x2E80 && c <= 0xA4CF)  // CJK radicals, punctuation, kana, ideographs, Yi
        return c != 0x303F;
    if (c >= 0xAC00 && c <= 0xD7A3)  // Hangul syllables
        return true;
    if (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
        return true;
    if (c >= 0xFE30 && c <= 0xFE4F)  // compatibility forms
        return true;
    if (c >= 0xFF00 && c <= 0xFF60)  // full-width forms
        return true;
    if (c >= 0xFFE0 && c <= 0xFFE6)
        return true;
    return c >= 0x20000 && c <= 0x3FFFD;  // ideographs beyond the basic plane
}

CaptionMetrics captionMetrics(const QFont& font) {
    int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    if (px <= 0) {
        // A font given in points that no installed face matches: its size at the screen's resolution.
        const QScreen* screen = QGuiApplication::primaryScreen();
        px = static_cast<int>(
            std::lround(font.pointSizeF() * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0));
    }
    const auto pixels = [px](int units) {
        return static_cast<int>(std::lround(px * double(units) / numbers::kTahomaUnitsPerEm));
    };
    CaptionMetrics metrics;
    metrics.ascent = pixels(numbers::kTahomaAscent);
    metrics.pitch = metrics.ascent + pixels(numbers::kTahomaDescent);
    metrics.wideAdvance = px < numbers::kFullAdvanceFrom ? px + numbers::kSmallSizeExtraAdvance : px;
    return metrics;
}

namespace {

// The ink of the Chinese face above and below its baseline, over characters that reach high and low.
struct Ink {
    int above = 0;
    int below = 0;
};

// The ink of the face's probe characters as the face draws them, any emboldening that the font engine
// adds included: the sum of their coverage, in pixels.
double drawnInk(const QRawFont& raw) {
    QString probe;
    for (const char16_t c : std::u16string_view(numbers::kBoldProbe)) {
        if (raw.supportsCharacter(QChar(c)))
            probe += QChar(c);
    }
    const QVector<quint32> glyphs = raw.glyphIndexesForString(probe);
    const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QVector<QPointF> positions;
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.push_back(QPointF(x, 0));
        x += advance.x();
    }
    const int px = static_cast<int>(std::ceil(raw.pixelSize()));
    QImage image(static_cast<int>(std::ceil(x)) + 2 * px, 3 * px, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(px, 2 * px), run);
    }
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int i = 0; i < image.width(); ++i)
            ink += (255 - row[i]) / 255.0;
    }
    return ink;
}

// The pixels of a smoothed drawing (white coverage on black) that an unsmoothed one inks: where the glyph
// covers at least half of the pixel, or where a thinner stroke passes (a pixel covered a tenth or more,
// and more than its neighbour on one side and no less than the one on the other, across the stroke, or
// the darkest pixel of a dot), so that hairlines and dots stay one pixel wide rather than vanish, as a
// rasteriser's dropout control keeps them. 255 where inked, else 0.
QImage unsmoothedMask(const QImage& coverage) {
    QImage mask(coverage.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= coverage.width() || y >= coverage.height()
                   ? 0
                   : coverage.constScanLine(y)[x];
    };
    for (int y = 0; y < coverage.height(); ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            const int v = at(x, y);
            // Of two equal pixels across a stroke, the first is its ridge; a dot's darkest pixel is one too.
            bool dot = true;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    if (i != 0 || j != 0)
                        dot = dot &&
                              (j < 0 || (j == 0 && i < 0) ? v > at(x + i, y + j) : v >= at(x + i, y + j));
            const bool ridge =
                v >= numbers::kHairlineCoverage &&
                (dot || (v > at(x - 1, y) && v >= at(x + 1, y)) || (v > at(x, y - 1) && v >= at(x, y + 1)));
            if (v >= numbers::kHalfCoverage || ridge)
                row[x] = 255;
        }
    }
    return mask;
}

// Where an unsmoothed run's pixels come from.
enum class Unsmoothed {
    Hinted,    // the engine's hinted rendering, smoothed
    Outlines,  // the glyphs' outlines, smoothed
};

// The run as drawUnsmoothed inks it, its origin at offset in an image of the given device pixels at
// scale: 255 where inked. Drawn smoothed, so never from a face's bitmap strikes (the unsmoothed AR PL
// UMing of DirectWrite and of GDI under Wine has no ： at 12 px and a ， of one dot).
QImage unsmoothedRun(const QGlyphRun& run, const QPointF& offset, const QSize& pixels, qreal scale,
                     Unsmoothed source) {
    QImage coverage(pixels, QImage::Format_Grayscale8);
    coverage.fill(Qt::black);
    coverage.setDevicePixelRatio(scale);
    {
        QPainter offscreen(&coverage);
        if (source == Unsmoothed::Hinted) {
            offscreen.setPen(Qt::white);
            offscreen.drawGlyphRun(offset, run);
        } else {
            QPainterPath outlines;
            const QRawFont raw = run.rawFont();
            const QVector<quint32> indexes = run.glyphIndexes();
            const QVector<QPointF> positions = run.positions();
            for (int i = 0; i < indexes.size(); ++i)
                outlines.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
            offscreen.setRenderHint(QPainter::Antialiasing);
            offscreen.translate(offset);
            offscreen.fillPath(outlines, Qt::white);
        }
    }
    return unsmoothedMask(coverage);
}

// The face's characters of probe as drawUnsmoothed draws them, a pixel size apart, the baseline's left
// end at (pixel size, 2 * pixel size): 255 where inked.
QImage unsmoothedProbe(const QRawFont& raw, std::u16string_view probe, Unsmoothed source) {
    const int px = static_cast<int>(std::ceil(raw.pixelSize()));
    QString supported;
    for (const char16_t c : probe)
        if (raw.supportsCharacter(QChar(c)))
            supported += QChar(c);
    QVector<QPointF> positions;
    for (int i = 0; i < supported.size(); ++i)
        positions.push_back(QPointF(px * i, 0));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(raw.glyphIndexesForString(supported));
    run.setPositions(positions);
    return unsmoothedRun(run, QPointF(px, 2 * px),
                         QSize(px * (2 + static_cast<int>(supported.size())), 3 * px), 1.0, source);
}

// Draws the run unsmoothed, whatever the font engine does with an unsmoothed font (Qt's DirectWrite engine
// smooths every glyph): each pixel either the pen's colour or left as it was (unsmoothedRun). A Latin face
// is drawn as the engine hints it; a Chinese face from its outlines.
void drawUnsmoothed(QPainter& painter, const QPointF& origin, const QGlyphRun& run, Unsmoothed source) {
    const qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QRect area = run.boundingRect().translated(origin).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (area.isEmpty())
        return;
    const QSize pixels(static_cast<int>(std::ceil(area.width() * scale)),
                       static_cast<int>(std::ceil(area.height() * scale)));
    const QImage mask = unsmoothedRun(run, origin - QPointF(area.topLeft()), pixels, scale, source);
    QImage ink(pixels, QImage::Format_ARGB32_Premultiplied);
    ink.setDevicePixelRatio(scale);
    ink.fill(Qt::transparent);
    const QRgb colour = qPremultiply(painter.pen().color().rgba());
    for (int y = 0; y < pixels.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(ink.scanLine(y));
        const uchar* inked = mask.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            if (inked[x] != 0)
                row[x] = colour;
    }
    painter.drawImage(area.topLeft(), ink);
}

}  // namespace

// A face of a font's first family, loaded once for the application: each character's glyph and
// whole-pixel advance as captions asked for them, its ink for the Chinese baseline, and whether it is
// drawn emboldened. One cache of the application holds them all, by the font's key (the window's captions
// use a dozen).
struct CaptionLayout::Face {
    struct Entry {
        quint32 index = 0;
        bool supported = false;
        std::optional<int> advance;  // asked for only where the face lays text out
    };
    // The face's horizontal metrics as the font file holds them, read when the first advance is asked.
    struct HorizontalMetrics {
        QByteArray hmtx;
        int longMetrics = 0;  // entries with their own advance; the glyphs after them take the last one
    };
    QFont font;
    QRawFont raw;
    std::optional<bool> emboldened;
    QHash<char32_t, Entry> glyphs;
    std::optional<Ink> probedInk;
    std::optional<HorizontalMetrics> metrics;
    // A Chinese face: drawn unsmoothed from its outlines, where its font asks for no smoothing.
    bool outlines = false;

    static Face& of(const QFont& font) {
        std::map<QString, Face>& known = perApplication<std::map<QString, Face>>();  // its elements stay put
        const QString key = font.key();
        auto it = known.find(key);
        if (it != known.end())
            return it->second;
        return known
            .emplace(key,
                     Face{font, rawFont(known, font), std::nullopt, {}, std::nullopt, std::nullopt, false})
            .first->second;
    }

    // Matching a font to a face is the dear part of loading one: a face of the same font at another pixel
    // size is loaded already, that face is taken at this size.
    static QRawFont rawFont(const std::map<QString, Face>& known, const QFont& font) {
        for (const auto& [key, face] : known) {
            QFont resized = face.font;
            resized.setPixelSize(font.pixelSize());
            if (face.raw.isValid() && resized == font) {
                QRawFont raw = face.raw;
                raw.setPixelSize(font.pixelSize());
                return raw;
            }
        }
        return QRawFont::fromFont(font);
    }

    // Whether the face is drawn emboldened: a bold face that draws no heavier than the regular one.
    bool embolden() {
        if (!emboldened) {
            emboldened = false;
            if (font.bold()) {
                QFont regular = font;
                regular.setBold(false);
                const double bold = inkSum(raw);
                const double thin = inkSum(of(regular).raw);
                emboldened = thin > 0 && bold < numbers::kLeastBoldInkRatio * thin;
            }
        }
        return *emboldened;
    }

    Entry& entry(char32_t c) {
        auto it = glyphs.find(c);
        if (it != glyphs.end())
            return *it;
        Entry glyph;
        glyph.supported = raw.supportsCharacter(c);
        const QVector<quint32> index = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        glyph.index = index.isEmpty() ? 0 : index.first();
        return *glyphs.insert(c, glyph);
    }

    Entry glyph(char32_t c) { return entry(c); }

    // The character's design advance rounded to a whole pixel, whatever hinting the machine's font
    // settings ask for.
    int advance(char32_t c) {
        Entry& glyph = entry(c);
        if (!glyph.advance)
            glyph.advance = designAdvance(glyph.index);
        return *glyph.advance;
    }

    // From the font's own table where it has one: asking the engine loads the glyph, and with it runs
    // the font's hinting program, for a number that hinting does not change. A face with variations
    // ('fvar') has its advances moved by them, so it is asked.
    int designAdvance(quint32 index) {
        if (!metrics) {
            metrics = HorizontalMetrics{};
            const QByteArray hhea = raw.fontTable("hhea");
            if (hhea.size() >= 36 && raw.fontTable("fvar").isEmpty()) {
                const auto* bytes = reinterpret_cast<const uchar*>(hhea.constData());
                metrics->longMetrics = (bytes[34] << 8) | bytes[35];
                metrics->hmtx = raw.fontTable("hmtx");
                if (metrics->hmtx.size() < 4 * metrics->longMetrics)
                    metrics->longMetrics = 0;
            }
        }
        if (metrics->longMetrics > 0 && raw.unitsPerEm() > 0) {
            const int entry = std::min<int>(static_cast<int>(index), metrics->longMetrics - 1);
            const auto* bytes = reinterpret_cast<const uchar*>(metrics->hmtx.constData()) + 4 * entry;
            const int units = (bytes[0] << 8) | bytes[1];
            return static_cast<int>(std::lround(units * raw.pixelSize() / raw.unitsPerEm()));
        }
        const QVector<QPointF> advance =
            raw.advancesForGlyphIndexes(QVector<quint32>{index}, QRawFont::UseDesignMetrics);
        return advance.isEmpty() ? 0 : static_cast<int>(std::lround(advance.first().x()));
    }

    bool unsmoothed() const { return font.styleStrategy() & QFont::NoAntialias; }
    Unsmoothed source() const { return outlines ? Unsmoothed::Outlines : Unsmoothed::Hinted; }

    // The ink of the bold probe in a face of this one's kind, as it is drawn: the sum of its coverage, in
    // pixels (unsmoothed, the pixels inked: a synthetic bold half a pixel wider than its regular face
    // smooths into a quarter more ink, and most of it goes with the smoothing).
    double inkSum(const QRawFont& measured) const {
        if (!unsmoothed())
            return drawnInk(measured);
        const QImage inked = unsmoothedProbe(measured, numbers::kBoldProbe, source());
        double sum = 0;
        for (int y = 0; y < inked.height(); ++y)
            for (int x = 0; x < inked.width(); ++x)
                sum += inked.constScanLine(y)[x] / 255.0;
        return sum;
    }

    Ink ink() {
        if (!probedInk) {
            // Unsmoothed, the rows inked: the engine's box of a face it hints for itself (DirectWrite's of
            // WenQuanYi Micro Hei at 11 px) can reach a row further than what is inked.
            if (unsmoothed()) {
                const QImage inked = unsmoothedProbe(raw, numbers::kInkProbe, source());
                int first = inked.height(), last = -1;
                for (int y = 0; y < inked.height(); ++y)
                    for (int x = 0; x < inked.width(); ++x)
                        if (inked.constScanLine(y)[x] != 0) {
                            first = std::min(first, y);
                            last = std::max(last, y);
                        }
                const int baseline = 2 * static_cast<int>(std::ceil(raw.pixelSize()));
                probedInk = last < 0 ? Ink{} : Ink{baseline - first, last + 1 - baseline};
                return *probedInk;
            }
            const QRectF box = QFontMetricsF(font).tightBoundingRect(QString::fromUtf16(numbers::kInkProbe));
            probedInk =
                Ink{static_cast<int>(std::ceil(-box.top())), static_cast<int>(std::ceil(box.bottom()))};
        }
        return *probedInk;
    }
};

CaptionLayout::Face& CaptionLayout::latin() const {
    if (m_latin == nullptr)
        m_latin = &Face::of(m_latinFont);
    return *m_latin;
}

CaptionLayout::Face& CaptionLayout::wide() const {
    if (m_wide != nullptr)
        return *m_wide;
    QFont wide = m_font;
    const QString family = chineseFamily();
    if (!family.isEmpty())
        wide.setFamilies({family});
    wide.setPixelSize(m_metrics.wideAdvance);
#ifdef Q_OS_WIN
    // Windows draws SimSun up to 16 px from its bitmaps: black strokes one pixel wide. Smoothed, such
    // strokes fall between pixels and come out grey (every Chinese caption under Wine, whose fonts are
    // outlines), so these sizes are drawn unsmoothed with whichever face was chosen.
    if (m_metrics.wideAdvance <= numbers::kLargestBitmapSize)
        wide.setStyleStrategy(QFont::NoAntialias);
    // As the Latin face, from the DirectWrite engine: Qt's GDI engine cuts the glyph to the box that
    // GetGlyphOutline gives, and for a face with bitmap strikes that box is the outline's, not the
    // bitmap's (AR PL UMing standing in for SimSun lost ， and ： altogether).
    wide.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    m_wide = &Face::of(wide);
    m_wide->outlines = true;
    // On the Latin baseline, unless the Chinese ink would reach past the line.
    const Ink ink = m_wide->ink();
    m_wideBaseline = std::clamp(m_metrics.ascent, std::min(ink.above, m_metrics.pitch - ink.below),
                                m_metrics.pitch - ink.below);
    return *m_wide;
}

namespace {

enum class Kind { Word, Space, Wide };

char32_t codePointAt(const QString& text, int i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

bool noBreakBefore(char32_t c) {
    static constexpr char16_t closing[] = u",.;:!?)]}，。、：；！？）】》」』〉”’…";
    return c < 0x10000 && QStringView(closing).contains(QChar(static_cast<char16_t>(c)));
}

bool noBreakAfter(char32_t c) {
    static constexpr char16_t opening[] = u"([{（【《「『〈“‘";
    return c < 0x10000 && QStringView(opening).contains(QChar(static_cast<char16_t>(c)));
}

}  // namespace

CaptionLayout::CaptionLayout(const QString& text, const QFont& font, int wrapWidth)
    : m_metrics(captionMetrics(font)), m_font(font), m_latinFont(font) {
#ifdef Q_OS_WIN
    // Qt draws a glyph run of its GDI font engine from the glyph's box as GetGlyphOutline gives it; under
    // Wine that box can be a pixel narrower or shorter than what ExtTextOut inks, and the stroke at the
    // edge is lost ("0" drawn as "Ↄ", the hyphen not at all). Asking for vertical hinting only gives the
    // DirectWrite engine, which draws the outline it measures.
    m_latinFont.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
            continue;
        layOutParagraph(text.mid(start, i - start), start, wrapWidth);
        if (i + 1 < text.size() && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    int widest = 0;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.rect.width());
    m_size = QSize(widest, static_cast<int>(m_lines.size()) * m_metrics.pitch);
}

QVector<int> CaptionLayout::advances(int line) const {
    QVector<int> advances;
    advances.reserve(m_glyphs[line].size());
    for (const Glyph& glyph : m_glyphs[line])
        advances.push_back(glyph.advance);
    return advances;
}

// A word, a blank or a Chinese character: what a line break may come before.
struct CaptionLayout::Unit {
    int start = 0;
    int length = 0;
    Kind kind = Kind::Word;
    int width = 0;
    QVector<Glyph> glyphs;  // one per character
};

void CaptionLayout::layOutParagraph(const QString& text, int start, int wrapWidth) {
    QVector<Unit> units;
    for (int i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        const int size = c >= 0x10000 ? 2 : 1;
        const Kind kind = isWideCharacter(c)          ? Kind::Wide
                          : (c == U' ' || c == U'\t') ? Kind::Space
                                                      : Kind::Word;
        if (kind != Kind::Word || units.isEmpty() || units.back().kind != Kind::Word)
            units.push_back({i, 0, kind, 0, {}});
        Unit& unit = units.back();
        unit.length += size;
        // The room of a Chinese character is the rule's; anything else takes its Latin advance.
        Glyph glyph;
        glyph.c = c;
        glyph.ownWide = kind == Kind::Wide;
        // A tab is as wide as a space, whatever glyph, if any, the Latin face gives it.
        glyph.advance = glyph.ownWide ? m_metrics.wideAdvance : latin().advance(c == U'\t' ? U' ' : c);
        glyph.blank = c < 0x10000 && QChar(static_cast<char16_t>(c)).isSpace();
        unit.glyphs.push_back(glyph);
        unit.width += glyph.advance;
        i += size;
    }
    const auto breakBefore = [&](int k) {
        const Unit& before = units[k - 1];
        const Unit& here = units[k];
        if (here.kind == Kind::Space)
            return false;
        if (noBreakBefore(codePointAt(text, here.start)))
            return false;
        if (before.kind == Kind::Space)
            return true;
        if (noBreakAfter(codePointAt(text, before.start + before.length - 1)))
            return false;
        return before.kind == Kind::Wide || here.kind == Kind::Wide;
    };
    const auto addLine = [&](int from, int to) {
        Line line;
        line.start = start + (from < units.size() ? units[from].start : static_cast<int>(text.size()));
        const int end = to > from ? units[to - 1].start + units[to - 1].length : line.start - start;
        line.length = start + end - line.start;
        // Spaces at the end of a wrapped line hang past its end.
        int last = to;
        while (wrapWidth >= 0 && last > from && units[last - 1].kind == Kind::Space)
            --last;
        QVector<Glyph> glyphs;
        int x = 0;
        int width = 0;
        for (int k = from; k < to; ++k) {
            for (Glyph glyph : units[k].glyphs) {
                glyph.x = x;
                glyphs.push_back(glyph);
                x += glyph.advance;
            }
            if (k < last)
                width = x;
        }
        line.rect = QRect(0, static_cast<int>(m_lines.size()) * m_metrics.pitch, width, m_metrics.pitch);
        m_lines.push_back(line);
        m_glyphs.push_back(glyphs);
    };

    int from = 0;
    int candidate = -1;
    int x = 0;
    for (int k = 0; k < units.size(); ++k) {
        if (k > from && breakBefore(k))
            candidate = k;
        const Unit& unit = units[k];
        if (wrapWidth >= 0 && k > from && unit.kind != Kind::Space && x + unit.width > wrapWidth) {
            const int to = candidate > from ? candidate : k;
            addLine(from, to);
            from = to;
            candidate = -1;
            x = 0;
            for (int j = from; j < k; ++j)
                x += units[j].width;
        }
        x += unit.width;
    }
    addLine(from, static_cast<int>(units.size()));
}

// Not QStyle::alignedRect: it centres by box / 2 - line / 2, a pixel further right than the window's
// (box - line) / 2 when the box is even and the line odd (the tab captions would move).
QRect CaptionLayout::placedLine(int i, const QRect& box, int alignment) const {
    QRect line = m_lines[i].rect;
    int dx = box.left();
    if (alignment & Qt::AlignRight)
        dx = box.left() + box.width() - line.width();
    else if (alignment & Qt::AlignHCenter)
        dx = box.left() + (box.width() - line.width()) / 2;
    int dy = box.top();
    if (alignment & Qt::AlignBottom)
        dy = box.top() + box.height() - m_size.height();
    else if (alignment & Qt::AlignVCenter)
        dy = box.top() + (box.height() - m_size.height()) / 2;
    line.translate(dx, dy);
    return line;
}

void CaptionLayout::resolveGlyphs() const {
    for (QVector<Glyph>& line : m_glyphs) {
        for (Glyph& glyph : line) {
            if (glyph.blank)
                continue;
            // The character's own face if it has the character, else the other one.
            const char32_t c = glyph.c;
            glyph.wide = glyph.ownWide ? wide().glyph(c).supported || !latin().glyph(c).supported
                                       : !latin().glyph(c).supported && wide().glyph(c).supported;
            glyph.index = (glyph.wide ? wide() : latin()).glyph(c).index;
        }
    }
    m_resolved = true;
}

void CaptionLayout::draw(QPainter& painter, const QRect& box, int alignment) const {
    if (!m_resolved)
        resolveGlyphs();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line = placedLine(i, box, alignment);
        const QVector<Glyph>& glyphs = m_glyphs[i];
        // One glyph run per stretch of one face; blanks draw nothing.
        for (int g = 0; g < glyphs.size();) {
            if (glyphs[g].blank) {
                ++g;
                continue;
            }
            const bool wide = glyphs[g].wide;
            QVector<quint32> indexes;
            QVector<QPointF> positions;
            for (; g < glyphs.size() && (glyphs[g].blank || glyphs[g].wide == wide); ++g) {
                if (glyphs[g].blank)
                    continue;
                indexes.push_back(glyphs[g].index);
                positions.push_back(QPointF(glyphs[g].x, 0));
            }
            // resolveGlyphs() took this glyph from the face, so it has loaded it.
            Face* face = wide ? m_wide : m_latin;
            Q_ASSERT(face != nullptr);
            QGlyphRun run;
            run.setRawFont(face->raw);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            const QPointF origin(line.left(), line.top() + (wide ? m_wideBaseline : m_metrics.ascent));
            const bool unsmoothed = face->unsmoothed();
            const auto drawRun = [&](const QPointF& at) {
                if (unsmoothed)
                    drawUnsmoothed(painter, at, run, face->source());
                else
                    painter.drawGlyphRun(at, run);
            };
            drawRun(origin);
            if (face->embolden())
                drawRun(origin + QPointF(numbers::kEmboldenOffset, 0));
        }
    }
}

}  // namespace look
