#pragma once
// The program's label: sizes itself to its caption unless it has a fixed size, has a text colour of its
// own, and reports clicks (result labels copy themselves when clicked).
#include <QColor>
#include <QLabel>

#include <functional>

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

    void onClick(ClickHandler handler) { m_click = std::move(handler); }

    // A wrapping label breaks a line only where the line would run a whole pixel or more past its edge.
    // Qt measures text in fractions of a pixel and Windows in whole pixels: a caption laid out to fill
    // its label exactly (lbl1's first line) comes to a fraction over, and would lose its last character
    // to a line of its own. Its height and its painting wrap alike.
    static constexpr int kWrapSlack = 1;
    int heightForWidth(int width) const override;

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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int captionAlignment() const;
    QSize unwrappedSize() const;

    bool m_autoSize = true;
    bool m_leftPressed = false;
    ClickHandler m_click;
};

}  // namespace forms
