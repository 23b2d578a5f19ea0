#pragma once
// The update jobs of the worker thread: program version check, firmware version check, the two update
// downloads and the hand-off to the firmware updater shipped with the program. They run on the worker,
// block it while they run, touch no window, and return what the window must show. Folders, addresses
// and versions come in as parameters; progress goes out through the context's sink.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/core/sleeper.h"
#include "app/update/hand_off.h"
#include "app/update/http_client.h"

namespace tastrel {

struct UpdateContext {
    HttpClient& http;                        // the window may Cancel it from its own thread
    std::filesystem::path user_data_folder;  // downloads go to its "temp" folder
    ProgressSink progress;                   // download progress, 0 to 100; may be empty
    HandOff hand_off;                        // starts the downloaded program and ends this one
};

// What a version check found.
struct VersionCheck {
    std::string newest_version;     // the server's version text; empty when none was usable
    std::string installed_version;  // the version in use; empty when the keyboard did not say
    bool update_available = false;  // mark the update button
};

enum class UpdateDownload {
    kNoVersion,       // no usable newest version known: nothing was fetched
    kDownloadFailed,  // the archive did not arrive complete, or not over https: nothing unpacked, nothing started
    kNotUnpacked,     // the archive is not a readable zip
    kNotStarted,      // the program is missing from the archive or would not start; we keep running
    kHandedOff,       // the program started and the exit function was called
};

enum class LocalFirmwareHandOff {
    kNoUpdater,   // the layout's firmware updater is not in the program folder: nothing done
    kNotStarted,  // it would not start: the keyboard was identified again after a pause
    kHandedOff,   // it started and the exit function was called
};

// The device operations the local firmware hand-off needs.
struct FirmwareDeviceAccess {
    std::function<void()> close_all;       // release every keyboard handle so the updater can open it
    std::function<void()> identify_again;  // find the keyboard again when the updater did not start
};

// Program version check, run once per start. A newer version only marks the program update button:
// nothing is downloaded or run until the user says yes.
VersionCheck CheckProgramVersion(HttpClient& http, std::string_view program_version, std::string_view update_address);

// Downloads the program archive of `newest_version` into the temp folder, unpacks it into a fresh
// folder of its own there and hands off to the installer in it. The archive must come over https
// (plain http only from this machine).
UpdateDownload DownloadProgramUpdate(const UpdateContext& context, std::string_view newest_version,
                                     std::string_view update_address);

// Firmware version check, run when the keyboard is connected by cable. `query_device_version` returns the
// keyboard's firmware version, or -1 when it does not answer. An update available only marks the
// firmware update button; the tool is downloaded when the user asks for it.
VersionCheck CheckFirmwareVersion(HttpClient& http, std::string_view firmware_update_address,
                                  const std::function<int()>& query_device_version);

// Downloads the firmware tool archive of `newest_firmware_version`, unpacks it as the program archive
// is, and hands off to the tool.
UpdateDownload DownloadFirmwareTool(const UpdateContext& context, std::string_view newest_firmware_version,
                                    std::string_view firmware_update_address);

// Starts the firmware updater shipped in the program folder's "firmware" folder and ends the program;
// when it does not start, waits 2000 ms and has the keyboard identified again. A file name that is not
// a plain name inside that folder starts nothing.
LocalFirmwareHandOff HandOffToLocalFirmwareUpdater(const std::filesystem::path& program_folder,
                                                   std::string_view firmware_file,
                                                   const FirmwareDeviceAccess& device, Sleeper& sleeper,
                                                   const HandOff& hand_off);

}  // namespace tastrel
