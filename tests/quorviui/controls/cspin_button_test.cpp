/*
 * Drives a CSpinButton in a headless dialog with clicks and keys to check that a number typed into
 * its edit field becomes the value. Open's callback creates the spin inside (20, 20)-(100, 44)
 * with range 0 to 255 and value 100, and keeps the pointer in the fixture. TypeNumber depends on a
 * click at (40, 32) opening the field. Reports are read back from the recording dialog by the
 * spin's id.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/cspin_button.h"
#include "quorviui/controls/medit_ex.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

// Id the spin is created under; CodesFrom filters the dialog's recorded reports by it.
constexpr UINT kSpin = 31;

class CSpinButtonTest : public ::testing::Test {
protected:
    RecordingDialog& Open() {
        return ui.OpenDialog({0, 0, 300, 120}, [this](RecordingDialog& d, CRect) {
            spin = Create<CSpinButton>(d, "CSpinButton", kSpin, {20, 20, 100, 44});
            // A failed ASSERT returns only from this callback, so the test goes on with spin still
            // null.
            ASSERT_NE(spin, nullptr);
            spin->SetRange(0, 255);
            spin->SetCurValue(100);
        });
    }
    // Opens the field on the number, replaces its text and closes it with Return.
    void TypeNumber(RecordingDialog& dlg, const std::string& digits) {
        ui.Click(dlg, {40, 32});
        ASSERT_TRUE(spin->IsTyping());
        // Ctrl+A followed by backspace empties the field, so the typed digits replace "100"
        // instead of joining it.
        ui.Key(dlg, 'A', {.control = true});
        ui.Key(dlg, VK_BACK);
        ui.Type(dlg, digits);
        ui.Key(dlg, VK_RETURN);
    }

    HeadlessUi ui;
    CSpinButton* spin = nullptr;
};

TEST_F(CSpinButtonTest, ATypedNumberBecomesTheValue) {
    auto& dlg = Open();
    ui.Click(dlg, {40, 32});
    ASSERT_TRUE(spin->IsTyping());
    EXPECT_EQ(spin->GetEditField()->GetEditText(), "100") << "the field starts from the value";
    EXPECT_TRUE(dlg.Notifications().empty()) << "the field's own reports stay inside";
    ui.Key(dlg, 'A', {.control = true});
    // The trailing x is typed too, yet the value ends as 42.
    ui.Type(dlg, "42x");
    ui.Key(dlg, VK_RETURN);
    EXPECT_FALSE(spin->IsTyping());
    EXPECT_FALSE(spin->GetEditField()->IsVisible());
    EXPECT_EQ(spin->GetCurValue(), 42);
    // Exactly one QN_SPINCHANGED: the edit field's own text reports are not passed on under kSpin.
    EXPECT_EQ(dlg.CodesFrom(kSpin), (std::vector<UINT>{QN_SPINCHANGED}));
}

TEST_F(CSpinButtonTest, TypedNumbersAreLimitedAndClamped) {
    auto& dlg = Open();
    TypeNumber(dlg, "9999");
    EXPECT_EQ(spin->GetCurValue(), 255) << "three digits for a maximum of 255, then clamped";
    // Cleared so the next check sees only what retyping the unchanged 255 reports.
    dlg.ClearNotifications();
    TypeNumber(dlg, "255");
    EXPECT_TRUE(dlg.CodesFrom(kSpin).empty()) << "no change, no report";
    TypeNumber(dlg, "");
    EXPECT_EQ(spin->GetCurValue(), 255) << "an empty field keeps the value";
}

TEST_F(CSpinButtonTest, LeavingTheFieldCommitsAndTheArrowsStillStep) {
    auto& dlg = Open();
    ui.Click(dlg, {40, 32});
    ui.Key(dlg, 'A', {.control = true});
    ui.Type(dlg, "7");
    // (250, 100) lies outside the spin's rectangle, so this click leaves the field and commits 7
    // without Return.
    ui.Click(dlg, {250, 100});
    EXPECT_EQ(spin->GetCurValue(), 7);
    // The up arrow steps the committed 7 by one to 8.
    ui.Click(dlg, spin->GetUpRect().CenterPoint());
    EXPECT_EQ(spin->GetCurValue(), 8);
    EXPECT_FALSE(spin->IsTyping());
}

}  // namespace
}  // namespace quorvi
