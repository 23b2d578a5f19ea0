#pragma once
// One step of the live lighting stream, run by the worker on each idle pass while the lighting page shows
// the music or screen mode of a keyboard of the output family. Every key of the grid takes its colour
// from the music picture or the screen, the keyboard view shows it, and, by cable, the frame goes to the
// keyboard: the stream switch once per run, then six chunks on the lighting channel.
//
// A frame in which no key colour reaches 2 is shown but not sent, so the keyboard keeps the last frame
// with light in it (a black screen or silence after music). Keys without a light index are shown only.
// Used from the worker thread only.

#include "app/core/keyboard_layout.h"
#include "app/core/sleeper.h"
#include "app/device/colour_stream.h"
#include "app/device/hid_device_manager.h"
#include "app/lighting/key_grid_map.h"
#include "app/lighting/live_key_view.h"

#include <array>

namespace tastrel {

class ScreenLight;
class Visualizer;

enum class LiveFrame {
    Idle,        // the mode is neither music nor screen
    Dark,        // shown, not sent: every colour below 2
    NotByCable,  // shown, not sent: the stream only goes by cable
    Sent,
    Failed,      // a report failed; the rest of the frame was not sent
};

class LiveLightStream {
public:
    LiveLightStream(HidDeviceManager& manager, Sleeper& sleeper);

    // The grid maps of the applied profile's layout.
    void SetGrid(const LayoutState& layout);

    // Music when `light_config` has LF_MUSIC, else screen colours when it has LF_SCREEN.
    LiveFrame Step(int light_config, const Visualizer& visualizer, const ScreenLight& screen, LiveKeyView& view,
                   int connection_mode);
    LiveFrame StepMusic(const Visualizer& visualizer, LiveKeyView& view, int connection_mode);
    LiveFrame StepScreen(const ScreenLight& screen, LiveKeyView& view, int connection_mode);

private:
    // Shows the frame's colours (already in frame_) and sends them when they should go out.
    LiveFrame ShowAndSend(LiveKeyView& view, int connection_mode);

    HidDeviceManager& manager_;
    Sleeper& sleeper_;
    ColourStream stream_;
    KeyGridMap grid_;
    std::array<quorvi::ColorRef, kKeyMatrixRows * kKeyMatrixColumns> frame_{};
};

}  // namespace tastrel
