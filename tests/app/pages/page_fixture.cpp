/*
 * Drives the main window from page tests by finding controls by id and sending clicks, text and
 * keys through the headless UI harness at points worked out from each control's rectangle.
 * ShownTexts walks every control tree to gather what the window displays, so tests can compare the
 * window before and after a language change. OpenConnected waits for things to settle both before
 * and after the keyboard is plugged in.
 */
#include "tests/app/pages/page_fixture.h"

#include "app/core/process_state.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mlist_box.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/core/mcontrol_font.h"

namespace tastrel::testing {
namespace {

// The navigation bar's items are 80 pixels high from y 60.
quorvi::CPoint NavigationItem(int index) { return {40, 60 + 80 * index + 40}; }

// Each entry is prefixed with the path of control ids from the top, such as "/3/17". One control
// can match several of the casts and add several kinds of entry. Children are then visited with
// that path.
void CollectTexts(quorvi::MControl& control, const std::string& path, std::vector<std::string>& texts) {
    const std::string here = path + "/" + std::to_string(control.GetControlID());
    if (const auto* captioned = dynamic_cast<const quorvi::MControlFont*>(&control); captioned && !captioned->GetTitle().empty()) {
        texts.push_back(here + " caption: " + captioned->GetTitle());
    }
    if (!control.GetTooltip().empty()) texts.push_back(here + " tooltip: " + control.GetTooltip());
    if (const auto* tabs = dynamic_cast<const quorvi::MTabCtrl*>(&control)) {
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            if (const quorvi::TabItemInfo* item = tabs->GetItemInfo(i)) texts.push_back(here + " item: " + item->text);
        }
    }
    if (const auto* list = dynamic_cast<const quorvi::MListBox*>(&control)) {
        for (int i = 0; i < list->GetItemCount(); ++i) texts.push_back(here + " row: " + list->GetItemText(i));
    }
    if (const auto* combo = dynamic_cast<const quorvi::MComboBox*>(&control)) {
        for (const quorvi::ComboItem& item : combo->GetItems()) texts.push_back(here + " entry: " + item.text);
    }
    // Areas are visited before child controls, so the order of the texts stays stable between
    // calls, and null entries are skipped.
    for (const auto* list : {&control.GetAreas(), &control.GetControls()}) {
        for (quorvi::MControl* child : *list) {
            if (child) CollectTexts(*child, here, texts);
        }
    }
}

}  // namespace

// A failed ASSERT here ends only this helper, not the test that called it.
void PageTest::OpenConnected(int unit, int mode) {
    Open();
    ASSERT_TRUE(Settle());
    Plug(unit, mode);
    ASSERT_TRUE(Settle());
}

void PageTest::ShowPage(int navigation_index) {
    ui.Click(*window, NavigationItem(navigation_index));
    ASSERT_EQ(window->State().current_page, navigation_index) << "the navigation item was not chosen";
}

quorvi::MControl* PageTest::Find(quorvi::UINT id) { return window->GetControl(id); }

// The midpoint uses integer division: a rect from 100 to 201 across and 40 to 60 down gives {150,
// 50}. A missing control fails the test and gives a default point.
quorvi::CPoint PageTest::CentreOf(quorvi::UINT id) {
    quorvi::MControl* control = Find(id);
    EXPECT_NE(control, nullptr) << "no control " << id;
    if (!control) return {};
    const quorvi::CRect rect = control->GetRect();
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void PageTest::ClickOn(quorvi::UINT id) { ui.Click(*window, CentreOf(id)); }

// The offset is counted from the control's top-left corner, not from its centre.
void PageTest::ClickOn(quorvi::UINT id, quorvi::CPoint offset_in_control) {
    quorvi::MControl* control = Find(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    const quorvi::CRect rect = control->GetRect();
    ui.Click(*window, {rect.left + offset_in_control.x, rect.top + offset_in_control.y});
}

void PageTest::RightClickOn(quorvi::UINT id) { ui.Click(*window, CentreOf(id), quorvi::MouseButton::Right); }

void PageTest::TypeInto(quorvi::UINT id, const std::string& text) {
    ClickOn(id);
    ui.Type(*window, text);
}

void PageTest::PressKey(quorvi::UINT vkey, quorvi::KeyModifiers modifiers) { ui.Key(*window, vkey, modifiers); }

// Paths start empty, so top-level entries read "/id".
std::vector<std::string> PageTest::ShownTexts() {
    std::vector<std::string> texts;
    for (const auto* list : {&window->GetPaintManager().GetAreas(), &window->GetControls()}) {
        for (quorvi::MControl* control : *list) {
            if (control) CollectTexts(*control, "", texts);
        }
    }
    return texts;
}

// Pumping makes the window handle the posted language message before this returns.
void PageTest::SwitchLanguage(int language_id) {
    ProcessState::Instance().SetLanguageId(language_id);
    window->PostMessage(kMsgApplyLanguage, 0, 0);
    ui.Pump();
}

}  // namespace tastrel::testing
