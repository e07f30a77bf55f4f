#include "look/caption_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace look {

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

// The alignment the caption is laid out with: the caption's own direction decides left and right.
int CaptionLabel::captionAlignment() const {
    return QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
}

const CaptionLayout& CaptionLabel::layoutFor(int wrapWidth) const {
    if (!m_layout || m_layoutWidth != wrapWidth || m_layoutText != text() || m_layoutFont != font()) {
        m_layout.emplace(text(), font(), wrapWidth);
        m_layoutWidth = wrapWidth;
        m_layoutText = text();
        m_layoutFont = font();
    }
    return *m_layout;
}

QRect CaptionLabel::captionBox() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

const CaptionLayout& CaptionLabel::captionLayout() const {
    return layoutFor(wordWrap() ? std::max(0, captionBox().width()) : -1);
}

QSize CaptionLabel::sizeHint() const {
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    const QSize caption = layoutFor(-1).size();
    return QSize(caption.width() + extra + frame.left() + frame.right(),
                 caption.height() + extra + frame.top() + frame.bottom())
        .expandedTo(minimumSize());
}

int CaptionLabel::heightForWidth(int width) const {
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QMargins frame = contentsMargins();
    const int extra = 2 * margin();
    const int room = std::max(0, width - extra - frame.left() - frame.right());
    return layoutFor(room).size().height() + extra + frame.top() + frame.bottom();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    if (text().isEmpty())
        return;
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(option.palette.color(foregroundRole()));
    captionLayout().draw(painter, captionBox(), captionAlignment());
}

}  // namespace look
