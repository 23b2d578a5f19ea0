// Screen sync against the test environment's Xvfb screen (1920 × 1080): a window covering the screen is
// painted in known colour blocks and captured through shared memory and through the plain image request.

#include "app/lighting/live_light_stream.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/x11_screen_grabber.h"
#include "emulator/emulated_models.h"
#include "tests/app/lighting/emulated_keyboard.h"
#include "tests/app/lighting/screen_painter.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace tastrel {
namespace {

using testing::ScreenPainter;

// Several connections on several threads, as in the program.
const Status kThreadsReady = XInitThreads();

// The light grid takes ScreenLight's own column and row counts, so each painted block is expected
// to line up with exactly one cell.
constexpr int kCells = ScreenLight::kCellColumns;
constexpr int kRows = ScreenLight::kCellRows;

// Red rises with the column, green with the row and blue falls with the column, so a cell read
// from a neighbouring block shows up in at least one channel; for example column 2, row 1 gives
// (54, 65, 182).
std::uint32_t BlockColour(int column, int row) {
    return static_cast<std::uint32_t>((12 * column + 30) << 16 | (40 * row + 25) << 8 | (200 - 9 * column));
}

// The bool parameter is handed to X11ScreenGrabber::Open and checked against UsesSharedMemory:
// true captures through shared memory, false through the plain image request.
class X11ScreenTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-test-env";
        // XInitThreads is called during static initialisation, before any connection opens, and
        // every test stops here if it did not succeed.
        ASSERT_EQ(kThreadsReady, True);
        ASSERT_TRUE(painter.Ready());
        grabber = X11ScreenGrabber::Open(nullptr, GetParam());
        ASSERT_NE(grabber, nullptr);
    }

    ScreenPainter painter;
    std::unique_ptr<X11ScreenGrabber> grabber;
    // Captured by hand; its thread finds no screen and sleeps.
    ScreenLight light{[] { return nullptr; }};
};

TEST_P(X11ScreenTest, KnownColourBlocksGiveTheirCellColours) {
    EXPECT_EQ(painter.Width(), 1920);
    EXPECT_EQ(painter.Height(), 1080);
    painter.Paint(BlockColour);
    light.Start(kCells, kRows);
    ASSERT_TRUE(light.Capture(*grabber));
    // Checked after a capture so that the path under test is the one that produced the pixels read
    // below.
    EXPECT_EQ(grabber->UsesSharedMemory(), GetParam());

    // Block edges fall inside the averaged pixels of neighbouring cells, by a pixel or two.
    constexpr int kTolerance = 6;
    for (int column = 0; column < kCells; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const std::uint32_t painted = BlockColour(column, row);
            const quorvi::ColorRef read = light.Colour(column, row);
            // Each expected channel is taken out of the packed 0xRRGGBB value by shift and mask
            // before it is compared with the read colour.
            EXPECT_NEAR(read.R(), (painted >> 16) & 0xFF, kTolerance) << column << ", " << row;
            EXPECT_NEAR(read.G(), (painted >> 8) & 0xFF, kTolerance) << column << ", " << row;
            EXPECT_NEAR(read.B(), painted & 0xFF, kTolerance) << column << ", " << row;
        }
    }
}

TEST_P(X11ScreenTest, AWideGridRepeatsTheLastGoodColour) {
    painter.Paint(BlockColour);
    light.Start(21, kRows);
    ASSERT_TRUE(light.Capture(*grabber));
    // Columns 18 to 20 lie past the cells the screen fills. Every row in them is expected to hold
    // the colour of column 17, row 5, the last cell with a real reading, and not the colour of the
    // same row in column 17.
    for (int column = 18; column < 21; ++column) {
        for (int row = 0; row < kRows; ++row) EXPECT_EQ(light.Colour(column, row), light.Colour(17, 5)) << column << ", " << row;
    }
    // Column 17 has distinct colours in rows 4 and 5, so the test cannot pass on a grid that is
    // one colour throughout.
    EXPECT_NE(light.Colour(17, 5), light.Colour(17, 4));
}

TEST_P(X11ScreenTest, ABlackScreenSendsNoFrame) {
    testing::EmulatedKeyboard keyboard(TastrelK0Model());
    // A one-row, two-key layout whose key codes map to lights 0 and 1, so the 2 × 1 light grid
    // started below feeds one key per cell.
    LayoutState layout;
    layout.row_count = 1;
    layout.col_count = 2;
    layout.key_matrix[0] = 0x41;
    layout.key_matrix[1] = 0x42;
    layout.light_index_by_code = {{0x41, 0}, {0x42, 1}};
    LiveLightStream stream(keyboard.Manager(), keyboard.Sleeper());
    stream.SetGrid(layout);
    // The view drops every colour and repaint, so the keyboard's trace and state are the only
    // record of what StepScreen did.
    struct NoView final : LiveKeyView {
        void SetKeyColor(int, quorvi::ColorRef) override {}
        void Repaint() override {}
    } view;

    painter.Paint([](int, int) { return 0x000000u; });
    light.Start(2, 1);
    ASSERT_TRUE(light.Capture(*grabber));
    EXPECT_EQ(stream.StepScreen(light, view, kModeCable), LiveFrame::Dark);
    // An empty trace means the dark frame reached the keyboard as nothing at all.
    EXPECT_TRUE(keyboard.Trace().empty());

    // Only the block of the first column is orange. Its cell feeds light 0, and the exact colour
    // is expected to arrive there without any tolerance.
    painter.Paint([](int column, int) { return column == 0 ? 0xFF8000u : 0x000000u; });
    ASSERT_TRUE(light.Capture(*grabber));
    EXPECT_EQ(stream.StepScreen(light, view, kModeCable), LiveFrame::Sent);
    EXPECT_EQ(keyboard.State().streamed_colours[0], (Rgb{0xFF, 0x80, 0x00}));
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlainRequest, X11ScreenTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Shared" : "Plain"; });

}  // namespace
}  // namespace tastrel
