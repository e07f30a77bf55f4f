#pragma once
// The program's label: sizes itself to its caption unless it has a fixed size, has a text colour of its
// own, and reports clicks (result labels copy themselves when clicked). Its caption is measured and
// painted with the window's caption layout (forms/caption_layout.h), not with QLabel's: the sizes are the
// same whichever Chinese font the machine has. It stays a QLabel for its text, alignment, word wrap and
// its accessible name and text.
#include <QColor>
#include <QLabel>

#include <functional>
#include <optional>

#include "look/caption_layout.h"

namespace forms {

class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    using ClickHandler = std::function<void(Label& sender)>;

    explicit Label(QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Sets the caption; an auto-size label then fits itself to it, keeping its top-left corner (and its
    // width, when it wraps).
    void setCaption(const QString& caption);
    void fitToCaption();
    QString caption() const { return text(); }

    void setTextColor(const QColor& color);
    QColor textColor() const;

    // One handler per label: a second call replaces the first.
    void onClick(ClickHandler handler) { m_click = std::move(handler); }

    // A wrapping label keeps its width and breaks its lines at it; its height and its painting wrap
    // alike. The caption's size without wrapping (plus the margin and frame) is the size hint.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The layout the caption is painted with, and the box it is placed in (the contents rectangle less
    // the margin), with the label's alignment: what the label promises to paint.
    const CaptionLayout& captionLayout() const;
    QRect captionBox() const;
    int captionAlignment() const;

    // While one is alive, labels do not fit themselves: a form being loaded, whose fonts are not final
    // yet, fits its labels once when it is done.
    class FittingHeld {
    public:
        FittingHeld();
        ~FittingHeld();
        FittingHeld(const FittingHeld&) = delete;
        FittingHeld& operator=(const FittingHeld&) = delete;
    };

protected:
    // An auto-size label fits itself again when its font changes.
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const CaptionLayout& layoutFor(int wrapWidth) const;

    mutable std::optional<CaptionLayout> m_layout;
    mutable QString m_layoutText;
    mutable QFont m_layoutFont;
    mutable int m_layoutWidth = -1;
    bool m_autoSize = true;
    bool m_leftPressed = false;
    ClickHandler m_click;
};

}  // namespace forms
