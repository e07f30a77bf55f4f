#include "forms/window_style.h"

#include <qdrawutil.h>
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

#include "forms/caption_layout.h"

namespace forms {

namespace {
// A caption as it is shown: "&&" is an ampersand, a single '&' marks the mnemonic and is not drawn.
QString withoutMnemonic(const QString& text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown += text.at(i);
    }
    return shown;
}

QFont fontOf(const QWidget* widget) { return widget ? widget->font() : QApplication::font(); }
}  // namespace

WindowStyle::WindowStyle(QStyle* base) : QProxyStyle(base) {}

void WindowStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    if (text.isEmpty())
        return;
    painter->save();
    if (textRole != QPalette::NoRole)
        painter->setPen(palette.color(enabled ? palette.currentColorGroup() : QPalette::Disabled, textRole));
    const CaptionLayout layout(withoutMnemonic(text), painter->font(),
                               (flags & Qt::TextWordWrap) ? rect.width() : -1);
    layout.draw(*painter, rect, flags);
    painter->restore();
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The frame line runs through the middle of the title's line, one pixel above half its height.
    const CaptionLayout title(withoutMnemonic(box->text), fontOf(widget));
    const int pitch = title.metrics().pitch;
    const int frameTop = box->text.isEmpty() ? 0 : std::max(0, pitch / 2 - 1);
    const QRect frame(box->rect.left(), box->rect.top() + frameTop, box->rect.width(),
                      box->rect.height() - frameTop);
    switch (sub) {
    case SC_GroupBoxLabel:
        return QRect(box->rect.left() + kTitleLeft, box->rect.top(), title.size().width(), pitch);
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return QRect(frame.left() + 2, box->rect.top() + pitch, frame.width() - 4,
                     box->rect.bottom() - 1 - (box->rect.top() + pitch));
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect title = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        // An etched line, as Windows draws it; the styles' own group-box frames place themselves below a
        // title of their own measure.
        painter->save();
        QRegion region(box->rect);
        if (!box->text.isEmpty())
            region -= title;
        painter->setClipRegion(region);
        qDrawShadeRect(painter, subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget), box->palette,
                       true, 1, 0);
        painter->restore();
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        painter->save();
        painter->setFont(fontOf(widget));
        proxy()->drawItemText(painter, title, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                              box->palette, (box->state & State_Enabled) != 0, box->text,
                              QPalette::WindowText);
        painter->restore();
    }
}

QSize WindowStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    QSize contents = size;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (type == CT_TabBarTab && tab != nullptr && !tab->text.isEmpty()) {
        // The tab bar measured its caption with the font's own metrics; it is drawn with the caption layout.
        const CaptionLayout caption(withoutMnemonic(tab->text), fontOf(widget));
        const QSize measured = tab->fontMetrics.size(Qt::TextShowMnemonic, tab->text);
        contents.rwidth() += caption.size().width() - measured.width();
        // As high as Windows makes a tab: the caption's line and 7 px, whatever the style and the font's
        // own height would give (the crafting result's fifteen lines need all of the page below).
        QSize tabSize = QProxyStyle::sizeFromContents(type, option, contents, widget);
        tabSize.setHeight(caption.metrics().pitch + kTabExtraHeight);
        return tabSize;
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void applyWindowStyle(QWidget& window) {
    static QPointer<WindowStyle> style;
    if (style.isNull()) {
        style = new WindowStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QTabBar*>(widget) ||
            qobject_cast<QAbstractButton*>(widget))
            widget->setStyle(style.data());
    }
}

}  // namespace forms
