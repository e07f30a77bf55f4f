#include "forms/label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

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
    else
        resize(sizeHint());
}

// The alignment the caption is laid out with: the caption's own direction decides left and right.
int Label::captionAlignment() const {
    return QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
}

const CaptionLayout& Label::layoutFor(int wrapWidth) const {
    if (!m_layout || m_layoutWidth != wrapWidth || m_layoutText != text() || m_layoutFont != font()) {
        m_layout.emplace(text(), font(), wrapWidth);
        m_layoutWidth = wrapWidth;
        m_layoutText = text();
        m_layoutFont = font();
    }
    return *m_layout;
}

QRect Label::captionBox() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

const CaptionLayout& Label::captionLayout() const {
    return layoutFor(wordWrap() ? std::max(0, captionBox().width()) : -1);
}

QSize Label::sizeHint() const {
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    const QSize caption = layoutFor(-1).size();
    return QSize(caption.width() + extra + frame.left() + frame.right(),
                 caption.height() + extra + frame.top() + frame.bottom())
        .expandedTo(minimumSize());
}

void Label::setTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor Label::textColor() const { return palette().color(QPalette::WindowText); }

int Label::heightForWidth(int width) const {
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    const int room = std::max(0, width - extra - frame.left() - frame.right());
    return layoutFor(room).size().height() + extra + frame.top() + frame.bottom();
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToCaption();
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    if (text().isEmpty())
        return;
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(option.palette.color(foregroundRole()));
    captionLayout().draw(painter, captionBox(), captionAlignment());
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
