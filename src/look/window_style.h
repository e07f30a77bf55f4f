#pragma once
// The window's style: the platform's own style, with the window's caption layout
// (look/caption_layout.h) for every caption the style measures or draws (tab captions, button captions
// and group-box titles) and group boxes drawn the Windows way on every platform: the title at the box's
// top left, on the frame line, which is left out behind it, and tabs as high as Windows makes them
// (the numbers are in look/caption_numbers.h). Disabled captions are etched where the platform's style
// etches them.
#include <QPointer>
#include <QProxyStyle>
#include <QVector>

class QWidget;

namespace look {

class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit WindowStyle(QStyle* base);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    // Where drawItemText() puts the text. Qt hands over only the font's metrics: the font is that of the
    // styled widget whose metrics they are; for any other font the base style measures.
    QRect itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                       const QString& text) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

private:
    QVector<QPointer<QWidget>> m_widgets;  // the widgets the style serves
};

// Gives the window's group boxes, tab bars and buttons the window's style (one instance for the
// application, over the application's style): those that exist now, and those made under the window
// later, as each is first shown.
void applyWindowStyle(QWidget& window);

}  // namespace look
