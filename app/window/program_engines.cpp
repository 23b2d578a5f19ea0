/*
 * Builds every engine from the given sources in the constructor and stops them through StopAll,
 * which the destructor also calls.
 */
#include "app/window/program_engines.h"

namespace tastrel {

ProgramEngines::ProgramEngines(EngineSources sources)
    : macros_(sources.vhidev, sources.database, std::move(sources.open_key_filter), sources.sleeper),
      music_capture_(std::move(sources.music_capture_source)),
      visualizer_(std::move(sources.visualizer_source)),
      screen_(std::move(sources.screen_grabber)),
      live_stream_(sources.devices, sources.sleeper) {}

ProgramEngines::~ProgramEngines() { StopAll(); }

void ProgramEngines::StopAll() {
    // std::exchange returns the old flag, so only the first call gets past this line.
    if (std::exchange(stopped_, true)) return;
    music_capture_.Stop();
    macros_.Shutdown();
    visualizer_.Stop();
    screen_.Stop();
}

}  // namespace tastrel
