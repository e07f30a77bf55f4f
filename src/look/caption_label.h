#pragma once
// A QLabel whose caption is measured and painted with the window's caption layout (look/caption_layout.h),
// not with QLabel's: the sizes are the same whichever Chinese font the machine has. It stays a QLabel for
// its text, alignment, word wrap and its accessible name and text.
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

#include "look/caption_layout.h"

namespace look {

class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    // A wrapping label keeps its width and breaks its lines at it; its height and its painting wrap
    // alike. The caption's size without wrapping (plus the margin and frame) is the size hint.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The layout the caption is painted with, and the box it is placed in (the contents rectangle less
    // the margin), with the label's alignment: what the label promises to paint.
    const CaptionLayout& captionLayout() const;
    QRect captionBox() const;
    int captionAlignment() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CaptionLayout& layoutFor(int wrapWidth) const;

    mutable std::optional<CaptionLayout> m_layout;
    mutable QString m_layoutText;
    mutable QFont m_layoutFont;
    mutable int m_layoutWidth = -1;
};

}  // namespace look
