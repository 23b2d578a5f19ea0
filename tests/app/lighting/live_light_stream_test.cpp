// The live lighting step against the emulated keyboard: the grid maps, what the keyboard view shows,
// which frames are sent, and the reports of a frame.

#include "app/lighting/light_flags.h"
#include "app/lighting/live_light_stream.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/visualizer.h"
#include "emulator/emulated_models.h"
#include "tests/app/lighting/emulated_keyboard.h"
#include "tests/app/lighting/fake_screen.h"
#include "tests/app/lighting/scripted_loopback_source.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

#include <map>

namespace tastrel {
namespace {

using quorvi::ColorRef;
using testing::EmulatedKeyboard;
using testing::FakeScreen;
using testing::ScriptedLoopbackSource;

// Keeps the last colour set for each key code and counts repaints.
class FakeKeyView final : public LiveKeyView {
public:
    void SetKeyColor(int key_code, ColorRef colour) override { colours[key_code] = colour; }
    void Repaint() override { ++repaints; }

    std::map<int, ColorRef> colours;
    int repaints = 0;
};

// A light index of −1 leaves the key out of light_index_by_code.
void PlaceKey(LayoutState& layout, int row, int column, int code, int light_index) {
    layout.key_matrix[row * kKeyMatrixColumns + column] = static_cast<std::uint8_t>(code);
    if (light_index >= 0) layout.light_index_by_code[code] = light_index;
}

// Two rows of three cells: one empty cell and one key without a place in the colour table.
LayoutState SmallLayout() {
    // Cell (0, 2) stays empty. The light indices 0, 5, 109 and 20 are the places checked in the
    // streamed colours below.
    LayoutState layout;
    layout.row_count = 2;
    layout.col_count = 3;
    PlaceKey(layout, 0, 0, 0x41, 0);
    PlaceKey(layout, 0, 1, 0x42, 5);
    PlaceKey(layout, 1, 0, 0x43, 109);
    PlaceKey(layout, 1, 1, 0x44, -1);
    PlaceKey(layout, 1, 2, 0x45, 20);
    return layout;
}

TEST(KeyGridMap, MapsCellsToPicturePositions) {
    struct Case {
        int rows, columns;
        int row, column;  // a cell, or -1 when the grid maps nothing
        int picture_row, picture_column;
        int mapped_rows, mapped_columns;
    };
    const Case cases[] = {
        {6, 22, 0, 0, 7, 0, 6, 22},      // q = 10: rows 7, 17 .. 57; columns 11 apart
        {6, 22, 5, 21, 57, 231, 6, 22},
        {8, 32, 7, 31, 54, 217, 8, 32},  // q = 7: ⌊2 + 49 + 3.5⌋
        {8, 32, 0, 0, 5, 0, 8, 32},
        {1, 1, 0, 0, 33, 0, 1, 1},
        {12, 40, 7, 31, 54, 217, 8, 32},  // held to the key matrix
        {0, 22, -1, -1, 0, 0, 0, 0},
        {6, 0, -1, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LayoutState layout;
        layout.row_count = c.rows;
        layout.col_count = c.columns;
        // Every matrix cell gets a code from 1 to 250, so no cell is skipped and the cell count
        // equals rows × columns.
        for (int row = 0; row < kKeyMatrixRows; ++row) {
            for (int column = 0; column < kKeyMatrixColumns; ++column) PlaceKey(layout, row, column, 1 + (row * 32 + column) % 250, -1);
        }
        const KeyGridMap map = KeyGridMap::FromLayout(layout);
        EXPECT_EQ(map.Rows(), c.mapped_rows) << c.rows << " × " << c.columns;
        EXPECT_EQ(map.Columns(), c.mapped_columns) << c.rows << " × " << c.columns;
        EXPECT_EQ(map.Cells().size(), static_cast<std::size_t>(c.mapped_rows * c.mapped_columns));
        for (const KeyGridCell& cell : map.Cells()) {
            // Only the case's own cell is checked; when the case gives −1, no cell matches.
            if (cell.row != c.row || cell.column != c.column) continue;
            EXPECT_EQ(cell.picture_row, c.picture_row) << c.rows << " × " << c.columns;
            EXPECT_EQ(cell.picture_column, c.picture_column) << c.rows << " × " << c.columns;
        }
    }
}

TEST(KeyGridMap, SkipsEmptyCellsAndKeepsKeysWithoutLightIndex) {
    const KeyGridMap map = KeyGridMap::FromLayout(SmallLayout());
    // The six cells minus the empty one leave five, in row order, so index 2 is the cell at row 1,
    // column 0.
    ASSERT_EQ(map.Cells().size(), 5u);
    EXPECT_EQ(map.Cells()[2].key_code, 0x43);
    EXPECT_EQ(map.Cells()[2].light_index, 109);
    EXPECT_EQ(map.Cells()[3].key_code, 0x44);
    EXPECT_EQ(map.Cells()[3].light_index, -1);
}

class LiveLightStreamTest : public ::testing::Test {
protected:
    LiveLightStreamTest() {
        auto source = std::make_unique<ScriptedLoopbackSource>(MakeCaptureFormat(SampleType::Float32, 48000, 2));
        // The recording sleeper keeps the visualizer's pauses from being waited for.
        visualizer = std::make_unique<Visualizer>(std::move(source), &visualizer_sleeper);
        stream.SetGrid(SmallLayout());
    }

    // A silent music picture whose background is `scheme` at full brightness.
    void RenderBackground(int scheme) {
        visualizer->SetBackgroundScheme(scheme);
        visualizer->RenderFrame();
    }

    RecordingSleeper visualizer_sleeper;
    std::unique_ptr<Visualizer> visualizer;
    EmulatedKeyboard keyboard{TastrelK0Model()};
    // Shares the keyboard's manager and sleeper, so the reports land in its trace and the pauses
    // between chunks are recorded.
    LiveLightStream stream{keyboard.Manager(), keyboard.Sleeper()};
    // Captured by hand; its thread finds no screen and sleeps.
    ScreenLight screen{[] { return nullptr; }};
    FakeKeyView view;
};

TEST_F(LiveLightStreamTest, AMusicFrameGoesToTheViewAndByCableToTheKeyboard) {
    RenderBackground(5);  // 0x00FE00 everywhere
    EXPECT_EQ(stream.StepMusic(*visualizer, view, kModeCable), LiveFrame::Sent);

    for (int code : {0x41, 0x42, 0x43, 0x44, 0x45}) EXPECT_EQ(view.colours[code].value, 0x00FE00u) << code;
    EXPECT_EQ(view.repaints, 1);

    const std::vector<TraceEntry> trace = keyboard.Trace();
    // One stream switch goes to interface 1, then six colour chunks go to interface 3.
    ASSERT_EQ(trace.size(), 7u);
    EXPECT_EQ(trace[0].interface_number, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(trace[0].bytes.begin(), trace[0].bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x00, 0xF0, 0xF4, 0x01}));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(trace[i].interface_number, 3) << "chunk " << i;
        EXPECT_EQ(trace[i].bytes[1], 0xF1) << "chunk " << i;
    }
    // Six pauses of 1, one for each chunk.
    EXPECT_EQ(keyboard.Sleeper().Pauses(), (std::vector<int>(6, 1)));

    const FirmwareState state = keyboard.State();
    EXPECT_EQ(state.streamed_frames, 1);
    for (int index : {0, 5, 20, 109}) EXPECT_EQ(state.streamed_colours[index], (Rgb{0x00, 0xFE, 0x00})) << index;
    // The layout gives no key light index 1, so that place stays zero.
    EXPECT_EQ(state.streamed_colours[1], Rgb{}) << "no key has light index 1";
}

TEST_F(LiveLightStreamTest, TheStreamSwitchGoesOutOncePerRun) {
    RenderBackground(5);
    ASSERT_EQ(stream.StepMusic(*visualizer, view, kModeCable), LiveFrame::Sent);
    const std::size_t first_frame = keyboard.Trace().size();
    ASSERT_EQ(stream.StepMusic(*visualizer, view, kModeCable), LiveFrame::Sent);
    // A second frame sends only its six chunks, not the switch again.
    EXPECT_EQ(keyboard.Trace().size() - first_frame, 6u);
    EXPECT_EQ(keyboard.State().streamed_frames, 2);
}

TEST_F(LiveLightStreamTest, FramesThatAreShownButNotSent) {
    struct Case {
        const char* name;
        int background;
        int connection_mode;
        LiveFrame expected;
    };
    const Case cases[] = {
        {"silence on black", 0, kModeCable, LiveFrame::Dark},
        {"by the receiver", 5, kModeReceiver, LiveFrame::NotByCable},
        {"over Bluetooth", 5, kModeBluetooth, LiveFrame::NotByCable},
    };
    for (const Case& c : cases) {
        // A fresh view per case keeps the repaint count at one. The stream itself is reused across
        // cases.
        FakeKeyView shown;
        RenderBackground(c.background);
        EXPECT_EQ(stream.StepMusic(*visualizer, shown, c.connection_mode), c.expected) << c.name;
        EXPECT_EQ(shown.colours.size(), 5u) << c.name;
        EXPECT_EQ(shown.repaints, 1) << c.name;
        // The view is painted in every case, but nothing reaches the keyboard.
        EXPECT_TRUE(keyboard.Trace().empty()) << c.name;
    }
}

TEST_F(LiveLightStreamTest, OnlyFramesWithAColourOfTwoOrMoreAreSent) {
    struct Case {
        std::uint32_t screen_pixel;  // 0x00RRGGBB; the colour compared is 0x00BBGGRR
        LiveFrame expected;
    };
    const Case cases[] = {
        {0x000000, LiveFrame::Dark},
        {0x010000, LiveFrame::Dark},  // red 1: colour 1
        {0x020000, LiveFrame::Sent},  // red 2: colour 2
        {0x000001, LiveFrame::Sent},  // blue 1: colour 0x010000
    };
    // A 3 × 2 grid matches SmallLayout. Each case is captured by hand from a solid screen.
    screen.Start(3, 2);
    for (const Case& c : cases) {
        FakeScreen painted = FakeScreen::Solid(c.screen_pixel);
        ASSERT_TRUE(screen.Capture(painted));
        EXPECT_EQ(stream.StepScreen(screen, view, kModeCable), c.expected) << std::hex << c.screen_pixel;
    }
}

TEST_F(LiveLightStreamTest, StepFollowsTheModeBits) {
    RenderBackground(5);
    screen.Start(3, 2);
    FakeScreen blue = FakeScreen::Solid(0x0000FF);
    ASSERT_TRUE(screen.Capture(blue));

    // With LF_MUSIC set, the music picture is used even though LF_BRIGHTNESS is set too.
    EXPECT_EQ(stream.Step(LF_MUSIC | LF_BRIGHTNESS, *visualizer, screen, view, kModeCable), LiveFrame::Sent);
    EXPECT_EQ(view.colours[0x41].value, 0x00FE00u);
    EXPECT_EQ(stream.Step(LF_SCREEN, *visualizer, screen, view, kModeCable), LiveFrame::Sent);
    // Screen blue 0x0000FF shows in the view as 0xFF0000, in the swapped order noted above.
    EXPECT_EQ(view.colours[0x41].value, 0xFF0000u);
    // LF_BRIGHTNESS alone sends nothing and does not repaint the view, so the count stays at two.
    EXPECT_EQ(stream.Step(LF_BRIGHTNESS, *visualizer, screen, view, kModeCable), LiveFrame::Idle);
    EXPECT_EQ(view.repaints, 2);
}

TEST_F(LiveLightStreamTest, AFailedReportEndsTheFrameAndTheSwitchIsTriedAgain) {
    RenderBackground(5);
    keyboard.Unplug(kModeCable);
    // The stream switch fails at once, so no chunk follows it.
    EXPECT_EQ(stream.StepMusic(*visualizer, view, kModeCable), LiveFrame::Failed);
    for (const TraceEntry& entry : keyboard.Trace()) EXPECT_NE(entry.interface_number, 3) << "no chunk after the failure";

    // Plug also clears the trace, so the seven entries below belong only to the retried frame.
    keyboard.Plug(kModeCable);
    EXPECT_EQ(stream.StepMusic(*visualizer, view, kModeCable), LiveFrame::Sent);
    const std::vector<TraceEntry> trace = keyboard.Trace();
    ASSERT_EQ(trace.size(), 7u);
    EXPECT_EQ(trace[0].bytes[1], 0xF0) << "the switch never got through, so it goes first again";
    EXPECT_TRUE(keyboard.State().streaming);
}

}  // namespace
}  // namespace tastrel
