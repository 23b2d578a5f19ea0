#pragma once
// The engines the program runs beside its window: the software macro engine (key filter, trigger table,
// macro queue), the on-keyboard music levels and their sound capture, the music picture, the screen
// colours and the live colour stream. The program builds them once and lends them to the main window and
// its pages; tests build them over stand-in sources. Their threads stop when StopAll runs or the object
// goes, whichever is first.

#include <memory>
#include <utility>

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "app/keys/hid_usb_filter.h"
#include "app/keys/software_macro_engine.h"
#include "app/keys/vhidev.h"
#include "app/lighting/audio_capture.h"
#include "app/lighting/keyboard_music.h"
#include "app/lighting/live_light_stream.h"
#include "app/lighting/loopback_source.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/visualizer.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

struct EngineSources {
    HidDeviceManager& devices;
    KeyboardDB& database;
    VHidev& vhidev;
    Sleeper& sleeper;
    HidUsbFilter::Monitor::DeviceOpener open_key_filter;
    // Null sources capture the default output through the sound server.
    std::unique_ptr<LoopbackSource> music_capture_source;
    std::unique_ptr<LoopbackSource> visualizer_source;
    // Null reads the X screen.
    ScreenLight::GrabberFactory screen_grabber;
};

class ProgramEngines {
public:
    explicit ProgramEngines(EngineSources sources);
    ~ProgramEngines();
    ProgramEngines(const ProgramEngines&) = delete;
    ProgramEngines& operator=(const ProgramEngines&) = delete;

    SoftwareMacroEngine& Macros() { return macros_; }
    KeyboardMusic& KeyboardMusicLevels() { return keyboard_music_; }
    AudioCapture& MusicCapture() { return music_capture_; }
    Visualizer& MusicPicture() { return visualizer_; }
    ScreenLight& Screen() { return screen_; }
    LiveLightStream& LiveStream() { return live_stream_; }

    // Stops every thread and gives the keys back. Runs once; later calls do nothing.
    void StopAll();

private:
    bool stopped_ = false;
    SoftwareMacroEngine macros_;
    KeyboardMusic keyboard_music_;
    AudioCapture music_capture_;
    Visualizer visualizer_;
    ScreenLight screen_;
    LiveLightStream live_stream_;
};

}  // namespace tastrel
