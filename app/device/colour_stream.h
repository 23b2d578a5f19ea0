#pragma once
// The per-key colour stream of music and screen sync (output family, by cable): one frame of colours per
// idle pass of the worker. Used from the worker thread only.

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "app/device/light_reports.h"

namespace tastrel {

class ColourStream {
public:
    // Before the first frame of the run the keyboard is switched to streamed colours; then six chunks
    // go out on the lighting channel, each after 1 ms. A failed report ends the frame (false); the next
    // frame tries again, the stream switch included until it got through once.
    bool SendFrame(HidDeviceManager& manager, Sleeper& sleeper, const ColourBuffer& buffer);

private:
    bool stream_mode_sent_ = false;
};

}  // namespace tastrel
