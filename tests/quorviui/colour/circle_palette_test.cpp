/*
 * Drives a CirclePalette colour wheel through a headless dialog. Clicks, presses, moves and
 * releases go in through HeadlessUi, and each test reads back the colour reports the dialog
 * recorded for id 7, together with the wheel's thumb rectangle, selected colour and state. Open
 * must run first in each test because it writes the wheel image, builds the dialog and sets wheel.
 * Tests that check picks clear the recorded notifications before each action, so only that
 * action's reports are counted.
 */
#include <gtest/gtest.h>

#include "quorviui/colour/circle_palette.h"
#include "quorviui/core/notifications.h"
#include "tests/quorviui/colour/colour_notes.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

// Notification id of the wheel; PickedColours keeps only the dialog's colour reports from this id.
constexpr UINT kId = 7;
// The two colours the skin image is written with; a pick reports the chosen one's value as lparam.
constexpr ColorRef kLeft = ColorRef::FromRgb(255, 0, 0);
constexpr ColorRef kRight = ColorRef::FromRgb(0, 0, 255);

class CirclePaletteTest : public ::testing::Test {
protected:
    // A 200 x 200 wheel at (20, 20): red on its left half, blue on its right; centre (120, 120).
    RecordingDialog& Open() {
        ui.WriteSkin("wheel.png", 100, 200, {Argb::FromColorRef(kLeft), Argb::FromColorRef(kRight)});
        return ui.OpenDialog({0, 0, 260, 260}, [this](RecordingDialog& d, CRect) {
            wheel = Create<CirclePalette>(d, "CirclePalette", kId, {20, 20, 220, 220});
            ASSERT_NE(wheel, nullptr);
            // SetImage returns 1 once the image is taken; the last test shows a 0 for a wheel with
            // no window.
            EXPECT_EQ(wheel->SetImage("wheel.png", 1), 1);
        });
    }
    static std::vector<LPARAM> PickedColours(const RecordingDialog& dlg) { return testing::ReportedColours(dlg, kId); }

    HeadlessUi ui;
    CirclePalette* wheel = nullptr;
};

TEST_F(CirclePaletteTest, PicksTheColourOnScreenWithin65PixelsOfTheCentre) {
    auto& dlg = Open();
    // Distances are measured from the centre (120, 120). A press 66 pixels away picks nothing. A
    // press 65 away picks. The diagonal (46, 46) gives sqrt(4232), about 65.05, which the wheel
    // truncates to 65, so it still picks.
    const struct {
        CPoint at;
        bool picks;
        ColorRef colour;
    } presses[] = {
        {{120 - 66, 120}, false, {}},
        {{120, 120 + 66}, false, {}},
        {{120 - 65, 120}, true, kLeft},
        {{120 + 65, 120}, true, kRight},
        {{120 + 46, 120 + 46}, true, kRight},  // 65.05 from the centre, truncated to 65
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.at.x);
        dlg.ClearNotifications();
        // Read before the click so that a refused press can be shown to leave the thumb where it
        // was.
        const CRect thumb = wheel->GetThumbRect();
        ui.Click(dlg, press.at);
        if (!press.picks) {
            EXPECT_TRUE(PickedColours(dlg).empty());
            EXPECT_EQ(wheel->GetThumbRect(), thumb);
            continue;
        }
        EXPECT_EQ(PickedColours(dlg), (std::vector<LPARAM>{LPARAM(press.colour.value)}));
        EXPECT_EQ(wheel->GetSelectColor(), press.colour);
        // A picked point becomes the centre of a 10 x 10 thumb, reaching 5 pixels each way.
        EXPECT_EQ(wheel->GetThumbRect(), CRect(press.at.x - 5, press.at.y - 5, press.at.x + 5, press.at.y + 5));
    }
}

TEST_F(CirclePaletteTest, PointingAtAColourChosenElsewherePutsTheThumbOnItsHueWithoutPicking) {
    auto& dlg = Open();
    // The blue half starts at the centre.
    const auto on_the_right = [&] { return wheel->GetThumbRect().CenterPoint().x >= 120; };
    const struct {
        ColorRef colour;
        bool right;
    } colours[] = {
        {kRight, true},
        {ColorRef::FromRgb(0, 0, 90), true},  // darker, the same hue
        {ColorRef::FromRgb(200, 0, 0), false},
        {ColorRef::FromRgb(0, 0, 200), true},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.colour.value);
        // PointAt sets the selected colour and moves the thumb within kPickRadius of the centre,
        // but sends no report. The hue alone chooses the half, so (0, 0, 90) lands on the blue
        // side just as (0, 0, 255) does.
        wheel->PointAt(c.colour);
        EXPECT_EQ(on_the_right(), c.right);
        EXPECT_LE(wheel->GetDistance(wheel->GetThumbRect().CenterPoint()), CirclePalette::kPickRadius);
        EXPECT_EQ(wheel->GetSelectColor(), c.colour);
    }
    EXPECT_TRUE(PickedColours(dlg).empty()) << "nothing is reported as picked";
    // Moved, the wheel keeps showing the colour: red, whose half now ends at 130, away from where a
    // moved wheel puts its thumb otherwise.
    wheel->PointAt(ColorRef::FromRgb(120, 0, 0));
    wheel->SetRect({30, 20, 230, 220});
    EXPECT_LT(wheel->GetThumbRect().CenterPoint().x, 130);
    // Restored so the click below is measured against the original centre (120, 120).
    wheel->SetRect({20, 20, 220, 220});

    // A colour just picked on the wheel stays where it was picked.
    const CPoint picked(120 - 30, 120 + 20);
    ui.Click(dlg, picked);
    // kLeft is the colour just picked at (90, 140) on the red half, so PointAt leaves the thumb on
    // that exact point instead of placing it by hue.
    wheel->PointAt(kLeft);
    EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), picked);
}

TEST_F(CirclePaletteTest, DragMovesOfUpToFivePixelsAreIgnored) {
    auto& dlg = Open();
    const CPoint start(120 - 40, 120);
    // This click puts the thumb at start, so the press below lands on the thumb and begins a drag.
    ui.Click(dlg, start);
    dlg.ClearNotifications();
    // A press on the thumb starts a drag; pressing where the thumb already is picks nothing new.
    ui.Press(dlg, start);
    EXPECT_EQ(wheel->GetState(), CirclePalette::kStateDragging);
    // Each move stays within 5 pixels of start on both axes, so none of them counts. The limit is
    // per axis: (+5, +5) is about 7.07 away in a straight line and is still ignored.
    for (CPoint to : {CPoint(start.x + 5, start.y + 5), CPoint(start.x - 5, start.y), CPoint(start.x, start.y - 5)}) ui.MoveTo(dlg, to);
    EXPECT_TRUE(PickedColours(dlg).empty());
    // A 6-pixel step on x is the first move that counts. It picks once and puts the thumb's centre
    // on the new point.
    ui.MoveTo(dlg, {start.x + 6, start.y});
    EXPECT_EQ(PickedColours(dlg).size(), 1u);
    EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), CPoint(start.x + 6, start.y));
    ui.Release(dlg, {start.x + 6, start.y});
    // The cursor is still on the thumb at release, so the state falls back to over-thumb and not
    // to normal.
    EXPECT_EQ(wheel->GetState(), CirclePalette::kStateOverThumb);
}

TEST_F(CirclePaletteTest, DistanceAndResizePlaceTheThumb) {
    Open();
    EXPECT_EQ(wheel->GetDistance({120, 120}), 0);
    // (123, 124) is 3 across and 4 down from the centre, so the distance is 5.
    EXPECT_EQ(wheel->GetDistance({123, 124}), 5);
    // The new 150 x 150 rect has its centre at (85, 85). The expected thumb (110, 40, 120, 50) is
    // centred on (115, 45), which is 50 from that centre (30 across and 40 up).
    wheel->SetRect(CRect(10, 10, 160, 160));
    EXPECT_EQ(wheel->GetThumbRect(), CRect(110, 40, 120, 50));
}

TEST_F(CirclePaletteTest, WithoutAWindowTheImageIsRefused) {
    // Built with a null parent, so the wheel has no window and SetImage returns 0.
    CirclePalette loose(nullptr, 1, {0, 0, 100, 100});
    EXPECT_EQ(loose.SetImage("wheel.png", 1), 0);
}

}  // namespace
}  // namespace quorvi
