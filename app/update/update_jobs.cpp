#include "app/update/update_jobs.h"

#include "app/core/paths.h"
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

// The shared body of both update downloads: fetch the archive into the temp folder, unpack it there,
// start the program it carries and end this one. Only an archive that arrived complete is unpacked,
// and the program ends only when the new program really started.
UpdateDownload DownloadAndRun(const UpdateContext& context, std::string_view version,
                              std::string_view update_address, const std::string& archive_name,
                              const std::string& program_name) {
    if (version.empty() || UsableVersionText(version) != version) return UpdateDownload::kNoVersion;

    const fs::path temp = UpdateTempFolder(context.user_data_folder);
    const fs::path archive = temp / archive_name;
    if (!CreateFolderTree(temp.string())) return UpdateDownload::kDownloadFailed;
    std::error_code error;
    fs::remove(archive, error);

    if (context.http.Download(ArchiveAddress(update_address, archive_name), archive, context.progress) !=
        kHttpComplete) {
        return UpdateDownload::kDownloadFailed;
    }
    if (!Unzip(archive, temp)) return UpdateDownload::kNotUnpacked;
    fs::remove(archive, error);

    // Archives are packed on Windows and carry no permission bits; the program we unpacked to run it
    // must be executable.
    const fs::path program = temp / program_name;
    if (!fs::is_regular_file(program, error)) return UpdateDownload::kNotStarted;
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add, error);
    return context.hand_off.StartAndExit(program) ? UpdateDownload::kHandedOff : UpdateDownload::kNotStarted;
}

}  // namespace

VersionCheck CheckProgramVersion(const UpdateContext& context, std::string_view program_version,
                                 std::string_view update_address) {
    VersionCheck check;
    check.newest_version = FetchVersionText(context.http, update_address);
    if (check.newest_version.empty()) return check;
    if (CompareVersions(program_version, check.newest_version) > 0) {
        DownloadProgramUpdate(context, check.newest_version, update_address);
        check.update_available = true;
    }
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
    check.update_available = IsFirmwareUpdateAvailable(query_device_version(), check.newest_version);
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
