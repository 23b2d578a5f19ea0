/*
 * Runs the update checks and downloads through the context's callbacks and keeps the findings
 * behind a mutex, since the worker writes them and the UI thread copies them through Findings. The
 * downloads take the versions the checks found, and SetProduct supplies the program's own version
 * and address.
 */
#include "app/window/update_work.h"

namespace tastrel {

void UpdateWork::SetProduct(std::string program_version, std::string program_update_address) {
    program_version_ = std::move(program_version);
    program_update_address_ = std::move(program_update_address);
}

UpdateContext UpdateWork::Context() const {
    return UpdateContext{c_.http, c_.user_data_folder, c_.download_progress, c_.hand_off};
}

void UpdateWork::ReportDownload(UpdateDownload outcome) const {
    // A download that handed off leaves progress alone; any other outcome reports
    // kDownloadStopped, if a progress callback is set.
    if (outcome != UpdateDownload::kHandedOff && c_.download_progress) c_.download_progress(kDownloadStopped);
}

void UpdateWork::CheckProgramVersion() {
    const VersionCheck check = tastrel::CheckProgramVersion(c_.http, program_version_, program_update_address_);
    {
        std::lock_guard lock(mutex_);
        findings_.newest_program_version = check.newest_version;
        // The mark stays set: once a check found an update, later checks that find none do not
        // clear it.
        findings_.program_update = findings_.program_update || check.update_available;
    }
    if (check.update_available && c_.findings_changed) c_.findings_changed();
}

void UpdateWork::CheckFirmwareVersion() {
    {
        std::lock_guard lock(mutex_);
        // Both versions are emptied before the network check, so a reader during the check sees
        // empty values instead of the previous ones.
        findings_.newest_firmware_version.clear();
        findings_.installed_firmware_version.clear();
    }
    const VersionCheck check =
        tastrel::CheckFirmwareVersion(c_.http, c_.firmware_update_address(), c_.query_firmware_version);
    {
        std::lock_guard lock(mutex_);
        findings_.newest_firmware_version = check.newest_version;
        findings_.installed_firmware_version = check.installed_version;
        findings_.firmware_update = findings_.firmware_update || check.update_available;
    }
    if (check.update_available && c_.findings_changed) c_.findings_changed();
}

void UpdateWork::DownloadProgram() {
    // Findings copies the values under the lock, so the download itself runs without holding the
    // mutex.
    const std::string version = Findings().newest_program_version;
    ReportDownload(DownloadProgramUpdate(Context(), version, program_update_address_));
}

void UpdateWork::DownloadFirmwareTool() {
    const std::string version = Findings().newest_firmware_version;
    ReportDownload(tastrel::DownloadFirmwareTool(Context(), version, c_.firmware_update_address()));
}

void UpdateWork::HandOffToLocalUpdater() {
    HandOffToLocalFirmwareUpdater(c_.program_folder, c_.firmware_file(), c_.device_access, c_.sleeper, c_.hand_off);
}

UpdateFindings UpdateWork::Findings() const {
    std::lock_guard lock(mutex_);
    return findings_;
}

}  // namespace tastrel
