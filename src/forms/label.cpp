#include "forms/label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "forms/guard.h"

namespace forms {

namespace {
int g_fittingHeld = 0;
}  // namespace

Label::FittingHeld::FittingHeld() { ++g_fittingHeld; }
Label::FittingHeld::~FittingHeld() { --g_fittingHeld; }

Label::Label(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void Label::setAutoSize(bool on) {
    m_autoSize = on;
    fitToCaption();
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    fitToCaption();
}

void Label::fitToCaption() {
    if (!m_autoSize || g_fittingHeld > 0)
        return;
    // A wrapping label keeps its width and grows or shrinks in height; any other fits its caption.
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else if (text().isEmpty())
        adjustSize();  // nothing to measure
    else
        resize(unwrappedSize());
}

// The alignment QLabel lays a plain caption out with: the caption's own direction decides left and right.
int Label::captionAlignment() const {
    return QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
}

// The size QLabel's size hint gives a plain caption that does not wrap (what adjustSize would set), from
// one measurement of the text: the size hint lays it out three times over, for the minimum size too,
// and the labels' fitting was most of the window's construction.
QSize Label::unwrappedSize() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int align = captionAlignment();
    int hextra = 2 * margin();
    int vextra = hextra;
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = metrics.horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    if (inset > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += inset;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += inset;
    }
    const QMargins frame = contentsMargins();
    const int room = (minimumWidth() > 0 ? minimumWidth() : 2000) - hextra - frame.left() - frame.right();
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QRect box = metrics.boundingRect(0, 0, room, 2000, flags, text());
    return QSize(box.width() + hextra + frame.left() + frame.right(),
                 box.height() + vextra + frame.top() + frame.bottom())
        .expandedTo(minimumSize());
}

void Label::setTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor Label::textColor() const { return palette().color(QPalette::WindowText); }

int Label::heightForWidth(int width) const {
    return QLabel::heightForWidth(wordWrap() ? width + kWrapSlack : width);
}

void Label::paintEvent(QPaintEvent* event) {
    if (!wordWrap() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel paints a plain-text caption, with the wrap width of heightForWidth; what lies past the
    // label's edge is clipped, as it always is.
    QPainter painter(this);
    drawFrame(&painter);
    const int align = captionAlignment();
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        box.adjust(align & Qt::AlignLeft ? inset : 0, align & Qt::AlignTop ? inset : 0,
                   align & Qt::AlignRight ? -inset : 0, align & Qt::AlignBottom ? -inset : 0);
    }
    box.setWidth(box.width() + kWrapSlack);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, box, align | Qt::TextWordWrap, option.palette, isEnabled(), text(),
                          foregroundRole());
}

void Label::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

// A click is the left button pressed on the label and released on it; a press carried off the label
// before the release is no click.
void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_leftPressed && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    if (click && m_click)
        guarded([this] { m_click(*this); });
}

}  // namespace forms
