/*
 * Tests how the headless UI routes pointer, key and wheel input from a dialog window to its
 * controls, and how control notifications reach the dialog. Each test opens a dialog through
 * HeadlessUi with a build callback that adds controls, then drives synthetic input. It then checks
 * what RecordingControl recorded, the dialog's notification log, or state held by the dialog's
 * PaintManager and the WindowSystem singleton. Tests that loop over cases close the dialog at the
 * end of each pass, so the next case starts with fresh controls.
 */
#include <gtest/gtest.h>

#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingControl;
using testing::RecordingDialog;
using testing::SkinButton;
using testing::TestPanel;

// gtest builds a new fixture for each test, so every test drives its own HeadlessUi.
class RoutingTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(RoutingTest, DoubleClickArrivesAsASecondPressUnlessTheControlWantsDoubleClicks) {
    // One pass: the control's double-click switch, and the button calls expected once "move"
    // records are dropped.
    struct Case {
        BOOL dblclk;
        std::vector<std::string> calls;
    };
    // With the switch at 0, the second press of the double click is recorded as a plain "ldown".
    // With 1 it arrives as "ldblclk". The closing release is "lup" in both cases.
    const Case cases[] = {
        {0, {"ldown", "lup", "ldown", "lup"}},
        {1, {"ldown", "lup", "ldblclk", "lup"}},
    };
    for (const auto& c : cases) {
        RecordingControl* control = nullptr;
        // The callback runs while the dialog is built, so the captured pointer is filled there and
        // used until ui.Close.
        auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
            control = AddTopLevel<RecordingControl>(d, 1, {10, 10, 100, 60});
            control->SetDblClk(c.dblclk);
        });
        ui.DoubleClick(dlg, {20, 20});
        // DoubleClick also records pointer moves; dropping the "move" entries leaves only the
        // button sequence to compare.
        std::vector<std::string> buttons;
        for (const auto& call : control->calls)
            if (call != "move") buttons.push_back(call);
        EXPECT_EQ(buttons, c.calls) << "dblclk " << c.dblclk;
        // Closing here lets the next case open its own dialog and control.
        ui.Close(dlg);
    }
}

TEST_F(RoutingTest, DoubleClickNotificationCarriesTheFlagsAndThePoint) {
    RecordingControl* control = nullptr;
    // Id 4 lets CodesFrom pick this control's codes out of the dialog's log.
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        control = AddTopLevel<RecordingControl>(d, 4, {10, 10, 100, 60});
        // Both switches are set: the first makes the second press a double click, the second asks
        // for the notification.
        control->SetDblClk(1);
        control->SetNotifyDblClk(1);
    });
    ui.DoubleClick(dlg, {30, 40});
    // Only QN_DBLCLK is expected, so this control sends no press or click codes for the double
    // click.
    EXPECT_EQ(dlg.CodesFrom(4), std::vector<UINT>{QN_DBLCLK});
}

TEST_F(RoutingTest, PressDraggedOutsideAndReleasedThereSendsPressedButNotClicked) {
    SkinButton* button = nullptr;
    // The dialog is large enough that (200, 150) lies well outside the button's rect of 10..110 by
    // 10..50.
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        button = AddTopLevel<SkinButton>(d, 5, {10, 10, 110, 50});
    });
    // Moving first makes the button the hover control before the press.
    ui.MoveTo(dlg, {20, 20});
    ui.Press(dlg, {20, 20});
    // The assertions here and below show the button's states: 2 while held down, 1 while hovered,
    // 0 otherwise.
    EXPECT_EQ(button->State(), 2);
    ui.MoveTo(dlg, {200, 150});
    ui.Release(dlg, {200, 150});
    // QN_PRESSED is sent at the press. Releasing outside the rect withholds QN_CLICKED and leaves
    // the button at state 0.
    EXPECT_EQ(dlg.CodesFrom(5), std::vector<UINT>{QN_PRESSED});
    EXPECT_EQ(button->State(), 0);
    // The same button clicked in place sends both.
    dlg.ClearNotifications();
    ui.Click(dlg, {30, 30});
    EXPECT_EQ(dlg.CodesFrom(5), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
}

TEST_F(RoutingTest, PressCapturesThePointerUntilRelease) {
    SkinButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        button = AddTopLevel<SkinButton>(d, 5, {10, 10, 110, 50});
    });
    ui.MoveTo(dlg, {20, 20});
    ui.Press(dlg, {20, 20});
    // The press takes capture at both levels: the window system's capture is the dialog's handle,
    // and the paint manager reports itself captured.
    EXPECT_EQ(WindowSystem::Instance().GetCapture(), dlg.GetSafeHwnd());
    EXPECT_TRUE(dlg.GetPaintManager().IsCaptured());
    ui.Release(dlg, {20, 20});
    // Release gives up capture, so the window system reports no capturing window (0). The button,
    // still under the pointer, is back at state 1.
    EXPECT_EQ(WindowSystem::Instance().GetCapture(), 0u);
    EXPECT_EQ(button->State(), 1);
}

TEST_F(RoutingTest, KeysCarryTheModifierCode) {
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        // The control covers the whole dialog, so after the move below it is the target of the
        // keys.
        control = AddTopLevel<RecordingControl>(d, 1, {0, 0, 200, 100});
    });
    ui.MoveTo(dlg, {10, 10});
    struct Case {
        KeyModifiers modifiers;
        UINT code;
    };
    // Each modifier alone has its own code, and combinations are bitwise ORed: 0x11 | 0x12 gives
    // 0x13.
    const Case cases[] = {
        {{}, 0x00},
        {{true, false, false}, 0x10},
        {{false, true, false}, 0x11},
        {{false, false, true}, 0x12},
        {{true, true, false}, 0x11},  // 0x10 | 0x11
        {{false, true, true}, 0x13},
    };
    for (const auto& c : cases) {
        // Cleared each pass so that exactly one entry is expected per key.
        control->key_modifiers.clear();
        ui.Key(dlg, 'A', c.modifiers);
        ASSERT_EQ(control->key_modifiers.size(), 1u);
        EXPECT_EQ(control->key_modifiers[0], c.code);
    }
}

TEST_F(RoutingTest, KeysGoToTheDeepestFocusedControlAndHotKeysMatchExactly) {
    TestPanel* panel = nullptr;
    RecordingControl *first = nullptr, *second = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        panel = AddTopLevel<TestPanel>(d, 10, {0, 0, 300, 200});
        // The two controls sit side by side in the panel. The pointer is never moved here, so the
        // key target is decided by focus alone.
        first = panel->Add<RecordingControl>(1, {0, 0, 100, 100});
        second = panel->Add<RecordingControl>(2, {100, 0, 200, 100});
    });
    second->SetControlFocus(1);
    ui.Key(dlg, 'K');
    EXPECT_TRUE(first->key_modifiers.empty());
    EXPECT_EQ(second->key_modifiers.size(), 1u);
    // The base hot-key test: only the exact key and modifier code count.
    second->handles_keys = 0;
    second->SetHotKey('H', MODIFIER_CONTROL);
    // Called directly rather than through ui.Key, so routing plays no part in these three results.
    EXPECT_TRUE(second->OnKeyDown('H', 1, MODIFIER_CONTROL));
    EXPECT_FALSE(second->OnKeyDown('H', 1, 0));
    EXPECT_FALSE(second->OnKeyDown('J', 1, MODIFIER_CONTROL));
}

TEST_F(RoutingTest, KeyNotificationReportsEveryKeyThatReachesTheControl) {
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        control = AddTopLevel<RecordingControl>(d, 8, {0, 0, 200, 100});
        // handles_keys is cleared while the notify switch is on, yet the notification is still
        // expected.
        control->SetNotifyKeys(1);
        control->handles_keys = 0;
    });
    ui.MoveTo(dlg, {5, 5});
    ui.Key(dlg, 'Q', {true, false, false});
    ASSERT_FALSE(dlg.Notifications().empty());
    // The entry carries id 8, QN_KEY, the key 'Q', and the same code 0x10 that the first modifier
    // alone gives in the modifier test.
    EXPECT_EQ(dlg.Notifications().back(), (Notification{8, QN_KEY, 'Q', 0x10}));
}

TEST_F(RoutingTest, NotificationsClimbThroughNestedPanelsWithTheControlsOwnId) {
    TestPanel* tab_page = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        // Two panel levels, ids 100 and 101, lie between the dialog and the button.
        auto* panel = AddTopLevel<TestPanel>(d, 100, {0, 0, 300, 200});
        tab_page = panel->Add<TestPanel>(101, {10, 10, 290, 190});
        tab_page->Add<SkinButton>(7, {20, 20, 120, 60});
    });
    ui.Click(dlg, {50, 40});
    // Both entries carry the button's id 7, not a panel id, and zero in the remaining two fields.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{7, QN_PRESSED, 0, 0}, {7, QN_CLICKED, 0, 0}}));
    // The owner's answer travels back down to the control.
    dlg.SetAnswer(77);
    // SendMessage on the nested button returns the dialog's answer 77, which has passed back down
    // through both panels.
    EXPECT_EQ(static_cast<MControl*>(tab_page->GetControl(7))->SendMessage(QN_CLICKED, 1, 2), 77);
}

TEST_F(RoutingTest, WheelTowardsTheUserIsDirectionOne) {
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        control = AddTopLevel<RecordingControl>(d, 1, {0, 0, 100, 100});
    });
    ui.MoveTo(dlg, {10, 10});
    // A negative delta is towards the user. The delta -2 is recorded as two entries of direction
    // 1, and +1 as one entry of 0.
    ui.Wheel(dlg, {10, 10}, -2);  // two notches towards the user
    ui.Wheel(dlg, {10, 10}, 1);
    EXPECT_EQ(control->wheel_directions, (std::vector<UINT>{1, 1, 0}));
    control->SetEnabled(0);  // disabled controls ignore the wheel
    ui.Wheel(dlg, {10, 10}, 1);
    // The size stays at 3: nothing is added while the control is disabled.
    EXPECT_EQ(control->wheel_directions.size(), 3u);
}

TEST_F(RoutingTest, CursorNamesSelectTheSystemCursorAndUnknownNamesLeaveIt) {
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        AddTopLevel<RecordingControl>(d, 1, {0, 0, 100, 100})->SetCursorEx("hand");
        AddTopLevel<RecordingControl>(d, 2, {100, 0, 200, 100})->SetCursorEx("pointer");
        AddTopLevel<RecordingControl>(d, 3, {200, 0, 300, 100})->SetCursorEx("sizewe");
    });
    WindowSystem& ws = WindowSystem::Instance();
    ui.MoveTo(dlg, {10, 10});
    EXPECT_EQ(ws.GetCursor(), CursorKind::Hand);
    // At x = 150 the pointer is over the control given "pointer", which is no known name, so the
    // Hand cursor from the first control remains.
    ui.MoveTo(dlg, {150, 10});
    EXPECT_EQ(ws.GetCursor(), CursorKind::Hand);
    // "sizewe" selects CursorKind::SizeWE.
    ui.MoveTo(dlg, {250, 10});
    EXPECT_EQ(ws.GetCursor(), CursorKind::SizeWE);
}

TEST_F(RoutingTest, MovesReachChildrenAndLeavingTheWindowResetsTheHover) {
    SkinButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        // The button is nested in a panel, so the hover state checked below is passed on by the
        // panel.
        button = AddTopLevel<TestPanel>(d, 100, {0, 0, 300, 200})->Add<SkinButton>(7, {20, 20, 120, 60});
    });
    ui.MoveTo(dlg, {30, 30});
    EXPECT_EQ(button->State(), 1);
    // Moving off the button onto bare panel drops its state to 0.
    ui.MoveTo(dlg, {200, 150});
    EXPECT_EQ(button->State(), 0);
    ui.MoveTo(dlg, {30, 30});
    // Leaving the window, with no move over empty space first, still clears the button's state and
    // the manager's hover control.
    ui.PointerLeave(dlg);
    EXPECT_EQ(button->State(), 0);
    EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), nullptr);
}

TEST_F(RoutingTest, APressGoesWhereThePointerIsWhenItsMoveThereWasNotTaken) {
    struct Case {
        // Pairs a mouse button with the down and up names it is expected to produce.
        MouseButton button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {MouseButton::Left, {"ldown", "lup"}},
        {MouseButton::Right, {"rdown", "rup"}},
    };
    for (const auto& c : cases) {
        RecordingControl* left = nullptr;
        RecordingControl* right = nullptr;
        auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
            left = AddTopLevel<RecordingControl>(d, 1, {10, 10, 100, 60});
            right = AddTopLevel<RecordingControl>(d, 2, {150, 10, 250, 60});
        });
        ui.MoveTo(dlg, {20, 20});
        // The window was busy while the pointer went over to the other control.
        dlg.EnableWindow(0);
        // While the window is disabled this move is not taken, so the manager's hover control is
        // still left.
        ui.MoveTo(dlg, {200, 30});
        dlg.EnableWindow(1);
        // The press must find its target from its own point: right receives the down and up, left
        // gets nothing, and afterwards right is the hover control.
        ui.Press(dlg, {200, 30}, c.button);
        ui.Release(dlg, {200, 30}, c.button);
        // The same "move" filter as in the double-click test.
        const auto buttons = [](const RecordingControl& control) {
            std::vector<std::string> calls;
            for (const auto& call : control.calls)
                if (call != "move") calls.push_back(call);
            return calls;
        };
        EXPECT_EQ(buttons(*right), c.calls);
        EXPECT_TRUE(buttons(*left).empty());
        EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), right);
        ui.Close(dlg);
    }
}

}  // namespace
}  // namespace quorvi
