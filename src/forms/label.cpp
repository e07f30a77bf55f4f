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
        adjustSize();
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
    const int inset = margin() + std::max(indent(), 0);
    QRect box = contentsRect().adjusted(inset, inset, -inset, -inset);
    box.setWidth(box.width() + kWrapSlack);
    QStyleOption option;
    option.initFrom(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextWordWrap;
    style()->drawItemText(&painter, box, flags, option.palette, isEnabled(), text(), foregroundRole());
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
