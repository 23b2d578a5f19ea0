/*
 * Drives a KeyboardCtrl inside a headless dialog and checks what it stores, what it sends and what
 * it draws. The fixture writes a one-colour 300 x 120 skin picture, lets the dialog's factory
 * build the view, loads that picture and adds three keys. Each test then feeds mouse input, timer
 * time or setter calls through HeadlessUi. It reads back the key list, the notifications the
 * RecordingDialog collected, or pixels of the rendered dialog. Key rectangles are given in picture
 * coordinates, so every window point used below is a key rectangle shifted by where the picture
 * sits inside the view. The last test loads the full product layout instead of the three keys.
 */
#include <gtest/gtest.h>

#include <thread>

#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/ckeyboard_tips.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/keyboard/product_keyboard.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

// The control id that every expected notification carries.
constexpr UINT kViewId = 67;
// Codes handed to AddKeyItem; click notifications report them in their lparam.
constexpr std::uint32_t kA = 0x41, kB = 0x42, kC = 0x43;
// The one colour the skin picture is filled with, so a pixel reading 0x202020 below is bare
// picture.
constexpr Argb kPictureColour{0xFF202020};
// These values keep red in the low byte: kRed is drawn as 0xFF0000 and kBlue as 0x0000FF, and Rgb
// turns them into the 0xRRGGBB form ExpectRgb reads.
constexpr ColorRef kRed{0x0000FF}, kGreen{0x00FF00}, kBlue{0xFF0000};

// A 300 x 120 picture centred in a 320 pixel wide view at (20, 20): picture coordinates + (30, 20)
// are window coordinates. Keys A and B side by side, C below A.
constexpr CRect kViewRect{20, 20, 340, 160};
// Worked from the rule above: A spans picture x 10..52 and y 10..52, so its centre (31, 31) plus
// (30, 20) is (61, 51). B's x 60..102 gives 81 + 30 = 111, and C's y 60..102 gives 81 + 20 = 101.
constexpr CPoint kACentre{61, 51}, kBCentre{111, 51}, kCCentre{61, 101};
// Picture point (220, 80), inside the view but on no key.
constexpr CPoint kEmptySpot{250, 100};
// Beyond the view's right edge 340 and bottom 160, yet still inside the 420 x 260 dialog.
constexpr CPoint kOutside{400, 200};

// Compares each 8-bit channel of a drawn pixel with the matching byte of a 0xRRGGBB value. It
// allows a difference of up to tolerance for small rounding differences, and where labels any
// failure.
void ExpectRgb(Argb actual, std::uint32_t rgb, const char* where, int tolerance = 2) {
    EXPECT_NEAR(actual.R(), int((rgb >> 16) & 0xFF), tolerance) << where;
    EXPECT_NEAR(actual.G(), int((rgb >> 8) & 0xFF), tolerance) << where;
    EXPECT_NEAR(actual.B(), int(rgb & 0xFF), tolerance) << where;
}

// Drops the alpha byte of the converted colour so the result can be passed as ExpectRgb's rgb
// argument.
std::uint32_t Rgb(ColorRef c) { return Argb::FromColorRef(c).value & 0xFFFFFF; }

class KeyboardCtrlTest : public ::testing::Test {
protected:
    // Order matters here. The view exists only once the dialog's creation callback has run, and
    // SetWidthAndHeight gives the picture size that GetPictureOffset centres on. Pump runs the
    // dialog's pending work before any test reads state or pixels.
    KeyboardCtrlTest() {
        ui.WriteSkin("keyboard/test_kb.png", 300, 120, {kPictureColour});
        // The control is created by class name; the cast relies on "KeyboardCtrl" producing that
        // type.
        dlg = &ui.OpenDialog({0, 0, 420, 260}, [this](RecordingDialog& d, CRect) {
            view = static_cast<KeyboardCtrl*>(d.CreateControl("KeyboardCtrl", kViewId, kViewRect, nullptr));
        });
        view->SetKeyboardImage("keyboard/test_kb.png");
        view->SetWidthAndHeight(300, 120);
        view->AddKeyItem("A", "A desc", kA, {10, 10, 52, 52}, "");
        view->AddKeyItem("B", "B desc", kB, {60, 10, 102, 52}, "");
        view->AddKeyItem("C", "C desc", kC, {10, 60, 52, 102}, "");
        ui.Pump();
    }

    // Notifications the view sent to the dialog, in the order they arrived.
    const std::vector<Notification>& Sent() { return dlg->Notifications(); }
    // Presses and releases with a move of the held button in between.
    void Drag(CPoint from, std::initializer_list<CPoint> through, MouseButton button = MouseButton::Left) {
        ui.MoveTo(*dlg, from);
        ui.Press(*dlg, from, button);
        CPoint last = from;
        for (CPoint p : through) ui.MoveTo(*dlg, last = p);
        // The release happens at the last point moved to, or at from when through is empty.
        ui.Release(*dlg, last, button);
    }

    HeadlessUi ui;
    RecordingDialog* dlg = nullptr;
    KeyboardCtrl* view = nullptr;
};

TEST_F(KeyboardCtrlTest, FactoryBuildsTheViewAndThePictureIsCentredAtTheTop) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dlg->GetControl(kViewId), view);
    EXPECT_EQ(view->GetKeyboardCtrlMode(), KeyboardCtrl::kModePlain);
    EXPECT_FALSE(view->IsRunTimer());  // a plain view has nothing to animate
    // The view is 320 pixels wide and the picture 300, so the picture starts (320 - 300) / 2 = 10
    // pixels in; it is not moved down.
    EXPECT_EQ(view->GetPictureOffset(), CPoint(10, 0));
    view->SetRect(CRect(0, 0, 400, 200));
    // With a 400 pixel wide rect the same rule gives (400 - 300) / 2 = 50.
    EXPECT_EQ(view->GetPictureOffset(), CPoint(50, 0));

    // Before a picture size is known the picture sits at its default place.
    KeyboardCtrl loose(nullptr, 1, {0, 0, 100, 100});
    EXPECT_EQ(loose.GetPictureOffset(), CPoint(6, 6));
    // A picture that cannot be loaded makes SetKeyboardImage return 0.
    EXPECT_EQ(view->SetKeyboardImage("keyboard/missing.png"), 0);
}

TEST_F(KeyboardCtrlTest, KeysAreFoundByCodeAndUnknownCodesChangeNothing) {
    const std::vector<KEY_INFO> keys = view->GetKeyItems();
    ASSERT_EQ(keys.size(), 3u);
    // Keys are numbered in the order they were added, start with KEY_INFO::kDefaultColor and are
    // unchecked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(keys[i].index, i);
        EXPECT_EQ(keys[i].color, KEY_INFO::kDefaultColor);
        EXPECT_EQ(keys[i].checked, 0);
    }
    view->SetKeyColor(kB, kGreen);
    view->SetKeyDesc(kC, "Caps");
    view->SetTipKey(kA, "one", "two");
    EXPECT_EQ(view->GetKeyColor(kB), kGreen);
    // SetKeyDesc replaced both the name and the description of key C.
    EXPECT_EQ(view->GetKeyItems()[2].name, "Caps");
    EXPECT_EQ(view->GetKeyItems()[2].desc, "Caps");
    EXPECT_EQ(view->GetKeyItems()[0].tip2, "two");
    // ResetTipKey clears the tip texts that SetTipKey set.
    view->ResetTipKey();
    EXPECT_EQ(view->GetKeyItems()[0].tip1, "");

    // A code no key has: reads give 0, writes change nothing.
    const auto before = view->GetKeyItems();
    EXPECT_EQ(view->GetKeyColor(0x99), ColorRef());
    view->SetKeyColor(0x99, kRed);
    view->SetKeyCheck(0x99, 1);
    view->SetKeyDesc(0x99, "x");
    view->SetTipKey(0x99, "x", "y");
    const auto after = view->GetKeyItems();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].color, before[i].color);
        EXPECT_EQ(after[i].checked, before[i].checked);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].tip1, before[i].tip1);
    }

    // After ClearItem, kA is as unknown as 0x99.
    view->ClearItem();
    EXPECT_EQ(view->GetKeyCount(), 0);
    EXPECT_EQ(view->GetKeyColor(kA), ColorRef());
}

TEST_F(KeyboardCtrlTest, BulkColourSetters) {
    struct Case {
        const char* what;
        std::function<void()> act;
        ColorRef a, b, c;
    };
    // Each case runs on the view the previous case left behind. The ResetAllItemCheck at the top
    // of the loop clears checks and the selection, so only the case's own act decides them. Light
    // mode 1 ignores the colour passed and makes every key 0xFFFFFF.
    const Case cases[] = {
        {"reset all", [&] { view->ResetAllItemsColor(kBlue); }, kBlue, kBlue, kBlue},
        {"light mode colour", [&] { view->SetLightModeColor(0, kRed); }, kRed, kRed, kRed},
        {"colourful light mode", [&] { view->SetLightModeColor(1, kRed); }, ColorRef(0xFFFFFF), ColorRef(0xFFFFFF),
         ColorRef(0xFFFFFF)},
        {"selected and checked keys",
         [&] {
             view->ResetAllItemsColor(kBlue);
             view->SetSelectItem(0);
             view->SetKeyCheck(kC, 1);
             // SetAllSelectColor colours both the selected key A and the checked key C, leaving
             // the plain key B blue.
             view->SetAllSelectColor(kGreen);
         },
         kGreen, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        view->ResetAllItemCheck();
        c.act();
        EXPECT_EQ(view->GetKeyColor(kA), c.a) << c.what;
        EXPECT_EQ(view->GetKeyColor(kB), c.b) << c.what;
        EXPECT_EQ(view->GetKeyColor(kC), c.c) << c.what;
    }
}

TEST_F(KeyboardCtrlTest, MusicBrightnessRecoloursAllKeysOnlyWhenItChanges) {
    view->ResetAllItemsColor(kRed);
    view->SetMusicBrightness(255);  // the value it starts with
    EXPECT_EQ(view->GetKeyColor(kA), kRed);
    // A new brightness replaces every key colour with kMusicColor, whatever the colour was before.
    view->SetMusicBrightness(128);
    EXPECT_EQ(view->GetMusicBrightness(), 128);
    for (std::uint32_t code : {kA, kB, kC}) EXPECT_EQ(view->GetKeyColor(code), KeyboardCtrl::kMusicColor);
    view->ResetAllItemsColor(kRed);
    // Setting the brightness the view already has does not recolour, so B keeps the red set just
    // before.
    view->SetMusicBrightness(128);
    EXPECT_EQ(view->GetKeyColor(kB), kRed);
}

TEST_F(KeyboardCtrlTest, CheckMarksAndTheirResetsClearTheSelection) {
    view->SetKeyCheck(kA, 1);
    view->SetKeyCheck(kC, 1);
    // Index 1 is B, which is not checked; the counts below count checks only.
    view->SetSelectItem(1);
    EXPECT_EQ(view->GetCheckItemCount(), 2);
    // ResetAllItemCheck(1) checks all three keys and drops the selection. With no argument it
    // unchecks them all and also drops the selection.
    view->ResetAllItemCheck(1);
    EXPECT_EQ(view->GetCheckItemCount(), 3);
    EXPECT_EQ(view->GetSelectItem(), -1);
    view->SetSelectItem(2);
    view->ResetAllItemCheck();
    EXPECT_EQ(view->GetCheckItemCount(), 0);
    EXPECT_EQ(view->GetSelectItem(), -1);
}

TEST_F(KeyboardCtrlTest, ClicksReportTheKeyAndItsCode) {
    // A left click on a key sends QN_CLICKED with the key's index as wparam and its code as
    // lparam.
    ui.Click(*dlg, kBCentre);
    // A click on no key still sends QN_CLICKED, with index -1 and code 0.
    ui.Click(*dlg, kEmptySpot);
    // Released outside the view: no click.
    ui.MoveTo(*dlg, kACentre);
    ui.Press(*dlg, kACentre);
    ui.MoveTo(*dlg, kOutside);
    ui.Release(*dlg, kOutside);
    // The right click reports QN_RCLICK and also selects C, index 2.
    ui.Click(*dlg, kCCentre, MouseButton::Right);
    const std::vector<Notification> expected = {
        {kViewId, QN_CLICKED, 1, LPARAM(kB)},
        {kViewId, QN_CLICKED, WPARAM(-1), 0},
        {kViewId, QN_RCLICK, 2, LPARAM(kC)},
    };
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(view->GetSelectItem(), 2);
    EXPECT_EQ(view->GetCurrentKeyValue(), 0u);  // the last left click hit no key
    ui.Click(*dlg, kACentre);
    EXPECT_EQ(view->GetCurrentKeyValue(), kA);

    // A disabled view takes no clicks.
    dlg->ClearNotifications();
    view->SetEnabled(0);
    ui.Click(*dlg, kBCentre);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyboardCtrlTest, PaintingModeTogglesTheCustomColourAndShowsIt) {
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    // Mode 0 with a black ColorRef() makes every key black, so A starts black.
    view->SetLightModeColor(0, ColorRef());
    view->SetCustomColor(kRed);
    // B gets a colour that is neither black nor the brush colour.
    view->SetKeyColor(kB, kGreen);

    ui.Click(*dlg, kACentre);  // a black key takes the brush colour
    EXPECT_EQ(view->GetKeyColor(kA), kRed);
    ExpectRgb(ui.PixelAt(*dlg, kACentre), Rgb(kRed), "painted key");
    ui.Click(*dlg, kACentre);  // a painted key turns black again
    EXPECT_EQ(view->GetKeyColor(kA), ColorRef());
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0x000000, "wiped key");
    ui.Click(*dlg, kBCentre);  // any colour other than black is wiped
    EXPECT_EQ(view->GetKeyColor(kB), ColorRef());
    // The painting click is still reported to the owner as an ordinary click.
    EXPECT_EQ(Sent().back(), (Notification{kViewId, QN_CLICKED, 1, LPARAM(kB)}));

    // Outside the painting mode a click leaves the colour alone.
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeSelect);
    ui.Click(*dlg, kBCentre);
    EXPECT_EQ(view->GetKeyColor(kB), ColorRef());
}

TEST_F(KeyboardCtrlTest, FrameDragChecksTheKeysItTouches) {
    view->EnableFrameSelect(1);
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeSelect);
    // Steps of 20 pixels or less do not move the frame; the later steps take in B and then C.
    ui.MoveTo(*dlg, {35, 25});
    ui.Press(*dlg, {35, 25});
    // (50, 40) is 15 pixels from the press in each direction and starts no frame; (70, 60), 35
    // pixels away, starts one.
    ui.MoveTo(*dlg, {50, 40});
    EXPECT_FALSE(view->IsDragging());
    ui.MoveTo(*dlg, {70, 60});
    EXPECT_TRUE(view->IsDragging());
    // The frame (35, 25)-(70, 60) overlaps only A, whose window rectangle is (40, 30, 82, 72).
    EXPECT_EQ(view->GetCheckItemCount(), 1);
    ui.MoveTo(*dlg, {95, 95});
    // The frame is kept in dialog coordinates, from the press point to the latest point.
    EXPECT_EQ(view->GetDragFrame(), CRect(35, 25, 95, 95));
    ui.Release(*dlg, {95, 95});
    EXPECT_FALSE(view->IsDragging());
    // At (95, 95) the frame also reaches B, whose left edge is at x 90, and C, whose top edge is
    // at y 80.
    EXPECT_EQ(view->GetCheckItemCount(), 3);
    // The release point is picture (65, 75), which is on no key, so the end of the drag is
    // reported as a click with index -1.
    EXPECT_EQ(Sent(), (std::vector<Notification>{{kViewId, QN_CLICKED, WPARAM(-1), 0}}));
}

TEST_F(KeyboardCtrlTest, FrameThinnerThanSixPixelsUnchecksEveryKey) {
    view->EnableFrameSelect(1);
    view->ResetAllItemCheck(1);
    struct Case {
        CPoint from, to;
    };
    // 25 pixels wide but 2 high, and 2 wide but 25 high: both count as no frame at all.
    for (const Case& c : {Case{{150, 40}, {175, 42}}, Case{{150, 40}, {152, 65}}}) {
        view->ResetAllItemCheck(1);
        // Both drags start and end on no key, so any uncheck comes from the frame alone.
        Drag(c.from, {c.to});
        EXPECT_EQ(view->GetCheckItemCount(), 0) << c.to.x << "," << c.to.y;
    }
}

TEST_F(KeyboardCtrlTest, RightButtonDragEndsWithNotification24AndNoRightClick) {
    view->EnableFrameSelect(1);
    // With frame selection, a right-button drag frames A just as a left drag does. It ends with
    // QN_KEYBOARD_RBUTTON instead of QN_RCLICK.
    Drag({35, 25}, {{70, 60}}, MouseButton::Right);
    EXPECT_EQ(Sent(), (std::vector<Notification>{{kViewId, QN_KEYBOARD_RBUTTON, 0, 0}}));
    EXPECT_EQ(view->GetCheckItemCount(), 1);
    // Without frame selection the same gesture is a right click.
    dlg->ClearNotifications();
    view->EnableFrameSelect(0);
    // This drag goes from A's centre to (91, 81), which is picture (61, 61) and on no key; only
    // the notification code is checked.
    Drag(kACentre, {{kACentre.x + 30, kACentre.y + 30}}, MouseButton::Right);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, QN_RCLICK);
}

TEST_F(KeyboardCtrlTest, LightSpeedSetsTicksPerFrameAndThePreviewAdvancesWithTheTick) {
    // Nine bytes for three keys make three frames, one brightness byte per key.
    const std::uint8_t frames[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // With SetMTimer(10), every 10 ms of RunFor counts as one tick in the checks below.
    dlg->SetMTimer(10);
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    struct Case {
        int speed;
        int ticks;
    };
    // Speed 0 waits 5 ticks per frame and each step up waits one fewer, down to 1; both 7 and -1
    // give 1.
    for (const Case& c : {Case{0, 5}, Case{1, 4}, Case{2, 3}, Case{3, 2}, Case{7, 1}, Case{-1, 1}}) {
        view->SetLightSpeed(c.speed);
        EXPECT_EQ(view->GetTicksPerFrame(), c.ticks) << c.speed;
        // SetLightModeData restarts at frame 0, which is why each case can expect index 0 even
        // though the previous case ended on 1.
        view->SetLightModeData(frames, 9);
        EXPECT_EQ(view->GetFrameCount(), 3);
        // For example, at speed 0, 40 ms is four ticks and the frame stays 0; the fifth tick moves
        // it to 1.
        ui.RunFor(10 * (c.ticks - 1));
        EXPECT_EQ(view->GetFrameIndex(), 0) << c.speed;
        ui.RunFor(10);
        EXPECT_EQ(view->GetFrameIndex(), 1) << c.speed;
    }
    // The last frame is followed by the first.
    view->SetLightSpeed(7);
    // Starting from frame 1, two one-tick frames step to 2 and then wrap to 0.
    ui.RunFor(20);
    EXPECT_EQ(view->GetFrameIndex(), 0);
}

TEST_F(KeyboardCtrlTest, PreviewNeedsAFullFrameOfData) {
    const std::uint8_t bytes[2] = {1, 2};
    dlg->SetMTimer(10);
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    view->SetLightSpeed(7);
    // Two bytes are fewer than one byte per key for three keys, so no frame exists.
    view->SetLightModeData(bytes, 2);
    EXPECT_EQ(view->GetFrameCount(), 0);
    ui.RunFor(100);
    EXPECT_EQ(view->GetFrameIndex(), 0);
    EXPECT_FALSE(view->IsRunning());
    EXPECT_FALSE(dlg->GetPaintManager().IsTicking());  // nothing to show: the view asks for no tick
    // A negative length also gives no frames.
    view->SetLightModeData(bytes, -5);
    EXPECT_EQ(view->GetFrameCount(), 0);
    // A view without keys has no frames, whatever the data.
    view->ClearItem();
    view->SetLightModeData(bytes, 2);
    EXPECT_EQ(view->GetFrameCount(), 0);
}

TEST_F(KeyboardCtrlTest, EachViewModeDrawsItsOwnLook) {
    const CPoint a_edge(kACentre.x - 21, kACentre.y);  // on A's outline: the first column of its rectangle
    const CPoint a_corner(42, 32);                      // inside A, outside its rounded shape
    const CPoint picture(200, 50);

    // Plain: blue key buttons on the window background, no picture.
    ExpectRgb(ui.PixelAt(*dlg, a_corner), 0x007ACC, "plain key");
    // 0x090D13 is the window background, seen wherever no picture is drawn.
    ExpectRgb(ui.PixelAt(*dlg, picture), 0x090D13, "no picture in plain mode");

    // Selection: the picture, and an orange outline round checked keys only.
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeSelect);
    view->SetKeyCheck(kA, 1);
    ExpectRgb(ui.PixelAt(*dlg, picture), 0x202020, "picture");
    ExpectRgb(ui.PixelAt(*dlg, a_edge), 0xFF7D00, "mark", 10);
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0x202020, "inside the mark");
    ExpectRgb(ui.PixelAt(*dlg, {kBCentre.x - 21, kBCentre.y}), 0x202020, "unmarked key");

    // Preview: yellow keys at the brightness of the current frame.
    const std::uint8_t frame[3] = {0, 255, 128};
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    view->SetLightModeData(frame, 3);
    // Brightness 0 leaves the picture colour showing; 255 gives full yellow.
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0x202020, "dark key");
    ExpectRgb(ui.PixelAt(*dlg, kBCentre), 0xFFFF00, "bright key");
    // The expected value matches yellow over the 0x202020 picture at 128/255 opacity. Red and
    // green come to 0x20 + (0xFF - 0x20) * 128 / 255, about 0x90, and blue to 0x20 * 127 / 255,
    // about 0x10.
    ExpectRgb(ui.PixelAt(*dlg, kCCentre), 0x8F8F10, "half key", 3);

    // Live colours: every key in its own colour, opaque, with rounded corners.
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLiveColors);
    view->SetKeyColor(kA, kGreen);
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0x00FF00, "green key");
    // B still has its default colour, which is drawn as 0xFFE100.
    ExpectRgb(ui.PixelAt(*dlg, kBCentre), 0xFFE100, "amber key");
    ExpectRgb(ui.PixelAt(*dlg, a_corner), 0x202020, "rounded corner");

    // Without a picture the coloured modes show nothing.
    view->SetKeyboardImage("keyboard/missing.png");
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0x090D13, "no picture");
    // The key is still hit without a picture: index 0 and code kA are reported.
    ui.Click(*dlg, kACentre);
    EXPECT_EQ(Sent().back(), (Notification{kViewId, QN_CLICKED, 0, LPARAM(kA)}));
}

TEST_F(KeyboardCtrlTest, TipShowsTheHoveredKeysTexts) {
    view->SetTitle("Pick a key");
    // The hovered key has no tip texts of its own. The view title becomes the tip's first text,
    // and the key's description serves as both the title and the second text.
    view->EnableKBTips(1);
    ui.MoveTo(*dlg, kACentre);
    CKeyboardTips* tips = view->GetTipsWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_EQ(tips->GetTitle(), "A desc");
    EXPECT_EQ(tips->GetText(), "Pick a key");
    EXPECT_EQ(tips->GetText2(), "A desc");
    // The anchor is A's centre x and the top edge of its window rectangle (picture y 10 + 20), in
    // screen coordinates.
    const CPoint anchor = WindowSystem::Instance().ClientToScreen(dlg->GetSafeHwnd(), {61, 30});
    EXPECT_EQ(tips->GetAnchor(), anchor);
    CRect placed;
    tips->GetWindowRect(placed);
    // The tip is 190 x 100, centred on the anchor horizontally and ending at it vertically, so it
    // sits above the key.
    EXPECT_EQ(placed, CRect(CPoint(anchor.x - 95, anchor.y - 100), CSize(190, 100)));

    // Once tip texts are set they take the places of the view title and the description; the title
    // stays the description.
    view->SetTipKey(kB, "Fn layer", "Volume");
    ui.MoveTo(*dlg, kBCentre);
    EXPECT_EQ(tips->GetTitle(), "B desc");
    EXPECT_EQ(tips->GetText(), "Fn layer");
    EXPECT_EQ(tips->GetText2(), "Volume");
    // Leaving every key hides the tip and clears the hover index.
    ui.MoveTo(*dlg, kEmptySpot);
    EXPECT_FALSE(tips->IsShown());
    EXPECT_EQ(view->GetHoverItem(), -1);
}

TEST_F(KeyboardCtrlTest, TipWindowIgnoresRepeatsAndEmptyTitles) {
    CKeyboardTips tips;
    // A non-zero result is taken as success.
    ASSERT_NE(tips.CreateTips(dlg->GetSafeHwnd(), "Arial"), 0u);
    EXPECT_EQ(tips.GetBackMode(), BACK_MODE_STRETCH);
    EXPECT_EQ(tips.GetCornerSize(), 18);
    tips.SetAirBladderMsg("Esc", "a", "b", {300, 300});
    CRect first;
    tips.GetWindowRect(first);
    // This is the same placement as above: x 300 - 95 = 205, y 300 - 100 = 200, size 190 x 100.
    EXPECT_EQ(first, CRect(205, 200, 395, 300));
    // Moved away by hand: identical values do not place it again, nor does an empty title.
    tips.SetWindowPos(0, 0, 0, 190, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    tips.SetAirBladderMsg("Esc", "a", "b", {300, 300});
    tips.SetAirBladderMsg("", "a", "b", {500, 500});
    CRect now;
    tips.GetWindowRect(now);
    EXPECT_EQ(now.TopLeft(), CPoint(0, 0));
    // The empty title still updates the anchor, even though the window is not moved.
    EXPECT_EQ(tips.GetAnchor(), CPoint(500, 500));
    // Timer 10 hides it.
    tips.ShowTips(1);
    tips.SetTimer(CKeyboardTips::kHideTimerId, 50);
    ui.RunFor(60);
    EXPECT_FALSE(tips.IsShown());
}

TEST_F(KeyboardCtrlTest, ChangesFromAnotherThreadAreDrawnByTheWindowsThread) {
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLiveColors);
    // Before any change, A shows its default colour.
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0xFFE100, "before");
    std::thread worker([&] {
        view->SetKeyColor(kA, kBlue);
        // ResetAllItemsColor overrides the blue set just before, so A ends up red.
        view->ResetAllItemsColor(kRed);
        view->SetKeyColor(kC, kGreen);
    });
    worker.join();
    // After the join, Pump gives the window's thread its turn to process the changes before pixels
    // are read.
    ui.Pump();
    ExpectRgb(ui.PixelAt(*dlg, kACentre), 0xFF0000, "A");
    ExpectRgb(ui.PixelAt(*dlg, kCCentre), 0x00FF00, "C");
}

TEST(KeyboardCtrlProduct, LoadsTheFullSizeLayoutAndHitsItsKeys) {
    HeadlessUi ui;
    KeyboardCtrl* view = nullptr;
    // The view starts with an empty rect; after loading it is 1100 x 380.
    auto& dlg = ui.OpenDialog({0, 0, 1280, 500}, [&](RecordingDialog& d, CRect) {
        view = static_cast<KeyboardCtrl*>(d.CreateControl("KeyboardCtrl", kViewId, {}, nullptr));
    });
    ASSERT_EQ(testing::LoadProductKeyboard(*view, TASTREL_PROGRAM_DIR, "tastrel_k0", ui.SkinFolder()), 108);
    EXPECT_EQ(view->GetRect(), CRect(120, 70, 1220, 450));
    // The picture starts at the view's top-left corner.
    EXPECT_EQ(view->GetPictureOffset(), CPoint(0, 0));
    const std::vector<KEY_INFO> keys = view->GetKeyItems();
    const KEY_INFO& esc = keys[0];
    EXPECT_EQ(esc.code, 0x1Bu);
    EXPECT_EQ(esc.rect, CRect(23, 32, 65, 74));
    EXPECT_NE(keys[16].icon, nullptr);  // the mute key shows its icon
    // Esc's picture rectangle (23, 32, 65, 74) has centre (44, 53); adding the view's top-left
    // corner (120, 70) gives the window point.
    const CPoint esc_centre(120 + 44, 70 + 53);
    ui.Click(dlg, esc_centre);
    // The click reports index 0 and Esc's code 0x1B.
    EXPECT_EQ(dlg.Notifications().back(), (Notification{kViewId, QN_CLICKED, 0, 0x1B}));
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLiveColors);
    view->SetKeyColor(0x1B, kBlue);
    ExpectRgb(ui.PixelAt(dlg, esc_centre), 0x0000FF, "Esc");
}

}  // namespace
}  // namespace quorvi
