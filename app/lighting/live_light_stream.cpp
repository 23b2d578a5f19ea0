/*
 * Runs one step of live lighting. Step picks music or screen from the mode bits, and the chosen
 * source fills frame_ with one colour per grid cell, in the order of grid_.Cells(). ShowAndSend
 * then gives those colours to the on-screen view, and to the keyboard through the colour stream
 * when the frame is lit and the keyboard is connected by cable. frame_ is indexed like the grid,
 * so after SetGrid the colours line up with the new layout's cells.
 */
#include "app/lighting/live_light_stream.h"

#include "app/device/light_reports.h"
#include "app/device/report_types.h"
#include "app/lighting/light_flags.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/visualizer.h"


namespace tastrel {
namespace {

// Colours below this count as dark: a frame of them is not worth sending.
constexpr std::uint32_t kLitThreshold = 2;

}  // namespace

LiveLightStream::LiveLightStream(HidDeviceManager& manager, Sleeper& sleeper) : manager_(manager), sleeper_(sleeper) {}

void LiveLightStream::SetGrid(const LayoutState& layout) {
    grid_ = KeyGridMap::FromLayout(layout);
}

LiveFrame LiveLightStream::Step(int light_config, const Visualizer& visualizer, const ScreenLight& screen,
                                LiveKeyView& view, int connection_mode) {
    // When both bits are set, music wins.
    if (light_config & LF_MUSIC) return StepMusic(visualizer, view, connection_mode);
    if (light_config & LF_SCREEN) return StepScreen(screen, view, connection_mode);
    return LiveFrame::Idle;
}

LiveFrame LiveLightStream::StepMusic(const Visualizer& visualizer, LiveKeyView& view, int connection_mode) {
    const auto cells = grid_.Cells();
    // Only the sampling happens while the picture is held; showing and sending come after.
    visualizer.ReadPicture([&](const ColourTable& picture) {
        for (std::size_t i = 0; i < cells.size(); ++i) frame_[i] = picture.At(cells[i].picture_row, cells[i].picture_column);
    });
    return ShowAndSend(view, connection_mode);
}

LiveFrame LiveLightStream::StepScreen(const ScreenLight& screen, LiveKeyView& view, int connection_mode) {
    const auto cells = grid_.Cells();
    // Screen colours are looked up by grid column and row; the cell's picture row and column are
    // not used here.
    for (std::size_t i = 0; i < cells.size(); ++i) frame_[i] = screen.Colour(cells[i].column, cells[i].row);
    return ShowAndSend(view, connection_mode);
}

LiveFrame LiveLightStream::ShowAndSend(LiveKeyView& view, int connection_mode) {
    const auto cells = grid_.Cells();
    std::array<KeyColour, kKeyMatrixRows * kKeyMatrixColumns> colours;
    std::size_t coloured = 0;
    bool lit = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        view.SetKeyColor(cells[i].key_code, frame_[i]);
        // The test is on the packed 0x00BBGGRR value, so the frame counts as lit with a red of 2
        // or more, or with any green or blue at all.
        lit = lit || frame_[i].value >= kLitThreshold;
        // Keys without a light index are shown on screen, but they are left out of the report.
        // colours packs the remaining keys in grid order.
        if (cells[i].light_index >= 0) colours[coloured++] = KeyColour{cells[i].light_index, frame_[i]};
    }
    view.Repaint();

    // The view has already been updated, so the screen follows even when the keyboard keeps its
    // last frame.
    if (!lit) return LiveFrame::Dark;
    if (connection_mode != kModeCable) return LiveFrame::NotByCable;
    const ColourBuffer buffer = BuildStreamBuffer(std::span(colours).first(coloured));
    // The stream switch and the chunking happen inside ColourStream; this step only passes on
    // whether all of it went out.
    return stream_.SendFrame(manager_, sleeper_, buffer) ? LiveFrame::Sent : LiveFrame::Failed;
}

}  // namespace tastrel
