#pragma once
// The window's style: the platform's own style, with the window's caption layout
// (forms/caption_layout.h) for every caption the style draws (tab captions, button captions and
// group-box titles) and group boxes drawn the Windows way on every platform: the title at the box's top
// left, on the frame line, which is left out behind it, and tabs as high as Windows makes them.
#include <QProxyStyle>

class QWidget;

namespace forms {

class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit WindowStyle(QStyle* base);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // A group box's title lies at this distance from the box's left edge.
    static constexpr int kTitleLeft = 8;
    // A tab is its caption's line and this much high (20 px at the window's 11 px).
    static constexpr int kTabExtraHeight = 7;
};

// Gives the window's group boxes, tab bars and buttons the window's style (one instance for the
// application, over the application's style).
void applyWindowStyle(QWidget& window);

}  // namespace forms
