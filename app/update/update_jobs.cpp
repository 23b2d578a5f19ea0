#include "app/update/update_jobs.h"

#include <stdlib.h>

#include <optional>

#include "app/core/paths.h"
#include "app/update/download_source.h"
#include "app/update/update_files.h"
#include "app/update/version_compare.h"
#include "app/update/zip_extractor.h"

namespace tastrel {
namespace {

namespace fs = std::filesystem;

constexpr int kRetryIdentifyDelayMs = 2000;

// Fetches "<address>version" and returns the usable version text in it, or an empty text.
std::string FetchVersionText(HttpClient& http, std::string_view update_address) {
    std::string text;
    if (http.GetText(VersionTextAddress(update_address), text) != kHttpComplete) return {};
    return UsableVersionText(text);
}

// A new, empty folder for one unpacked archive: "<temp>/<stem>-XXXXXX". Nothing left in the temp
// folder by an earlier download, or put there by someone else, can end up beside the program we run.
// Folders of earlier updates of the same name go first; their programs have run long ago.
std::optional<fs::path> MakeUnpackFolder(const fs::path& temp, const std::string& stem) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == stem.size() + 7 && name.starts_with(stem + "-") && entry.is_directory(error) &&
            !entry.is_symlink(error)) {
            fs::remove_all(entry.path(), error);
        }
    }
    std::string pattern = (temp / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

// The shared body of both update downloads: fetch the archive into the temp folder, unpack it into a
// fresh folder, start the program it carries and end this one. Only an archive that arrived complete
// over https is unpacked, and the program ends only when the new program really started.
UpdateDownload DownloadAndRun(const UpdateContext& context, std::string_view version,
                              std::string_view update_address, const std::string& archive_name,
                              const std::string& program_name) {
    if (version.empty() || UsableVersionText(version) != version) return UpdateDownload::kNoVersion;

    const fs::path temp = UpdateTempFolder(context.user_data_folder);
    const fs::path archive = temp / archive_name;
    if (!CreateFolderTree(temp.string())) return UpdateDownload::kDownloadFailed;
    std::error_code error;
    fs::remove(archive, error);

    if (context.http.Download(ArchiveAddress(update_address, archive_name), archive, context.progress,
                              IsRunnableSource) != kHttpComplete) {
        return UpdateDownload::kDownloadFailed;
    }
    const std::optional<fs::path> folder = MakeUnpackFolder(temp, program_name);
    const bool unpacked = folder && Unzip(archive, *folder);
    fs::remove(archive, error);
    if (!unpacked) return UpdateDownload::kNotUnpacked;

    // Archives are packed on Windows and carry no permission bits; the program we unpacked to run it
    // must be executable.
    const fs::path program = *folder / program_name;
    if (!fs::is_regular_file(program, error)) return UpdateDownload::kNotStarted;
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add, error);
    return context.hand_off.StartAndExit(program) ? UpdateDownload::kHandedOff : UpdateDownload::kNotStarted;
}

}  // namespace

VersionCheck CheckProgramVersion(HttpClient& http, std::string_view program_version, std::string_view update_address) {
    VersionCheck check;
    check.installed_version = std::string(program_version);
    check.newest_version = FetchVersionText(http, update_address);
    check.update_available = !check.newest_version.empty() && CompareVersions(program_version, check.newest_version) > 0;
    return check;
}

UpdateDownload DownloadProgramUpdate(const UpdateContext& context, std::string_view newest_version,
                                     std::string_view update_address) {
    return DownloadAndRun(context, newest_version, update_address, ProgramArchiveName(newest_version),
                          ProgramInstallerName(newest_version));
}

VersionCheck CheckFirmwareVersion(HttpClient& http, std::string_view firmware_update_address,
                                  const std::function<int()>& query_device_version) {
    VersionCheck check;
    check.newest_version = FetchVersionText(http, firmware_update_address);
    if (check.newest_version.empty()) return check;
    const int device_version = query_device_version();
    check.installed_version = FirmwareVersionDigits(device_version);
    check.update_available = IsFirmwareUpdateAvailable(device_version, check.newest_version);
    return check;
}

UpdateDownload DownloadFirmwareTool(const UpdateContext& context, std::string_view newest_firmware_version,
                                    std::string_view firmware_update_address) {
    return DownloadAndRun(context, newest_firmware_version, firmware_update_address,
                          FirmwareToolArchiveName(newest_firmware_version), FirmwareToolName(newest_firmware_version));
}

LocalFirmwareHandOff HandOffToLocalFirmwareUpdater(const fs::path& program_folder, std::string_view firmware_file,
                                                   const FirmwareDeviceAccess& device, Sleeper& sleeper,
                                                   const HandOff& hand_off) {
    // Only a file of the firmware folder itself is started, whatever the layout file names.
    if (!IsPlainFileName(firmware_file)) return LocalFirmwareHandOff::kNoUpdater;
    const fs::path updater = LocalFirmwareUpdaterPath(program_folder, firmware_file);
    std::error_code error;
    if (!fs::is_regular_file(updater, error)) return LocalFirmwareHandOff::kNoUpdater;

    device.close_all();
    if (hand_off.StartAndExit(updater)) return LocalFirmwareHandOff::kHandedOff;
    sleeper.SleepMs(kRetryIdentifyDelayMs);
    device.identify_again();
    return LocalFirmwareHandOff::kNotStarted;
}

}  // namespace tastrel
