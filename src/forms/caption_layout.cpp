#include "forms/caption_layout.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <map>

namespace forms {

namespace {
// The largest pixel size at which Windows draws the Chinese face from bitmaps, without smoothing.
[[maybe_unused]] constexpr int kLargestBitmapSize = 16;
}  // namespace

QString chineseFamily() {
    static const QString family = [] {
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
    return family;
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
    CaptionMetrics metrics;
    metrics.ascent = static_cast<int>(std::lround(px * 2049.0 / 2048.0));
    metrics.pitch = metrics.ascent + static_cast<int>(std::lround(px * 423.0 / 2048.0));
    // 12 at 11 px, the pixel size at 13, 15, 16 and 19 px; below 12 px a pixel more than the size, so
    // that smaller text (the clicker's notes where room is short) still shrinks.
    metrics.wideAdvance = px < 12 ? px + 1 : px;
    return metrics;
}

namespace {

// The ink of the Chinese face above and below its baseline, over characters that reach high and low.
struct Ink {
    int above = 0;
    int below = 0;
};

Ink wideInk(const QFont& wide) {
    static QHash<QString, Ink> known;
    const QString key = wide.key();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    const QRectF box = QFontMetricsF(wide).tightBoundingRect(QStringLiteral("国中【】（）秒个量"));
    const Ink ink{static_cast<int>(std::ceil(-box.top())), static_cast<int>(std::ceil(box.bottom()))};
    known.insert(key, ink);
    return ink;
}

}  // namespace

// The face of a font's first family, with what the captions asked of it so far: each character's glyph
// and whole-pixel advance. Kept for the application's life: the window's captions use a dozen faces.
struct CaptionLayout::Face {
    struct Glyph {
        quint32 index = 0;
        int advance = 0;
        bool supported = false;
    };
    QRawFont raw;
    QHash<char32_t, Glyph> glyphs;

    Glyph glyph(char32_t c) {
        const auto it = glyphs.constFind(c);
        if (it != glyphs.constEnd())
            return *it;
        Glyph glyph;
        glyph.supported = raw.supportsCharacter(c);
        const QVector<quint32> index = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        glyph.index = index.isEmpty() ? 0 : index.first();
        // The design advance, whatever hinting the machine's font settings ask for.
        const QVector<QPointF> advance =
            raw.advancesForGlyphIndexes(QVector<quint32>{glyph.index}, QRawFont::UseDesignMetrics);
        glyph.advance = advance.isEmpty() ? 0 : static_cast<int>(std::lround(advance.first().x()));
        glyphs.insert(c, glyph);
        return glyph;
    }
};

CaptionLayout::Face& CaptionLayout::face(const QFont& font) {
    static std::map<QString, Face> known;  // its elements stay where they are
    const QString key = font.key();
    auto it = known.find(key);
    if (it == known.end())
        it = known.emplace(key, Face{QRawFont::fromFont(font), {}}).first;
    return it->second;
}

namespace {

enum class Kind { Word, Space, Wide };

struct Unit {
    int start = 0;
    int length = 0;
    Kind kind = Kind::Word;
    int width = 0;
    // Each character's glyph, the face it comes from and its advance.
    QVector<quint32> glyphs;
    QVector<bool> inWide;
    QVector<bool> blank;
    QVector<int> advances;
};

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
    : m_metrics(captionMetrics(font)) {
    QFont wide = font;
    const QString family = chineseFamily();
    if (!family.isEmpty())
        wide.setFamilies({family});
    wide.setPixelSize(m_metrics.wideAdvance);
#ifdef Q_OS_WIN
    // Windows draws SimSun up to 16 px from its bitmaps: black strokes one pixel wide. Smoothed, such
    // strokes fall between pixels and come out grey (every Chinese caption under Wine, whose fonts are
    // outlines), so these sizes are drawn unsmoothed with whichever face was chosen.
    if (m_metrics.wideAdvance <= kLargestBitmapSize)
        wide.setStyleStrategy(QFont::NoAntialias);
#endif
    m_latinFont = font;
#ifdef Q_OS_WIN
    // Qt draws a glyph run of its GDI font engine from the glyph's box as GetGlyphOutline gives it; under
    // Wine that box can be a pixel narrower or shorter than what ExtTextOut inks, and the stroke at the
    // edge is lost ("0" drawn as "Ↄ", the hyphen not at all). Asking for vertical hinting only gives the
    // DirectWrite engine, which draws the outline it measures.
    m_latinFont.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    m_wide = &face(wide);
    // On the Latin baseline, unless the Chinese ink would reach past the line.
    const Ink ink = wideInk(wide);
    m_wideBaseline = std::clamp(m_metrics.ascent, std::min(ink.above, m_metrics.pitch - ink.below),
                                m_metrics.pitch - ink.below);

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

void CaptionLayout::layOutParagraph(const QString& text, int start, int wrapWidth) {
    QVector<Unit> units;
    for (int i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        const int size = c >= 0x10000 ? 2 : 1;
        const Kind kind = isWideCharacter(c)          ? Kind::Wide
                          : (c == U' ' || c == U'\t') ? Kind::Space
                                                      : Kind::Word;
        if (kind != Kind::Word || units.isEmpty() || units.back().kind != Kind::Word)
            units.push_back({i, 0, kind, 0, {}, {}, {}, {}});
        Unit& unit = units.back();
        unit.length += size;
        // The character's own face if it has the character, else the other one. The Latin face is
        // loaded only for a caption that needs it (Button1's is all Chinese).
        const auto latin = [this]() -> Face& {
            if (m_latin == nullptr)
                m_latin = &face(m_latinFont);
            return *m_latin;
        };
        const bool ownWide = kind == Kind::Wide;
        const bool useWide = ownWide ? m_wide->glyph(c).supported || !latin().glyph(c).supported
                                     : !latin().glyph(c).supported && m_wide->glyph(c).supported;
        const Face::Glyph glyph = useWide ? m_wide->glyph(c) : latin().glyph(c);
        const quint32 index = glyph.index;
        const int advance = kind == Kind::Wide ? m_metrics.wideAdvance : glyph.advance;
        unit.glyphs.push_back(index);
        unit.inWide.push_back(useWide);
        unit.blank.push_back(c < 0x10000 && QChar(static_cast<char16_t>(c)).isSpace());
        unit.advances.push_back(advance);
        unit.width += advance;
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
        QVector<Run> runs;
        int x = 0;
        int width = 0;
        for (int k = from; k < to; ++k) {
            const Unit& unit = units[k];
            for (int g = 0; g < unit.glyphs.size(); ++g) {
                // Blanks (U+3000 among them) take their room and draw nothing, even in a face without them.
                if (!unit.blank[g]) {
                    if (runs.isEmpty() || runs.back().wide != unit.inWide[g])
                        runs.push_back({unit.inWide[g], {}, {}});
                    runs.back().glyphs.push_back(unit.glyphs[g]);
                    runs.back().positions.push_back(QPointF(x, 0));
                }
                x += unit.advances[g];
            }
            if (k < last)
                width = x;
        }
        line.rect = QRect(0, static_cast<int>(m_lines.size()) * m_metrics.pitch, width, m_metrics.pitch);
        m_lines.push_back(line);
        m_runs.push_back(runs);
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

void CaptionLayout::draw(QPainter& painter, const QRect& box, int alignment) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line = placedLine(i, box, alignment);
        for (const Run& run : m_runs[i]) {
            QGlyphRun glyphs;
            glyphs.setRawFont(run.wide ? m_wide->raw : m_latin->raw);
            glyphs.setGlyphIndexes(run.glyphs);
            glyphs.setPositions(run.positions);
            painter.drawGlyphRun(
                QPointF(line.left(), line.top() + (run.wide ? m_wideBaseline : m_metrics.ascent)), glyphs);
        }
    }
}

}  // namespace forms
