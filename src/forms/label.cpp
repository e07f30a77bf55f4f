#include "forms/label.h"

#include <QMouseEvent>

#include "forms/guard.h"

namespace forms {

namespace {
int g_fittingHeld = 0;
}  // namespace

Label::FittingHeld::FittingHeld() { ++g_fittingHeld; }
Label::FittingHeld::~FittingHeld() { --g_fittingHeld; }

Label::Label(QWidget* parent) : CaptionLabel(parent) {}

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

void Label::setTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor Label::textColor() const { return palette().color(QPalette::WindowText); }

void Label::changeEvent(QEvent* event) {
    CaptionLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToCaption();
}

void Label::mousePressEvent(QMouseEvent* event) {
    CaptionLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

// A click is the left button pressed on the label and released on it; a press carried off the label
// before the release is no click.
void Label::mouseReleaseEvent(QMouseEvent* event) {
    CaptionLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_leftPressed && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    if (click && m_click)
        guarded([this] { m_click(*this); });
}

}  // namespace forms
