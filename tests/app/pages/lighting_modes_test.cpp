// The lighting page's light modes and their parameters against the emulated keyboards: the rows a first
// start makes, the modes a connection offers, both report families, and the colour controls.

#include "tests/app/pages/lighting_page_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/lighting/light_flags.h"
#include "app/window/wait_dlg.h"
#include "quorviui/colour/ccolor_button.h"
#include "quorviui/colour/circle_palette.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using namespace lighting;
using Bytes = std::vector<std::uint8_t>;

class LightModesTest : public LightingPageTest {
protected:
    // Moves a slider's thumb to the value `value` of 0 .. max with a press, a drag and the release.
    void DragSliderTo(quorvi::UINT id, int value) {
        auto* slider = FindAs<quorvi::MSlider>(id);
        const quorvi::CRect track = slider->GetTrackRect();
        const quorvi::CPoint from = CentreOf(id);
        const int span = slider->GetMaxProgress() - slider->GetMinProgress();
        const quorvi::CPoint to{track.left + (track.Width() * (value - slider->GetMinProgress()) + span / 2) / span, from.y};
        const quorvi::CPoint thumb = slider->GetThumbRect().CenterPoint();
        ui.MoveTo(*window, thumb);
        ui.Press(*window, thumb);
        ui.MoveTo(*window, to);
        ui.Release(*window, to);
    }
    // The first bytes of each light report: the output family's reports are 65 bytes long.
    std::vector<Bytes> LightReportHeads(std::size_t length) {
        std::vector<Bytes> heads;
        for (const Bytes& report : LightReports()) heads.emplace_back(report.begin(), report.begin() + std::min(length, report.size()));
        return heads;
    }
    quorvi::ColorRef StoredColour(int mode) { return quorvi::ColorRef(std::uint32_t(Row(mode).color_value)); }
};

TEST_F(LightModesTest, AFirstStartMakesARowPerModeWithTheLayoutsDefaultsAndTheDefaultModeActive) {
    OpenLighting();
    const std::shared_ptr<const LayoutState> layout = window->State().Layout();
    const std::vector<LightRecord> rows = database.GetLights(kSharedLightingProfile);
    ASSERT_EQ(rows.size(), layout->light_modes.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LightModeTemplate& mode = layout->light_modes[i];
        const LightRecord& row = rows[i];
        SCOPED_TRACE("mode " + std::to_string(mode.mode));
        EXPECT_EQ(row.mode, mode.mode);
        EXPECT_EQ(row.name, mode.name);
        EXPECT_EQ(row.config_func, mode.attribute);
        EXPECT_EQ(row.brightness, layout->default_brightness);
        EXPECT_EQ(row.speed, layout->default_speed);
        EXPECT_EQ(row.colorful, 1);
        EXPECT_EQ(row.color_value, 0x0000FF);
        EXPECT_EQ(row.status, row.mode == layout->default_mode ? 1 : 0);
    }
    EXPECT_EQ(ModeList().GetCurData(), layout->default_mode);
    EXPECT_EQ(Keyboard().light.mode, layout->default_mode) << "the page sends the mode it shows";
    EXPECT_EQ(ModeList().GetItemText(0), Text(std::stoi(rows.front().name)));
}

TEST_F(LightModesTest, ATypeAKeyboardGetsTheModeSelectThenItsParameters) {
    OpenLighting(kK0);
    emulator->ClearTrace();
    ChooseMode(kK0Breathing);
    ASSERT_EQ(LightReportHeads(4), (std::vector<Bytes>{Bytes{0x00, 0x88, 0x00, kK0Breathing}}))
        << "choosing a mode selects it on the keyboard";

    DragSliderTo(kBrightnessId, 2);
    SettleJobs();
    const std::vector<Bytes> reports = LightReportHeads(8);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1][1], 0x89) << "a change of the chosen mode sends its parameters";
    EXPECT_EQ(reports[1][7], 2) << "brightness";
    EXPECT_EQ(Row(kK0Breathing).brightness, 2);
    EXPECT_EQ(Keyboard(kK0).light.mode, kK0Breathing);
    EXPECT_EQ(Keyboard(kK0).light.brightness, 2);
}

TEST_F(LightModesTest, ATypeBKeyboardByCableGetsOneFeatureReportWithZeroBasedValues) {
    OpenLighting();
    ChooseMode(kK1Wave);
    DragSliderTo(kBrightnessId, 1);
    DragSliderTo(kSpeedId, 3);
    emulator->ClearTrace();
    ClickOn(kPresetsAFirstId + 4);
    SettleJobs();
    const LightRecord row = Row(kK1Wave);
    EXPECT_EQ(row.colorindex, 4);
    // Mode 3 exchanges colour indices 4 and 5; speed and brightness go one lower.
    EXPECT_EQ(LightReports(), (std::vector<Bytes>{Bytes{0x07, 0xF7, 0x02, 0x05, std::uint8_t(row.direction), 0x02,
                                                         0x00, 0x00}}));
}

TEST_F(LightModesTest, DirectionButtonsStoreTheValuesOfTheKeyboardsFamily) {
    struct Case {
        int unit;
        int mode;
        int left;
        int right;
    };
    // The older keyboard's wave mode has no direction buttons; its mode 3 has.
    for (const Case& c : {Case{kK1, kK1Wave, 1, 2}, Case{kK0, 3, 0, 1}}) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        OpenLighting(c.unit);
        ChooseMode(c.mode);
        ClickOn(kDirectionRightId);
        EXPECT_EQ(Row(c.mode).direction, c.right);
        ClickOn(kDirectionLeftId);
        EXPECT_EQ(Row(c.mode).direction, c.left);
        EXPECT_TRUE(FindAs<quorvi::CRadioButton>(kDirectionLeftId)->GetCheck());
        window.reset();
        ui.Pump();
        ASSERT_TRUE(emulator->Unplug(c.unit, kModeCable));
    }
}

TEST_F(LightModesTest, AreaChoicesEachKeepTheirOwnNibbleAreaOneIncluded) {
    OpenLighting();
    ChooseMode(kK1Areas);
    // Area k's swatch i has id 158 + 8 (k - 1) + i; each area takes another colour.
    for (int area = 1; area <= 6; ++area) ClickOn(kAreaFirstSwatchId + kAreaStride * (area - 1) + quorvi::UINT(area));
    const LightRecord row = Row(kK1Areas);
    EXPECT_EQ(row.reserved & 0x0F, 1) << "area 1";
    EXPECT_EQ(row.direction, 2 | 3 << 4) << "areas 2 and 3";
    EXPECT_EQ(row.colorindex, 4 | 5 << 4) << "areas 4 and 5";
    EXPECT_EQ(row.speed >> 4, 6) << "area 6";

    // Shown again, each group checks its own choice.
    ChooseMode(kK1Wave);
    ChooseMode(kK1Areas);
    for (int area = 1; area <= 6; ++area) {
        const quorvi::UINT first = kAreaFirstSwatchId + kAreaStride * (area - 1);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(FindAs<quorvi::CColorButton>(first + quorvi::UINT(i))->GetCheck() != 0, i == area)
                << "area " << area << " swatch " << i;
        }
    }
}

TEST_F(LightModesTest, OverTheAirThePlainMusicModeIsNotListedAndAnActiveOneFallsBackToTheDefault) {
    OpenLighting();
    ChooseMode(kK1PlainMusic);
    ASSERT_EQ(database.GetActiveLightMode(kSharedLightingProfile), kK1PlainMusic);
    Plug(kK1, kModeReceiver);
    ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    ASSERT_TRUE(WaitFor([&] { return window->Presence().decision.connection_mode == kModeReceiver; }));
    SettleJobs();

    const std::vector<int> listed = ListedModes();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), kK1PlainMusic), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), kK1MusicWithPresets), 1)
        << "a mode that combines music with other bits is listed";
    const int fallback = window->State().Layout()->default_mode;
    EXPECT_EQ(database.GetActiveLightMode(kSharedLightingProfile), fallback);
    EXPECT_EQ(ModeList().GetCurData(), fallback);
    EXPECT_EQ(Keyboard().light.mode, fallback) << "the fallback is sent over the air";
}

TEST_F(LightModesTest, ATypedColourByteIsHeldTo255AndTextThatIsNoNumberChangesNothing) {
    OpenLighting();
    ChooseMode(kK1SingleColour);
    auto* red = FindAs<quorvi::MEdit>(kRedEditId);
    ClickOn(kFixedColoursFirstId + 2);  // green
    SettleJobs();
    TypeInto(kRedEditId, "300");
    SettleJobs();
    EXPECT_EQ(red->GetEditText(), "255");
    EXPECT_EQ(StoredColour(kK1SingleColour), quorvi::ColorRef::FromRgb(255, 255, 0));
    EXPECT_EQ(FindAs<quorvi::MSlider>(kRedSliderId)->GetProgress(), 255);
    EXPECT_EQ(Keyboard().light.colour, (Rgb{255, 255, 0}));

    // Emptied, the field changes nothing, and shows the byte again once it is left.
    PressKey(quorvi::VK_BACK);
    EXPECT_EQ(red->GetEditText(), "");
    EXPECT_EQ(StoredColour(kK1SingleColour), quorvi::ColorRef::FromRgb(255, 255, 0));
    ClickOn(kCurrentColourId);
    EXPECT_EQ(red->GetEditText(), "255");
}

TEST_F(LightModesTest, ATypedColourShowsOnTheWheelAndMarksItsFixedColour) {
    OpenLighting();
    ChooseMode(kK1SingleColour);
    ClickOn(kFixedColoursFirstId + 2);  // green
    SettleJobs();
    const auto checked_swatch = [&] {
        for (int i = 0; i < 9; ++i) {
            if (FindAs<quorvi::CColorButton>(kFixedColoursFirstId + quorvi::UINT(i))->GetCheck()) return i;
        }
        return -1;
    };
    const auto wheel_under_thumb = [&] {
        return ui.PixelAt(*window, FindAs<quorvi::CirclePalette>(kWheelId)->GetThumbRect().CenterPoint());
    };
    EXPECT_GT(wheel_under_thumb().G(), 200);

    TypeInto(kRedEditId + 1, "0");  // black: the first swatch
    SettleJobs();
    EXPECT_EQ(checked_swatch(), 0);
    TypeInto(kRedEditId + 2, "128");  // a darker blue than the blue swatch: none
    SettleJobs();
    EXPECT_EQ(Keyboard().light.colour, (Rgb{0, 0, 128}));
    EXPECT_EQ(checked_swatch(), -1);
    const quorvi::Argb blue = wheel_under_thumb();
    EXPECT_GT(blue.B(), 200) << "the wheel points at the colour's hue, at its brightest";
    EXPECT_LT(std::max(blue.R(), blue.G()), 80);
}

TEST_F(LightModesTest, ColourfulOffByTheUserIsRedAndAColourPickedMeanwhileSwitchesItOffAndStays) {
    OpenLighting();
    ChooseMode(kK1SingleColour);
    auto* colourful = FindAs<quorvi::CCheckButton>(kColourfulId);
    ASSERT_TRUE(colourful->IsVisible());
    ASSERT_TRUE(colourful->GetCheck()) << "a new row is colourful";

    ClickOn(kFixedColoursFirstId + 2);  // green while colourful
    SettleJobs();
    EXPECT_FALSE(colourful->GetCheck());
    EXPECT_EQ(Row(kK1SingleColour).colorful, 0);
    EXPECT_EQ(StoredColour(kK1SingleColour), quorvi::ColorRef(0x00FF00));

    ClickOn(kColourfulId);
    SettleJobs();
    EXPECT_EQ(Row(kK1SingleColour).colorful, 1);
    ClickOn(kColourfulId);
    SettleJobs();
    EXPECT_EQ(Row(kK1SingleColour).colorful, 0);
    EXPECT_EQ(StoredColour(kK1SingleColour), quorvi::ColorRef(0x0000FF)) << "unchecked by the user: red";
    EXPECT_EQ(FindAs<quorvi::CColorButton>(kCurrentColourId)->GetColor(), quorvi::ColorRef(0x0000FF));
    EXPECT_EQ(FindAs<quorvi::MEdit>(kRedEditId)->GetEditText(), "255");
    EXPECT_EQ(Keyboard().light.colour, (Rgb{255, 0, 0}));
}

TEST_F(LightModesTest, AColourDragWhileTheProfileWaitsToBeSentEndsWithItsLastColourOnTheKeyboard) {
    OpenLighting();
    ChooseMode(kK1SingleColour);
    ClickOn(kFixedColoursFirstId);  // black: the drag below makes the red byte the whole colour
    SettleJobs();
    emulator->ClearTrace();
    std::atomic<bool> dragged{false};
    std::thread worker_busy = HoldWorkerUntil([&] { return dragged.load(); });
    window->QueueJob(kJobSendProfile);
    auto* red = FindAs<quorvi::MSlider>(kRedSliderId);
    const quorvi::CRect track = red->GetTrackRect();
    ui.MoveTo(*window, red->GetThumbRect().CenterPoint());
    ui.Press(*window, red->GetThumbRect().CenterPoint());
    for (int step = 1; step <= 50; ++step) ui.MoveTo(*window, {track.left + track.Width() * step / 50, track.CenterPoint().y});
    ui.Release(*window, {track.right, track.CenterPoint().y});
    EXPECT_EQ(red->GetProgress(), 255);
    EXPECT_EQ(window->PendingJobs(), (std::deque<int>{kJobSendProfile, kJobSendLighting}))
        << "the drag's changes wait as one light update behind the profile";
    dragged = true;
    worker_busy.join();
    SettleJobs();
    EXPECT_EQ(Keyboard().light.colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(Row(kK1SingleColour).color_value, 0x0000FF);
}

TEST_F(LightModesTest, AModeChosenWhileAColourUpdateWaitsKeepsItsWaitUntilItsOwnUpdateIsDone) {
    OpenLighting();
    ChooseMode(kK1SingleColour);
    // The worker is held until the chosen mode's update is queued behind the colour's.
    std::thread worker_busy = HoldWorkerUntil([&] {
        const std::deque<int> jobs = window->PendingJobs();
        return std::count(jobs.begin(), jobs.end(), kJobSendLighting) >= 2;
    });
    ClickOn(kFixedColoursFirstId + 3);  // its update waits, with no wait dialog
    ModalWatchdog watchdog(WaitDlg::kTitle);
    const quorvi::CRect row = ModeList().GetItemRect(ModeList().FindItemData(kK1Wave));
    ui.Click(*window, {row.left + 40, row.CenterPoint().y});
    // The wait ended with the chosen mode's own update, not with the colour's before it.
    EXPECT_EQ(Keyboard().light.mode, kK1Wave);
    worker_busy.join();
    EXPECT_FALSE(watchdog.Fired());
    SettleJobs();
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowEnabled(); }));
}

// Ctrl+1 pulls the emulated cable from the wait dialog too, in the middle of the job it waits for; the
// job finds no keyboard and the wait ends.
TEST_F(LightModesTest, TheEmulatedCableCanBePulledWhileTheWaitDialogIsUp) {
    OpenLighting();
    // Held no longer than the watchdog waits, so a cable never pulled fails the test instead of hanging it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    std::thread worker_busy = HoldWorkerUntil(
        [&] { return !emulator->IsPlugged(kK1, kModeCable) || std::chrono::steady_clock::now() > give_up; });
    WhenWindowShows(WaitDlg::kTitle, [](quorvi::HWND wait) {
        quorvi::input::Key(wait, '1', true, {.control = true});
        quorvi::input::Key(wait, '1', false, {.control = true});
        // Ctrl let go as well: the window system keeps what the last key said of it for the tests after.
        quorvi::input::Key(wait, quorvi::VK_CONTROL, false, {});
    });
    ModalWatchdog watchdog(WaitDlg::kTitle);
    const quorvi::CRect row = ModeList().GetItemRect(ModeList().FindItemData(kK1Wave));
    ui.Click(*window, {row.left + 40, row.CenterPoint().y});
    worker_busy.join();
    EXPECT_FALSE(watchdog.Fired()) << "the wait ended by itself";
    EXPECT_FALSE(emulator->IsPlugged(kK1, kModeCable));
    SettleJobs();
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowEnabled(); }));
}

TEST_F(LightModesTest, ChangingModesQuicklyLeavesTheWindowEnabledWithTheLastModeOnTheKeyboard) {
    OpenLighting(kK0);
    const int modes[] = {kK0Static, kK0Breathing, 3, kK0Static, 5, kK0Breathing, 4, kK0Static};
    for (int mode : modes) {
        const int row = ModeList().FindItemData(mode);
        ModeList().EnsureVisible(row);
        const quorvi::CRect rect = ModeList().GetItemRect(row);
        ui.Click(*window, {rect.left + 40, rect.CenterPoint().y});
        // A colour change whose update ends without a wait dialog, between the choices.
        ClickOn(kFixedColoursFirstId + 1);
    }
    SettleJobs();
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowEnabled(); }));
    EXPECT_EQ(FindWindowTitled(WaitDlg::kTitle), quorvi::HWND(0));
    // A click that lands while a wait dialog holds the window is not taken; whichever choice was taken last
    // is the one both stored and on the keyboard.
    EXPECT_EQ(Keyboard(kK0).light.mode, database.GetActiveLightMode(kSharedLightingProfile));
    const quorvi::CRect last = ModeList().GetItemRect(ModeList().FindItemData(kK0Breathing));
    ui.Click(*window, {last.left + 40, last.CenterPoint().y});
    SettleJobs();
    EXPECT_EQ(Keyboard(kK0).light.mode, kK0Breathing);
    EXPECT_EQ(database.GetActiveLightMode(kSharedLightingProfile), kK0Breathing);
}

TEST_F(LightModesTest, OnlyAClickOnTheListChoosesAMode) {
    OpenLighting();
    emulator->ClearTrace();
    const int row = ModeList().FindItemData(kK1SingleColour);
    const quorvi::CRect rect = ModeList().GetItemRect(row);
    ui.Click(*window, {rect.left + 40, rect.CenterPoint().y}, quorvi::MouseButton::Right);
    ui.Press(*window, {rect.left + 40, rect.CenterPoint().y});
    ui.Release(*window, {rect.left + 40, rect.bottom + 40});
    SettleJobs();
    EXPECT_NE(database.GetActiveLightMode(kSharedLightingProfile), kK1SingleColour);
    EXPECT_TRUE(LightReports().empty());
}

TEST_F(LightModesTest, ModeNamesFollowTheLanguage) {
    OpenLighting();
    const int row = ModeList().FindItemData(kK1Wave);
    SwitchLanguage(1046);
    EXPECT_EQ(ModeList().GetItemText(row), CurrentLanguageText(std::stoi(Row(kK1Wave).name)));
    EXPECT_NE(ModeList().GetItemText(row), Text(std::stoi(Row(kK1Wave).name)));
}

}  // namespace
}  // namespace tastrel::testing
