#pragma once
// The update jobs as the main window runs them: it keeps what the checks found (the newest versions and
// whether each update button is marked) and hands the checks the product's addresses and versions.
// Runs on the worker thread; the findings are read from the UI thread.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "app/core/sleeper.h"
#include "app/update/update_jobs.h"

namespace tastrel {

// What the settings page shows of the checks.
struct UpdateFindings {
    std::string newest_program_version;
    std::string newest_firmware_version;
    // The keyboard's firmware version as the last firmware check read it; empty when it did not answer.
    std::string installed_firmware_version;
    bool program_update = false;   // button 250 marked
    bool firmware_update = false;  // button 251 marked

    bool operator==(const UpdateFindings&) const = default;
};

struct UpdateWorkContext {
    HttpClient& http;
    std::filesystem::path program_folder;
    std::filesystem::path user_data_folder;
    Sleeper& sleeper;
    HandOff hand_off;
    // The firmware address and file of the model in use (its layout), read when a job runs.
    std::function<std::string()> firmware_update_address;
    std::function<std::string()> firmware_file;
    // The keyboard's firmware version, -1 when it does not answer.
    std::function<int()> query_firmware_version;
    FirmwareDeviceAccess device_access;
    // Called when a check marked a button.
    std::function<void()> findings_changed;
    // Download progress, 0 to 100, and kDownloadStopped when a download ended without handing off.
    std::function<void(int percent)> download_progress;
};

// The progress value of a download that ended with the program still running (it failed, or what it
// brought would not start).
inline constexpr int kDownloadStopped = -1;

class UpdateWork {
public:
    explicit UpdateWork(UpdateWorkContext context) : c_(std::move(context)) {}

    // The product's version and program update address (config.xml); set before the first job.
    void SetProduct(std::string program_version, std::string program_update_address);

    void CheckProgramVersion();   // job 12: marks the program button
    void CheckFirmwareVersion();  // job 13: marks the firmware button
    void DownloadProgram();       // job 14, once the user said yes
    void DownloadFirmwareTool();  // job 15, once the user said yes
    void HandOffToLocalUpdater(); // job 16

    UpdateFindings Findings() const;

private:
    UpdateContext Context() const;
    void ReportDownload(UpdateDownload outcome) const;

    UpdateWorkContext c_;
    std::string program_version_;
    std::string program_update_address_;
    mutable std::mutex mutex_;
    UpdateFindings findings_;
};

}  // namespace tastrel
