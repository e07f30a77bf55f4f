#include "look/window_style.h"

#include <qdrawutil.h>
#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

#include "look/caption_layout.h"
#include "look/caption_numbers.h"

namespace look {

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

namespace numbers = caption_numbers;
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
    if (!enabled && proxy()->styleHint(SH_EtchDisabledText)) {
        // Etched as the base style etches it: the caption once more in the light colour, a pixel down
        // and to the right (caption_numbers::kEtchOffset), under the caption itself.
        const QPen pen = painter->pen();
        painter->setPen(palette.light().color());
        layout.draw(*painter, rect.translated(numbers::kEtchOffset, numbers::kEtchOffset), flags);
        painter->setPen(pen);
    }
    layout.draw(*painter, rect, flags);
    painter->restore();
}

QRect WindowStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                                const QString& text) const {
    if (text.isEmpty())
        return rect;
    const auto served = std::find_if(m_widgets.cbegin(), m_widgets.cend(), [&](const QPointer<QWidget>& w) {
        return !w.isNull() && QFontMetrics(w->font()) == metrics;
    });
    if (served == m_widgets.cend())
        return QProxyStyle::itemTextRect(metrics, rect, flags, enabled, text);
    const CaptionLayout layout(withoutMnemonic(text), (*served)->font(),
                               (flags & Qt::TextWordWrap) ? rect.width() : -1);
    QRect result;
    for (int i = 0; i < layout.lines().size(); ++i)
        result |= layout.placedLine(i, rect, flags);
    // The etched copy lies a pixel down and to the right.
    if (!enabled && proxy()->styleHint(SH_EtchDisabledText))
        result.adjust(0, 0, numbers::kEtchOffset, numbers::kEtchOffset);
    return result;
}

void WindowStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    m_widgets.removeAll(QPointer<QWidget>());
    if (!m_widgets.contains(widget))
        m_widgets.push_back(widget);
}

void WindowStyle::unpolish(QWidget* widget) {
    m_widgets.removeAll(widget);
    QProxyStyle::unpolish(widget);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The frame line runs through the middle of the title's line, a pixel above half its height.
    const CaptionLayout title(withoutMnemonic(box->text), fontOf(widget));
    const int pitch = title.metrics().pitch;
    const int frameTop = box->text.isEmpty() ? 0 : std::max(0, pitch / 2 - numbers::kFrameAboveTitleMiddle);
    const QRect frame(box->rect.left(), box->rect.top() + frameTop, box->rect.width(),
                      box->rect.height() - frameTop);
    switch (sub) {
    case SC_GroupBoxLabel:
        return QRect(box->rect.left() + numbers::kGroupTitleLeft, box->rect.top(), title.size().width(),
                     pitch);
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return QRect(frame.left() + numbers::kContentsInset, box->rect.top() + pitch,
                     frame.width() - 2 * numbers::kContentsInset,
                     box->rect.bottom() - numbers::kContentsBottomGap - (box->rect.top() + pitch));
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
        // As high as Windows makes a tab, whatever the style and the font's own height would give.
        QSize tabSize = QProxyStyle::sizeFromContents(type, option, contents, widget);
        tabSize.setHeight(caption.metrics().pitch + numbers::kTabExtraHeight);
        return tabSize;
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

namespace {
bool takesWindowStyle(const QWidget* widget) {
    return qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget);
}

// Gives the window style to the widgets made under a window after applyWindowStyle(): it watches every
// widget under the window for children added, and gives the style to a group box, tab bar or button
// when it is polished, before it is first shown (a widget under construction is not one yet).
class StyleSpreader : public QObject {
public:
    StyleSpreader(QWidget& window, WindowStyle* style) : QObject(&window), m_style(style) {
        setObjectName(QLatin1String(kName));
        watch(window);
    }

    static constexpr const char* kName = "look::WindowStyle spreader";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                watch(*child);
        } else if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Made later, it could not be told from other widgets while it was being constructed.
            if (qobject_cast<QLineEdit*>(widget) != nullptr) {
                widget->removeEventFilter(this);
                return false;
            }
            if (m_style && widget->style() != m_style.data() && takesWindowStyle(widget))
                widget->setStyle(m_style.data());
        }
        return false;
    }

private:
    // Not an edit box nor what lies in one: the boxes get most of the events while the player types, and
    // they hold no captions.
    void watch(QObject& object) {
        if (qobject_cast<QLineEdit*>(&object) != nullptr)
            return;
        object.installEventFilter(this);
        for (QObject* child : object.children()) {
            if (child->isWidgetType())
                watch(*child);
        }
    }

    QPointer<WindowStyle> m_style;
};
}  // namespace

void applyWindowStyle(QWidget& window) {
    static QPointer<WindowStyle> style;
    if (style.isNull()) {
        style = new WindowStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (takesWindowStyle(widget))
            widget->setStyle(style.data());
    }
    if (window.findChild<QObject*>(QLatin1String(StyleSpreader::kName), Qt::FindDirectChildrenOnly) ==
        nullptr)
        new StyleSpreader(window, style.data());
}

}  // namespace look
