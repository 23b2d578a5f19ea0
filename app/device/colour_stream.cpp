/*
 * Sends one frame of per-key colours: the stream-mode switch once per ColourStream object, then
 * each chunk built from the buffer on the lighting channel.
 */
#include "app/device/colour_stream.h"

namespace tastrel {
namespace {

constexpr int kChunkPauseMs = 1;

}  // namespace

bool ColourStream::SendFrame(HidDeviceManager& manager, Sleeper& sleeper, const ColourBuffer& buffer) {
    if (!stream_mode_sent_) {
        if (!manager.WriteReport(BuildStreamModeReport())) return false;
        stream_mode_sent_ = true;
    }
    for (const OutputReport& chunk : BuildStreamReports(buffer)) {
        // The pause comes before every chunk, the first included, so a frame of six chunks spends
        // at least 6 ms in pauses.
        sleeper.SleepMs(kChunkPauseMs);
        if (!manager.WriteLightingReport(chunk)) return false;
    }
    return true;
}

}  // namespace tastrel
