#pragma once
// The window tests' fixture: TForm1's controls and timers found by object name and kind (a missing name
// or another kind fails the test with both named, see support/widget_helpers.h), the clicker's variables,
// page switching and clicks, and the fixture of the shown window.
#include <QAnyStringView>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "Unit1.h"
#include "clicker_variables.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "support/widget_helpers.h"

namespace support {

// Checked look-ups and moves on one window. The window only has to exist when they are used, so a
// fixture can hand over its own TForm1 member before that member is constructed.
class Controls {
public:
    explicit Controls(TForm1& form) : m_form(form) {}

    template <class T>
    T& child(QAnyStringView name) const {
        return control<T>(m_form, name);
    }
    forms::Edit& edit(QAnyStringView name) const { return child<forms::Edit>(name); }
    forms::Label& label(QAnyStringView name) const { return child<forms::Label>(name); }
    forms::Timer& timer(QAnyStringView name) const { return child<forms::Timer>(name); }
    QPushButton& button(QAnyStringView name) const { return child<QPushButton>(name); }
    QWidget& widget(QAnyStringView name) const { return child<QWidget>(name); }
    QTabWidget& pages() const { return child<QTabWidget>("PageControl1"); }

    // The clicker's variables, to read and to set as its handlers do.
    ClickerVariables& variables() const { return child<ClickerVariables>("clickerVariables"); }
    std::array<std::int32_t, 5>& HotKeyIds() const { return variables().HotKeyIds; }
    std::int32_t& ToolTicks() const { return variables().ToolTicks; }
    std::int32_t& CycleTicks() const { return variables().CycleTicks; }
    std::int32_t& ElapsedTicks() const { return variables().ElapsedTicks; }
    clicker::ElapsedWording& ClickerState() const { return variables().ClickerState; }

    // Shows the clicker page's note of this name with this text, or takes it away when the text is
    // empty, as the clicker's handlers do; false when the page was already so.
    bool setClickerNote(const char* name, std::string_view text) const {
        return m_form.setClickerNote(name, text);
    }

    // The page at this index of PageControl1 (0 crafting, 1 stall, 2 clicker, 3 jade), as a click on its
    // tab shows it.
    void showPage(int index) const { pages().setCurrentIndex(index); }
    // The page of this object name (TabSheet1, TabSheet2, ts1, ts2).
    void showPage(QAnyStringView name) const { pages().setCurrentWidget(&widget(name)); }
    // The page that holds the control.
    void showPageOf(const QWidget& control) const { showPageHolding(pages(), control); }

    // A left click in the middle of the button.
    void clickButton(QAnyStringView name) const { QTest::mouseClick(&button(name), Qt::LeftButton); }

    // The texts of the boxes, in the order given.
    QStringList texts(std::initializer_list<QAnyStringView> boxes) const {
        QStringList result;
        for (QAnyStringView name : boxes)
            result << edit(name).text();
        return result;
    }

private:
    TForm1& m_form;
};

// The window without a desktop back end, shown and exposed.
struct WindowTest : ::testing::Test, Controls {
    TForm1 form;

    WindowTest() : Controls(form) {}
    void SetUp() override { ASSERT_TRUE(showWindow(form)); }
};

}  // namespace support
