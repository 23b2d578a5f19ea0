/*
 * Runs the driver tool to remove and reinstall the virtual device's driver package, building
 * argument vectors from the driver folder; success is judged only by whether VHidev finds the
 * device afterwards. The runner can be replaced, and without one the tool runs as a real process
 * and waits.
 */
#include "app/keys/driver_tool.h"

#include <filesystem>

#include "app/core/paths.h"

namespace tastrel {
namespace {

bool StartAndWait(const ArgumentVector& argv) {
    std::string error;
    RunProcessAndWait(argv, &error);
    // The launcher only explains failures to start; a tool that ran and failed still counts as run.
    return error.empty();
}

bool IsMissingOrFolder(const std::string& path) {
    std::error_code error;
    return !std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error);
}

}  // namespace

DriverTool::DriverTool(std::string driver_folder, ToolRunner runner)
    : folder_(std::move(driver_folder)), runner_(runner ? std::move(runner) : ToolRunner(StartAndWait)) {}

std::string DriverTool::DefaultFolder() { return ProgramFolderSlash() + "driver/"; }

std::string DriverTool::ToolPath() const { return folder_ + kDriverToolName; }

std::string DriverTool::PackagePath() const {
    const std::string filter_package = folder_ + kFilterPackageName;
    // With folder "/opt/x/driver/" this gives "/opt/x/driver/vhidflt.inf" when that exists as a
    // file, else "/opt/x/driver/vhidev.inf"; an error while checking counts as missing.
    return IsMissingOrFolder(filter_package) ? folder_ + kDevicePackageName : filter_package;
}

bool DriverTool::RunTool(const std::string& path, const ArgumentVector& arguments) {
    if (path.empty()) return false;
    ArgumentVector argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runner_(argv);
}

bool DriverTool::RemoveVirtualDevice() { return RunTool(ToolPath(), {"remove", kVirtualDeviceHardwareId}); }

bool DriverTool::InstallVirtualDevice(VHidev& vhidev) {
    if (vhidev.FindVirtualDevice()) return true;
    // The removal's result is ignored; only the install and the lookup after it decide.
    RemoveVirtualDevice();
    if (!RunTool(ToolPath(), {"install", PackagePath(), kVirtualDeviceHardwareId})) return false;
    return vhidev.FindVirtualDevice();
}

bool CheckVirtualDriver(VHidev& vhidev, DriverTool& tool) {
    if (!vhidev.FindVirtualDevice()) {
        tool.RemoveVirtualDevice();
        if (tool.InstallVirtualDevice(vhidev)) vhidev.FindVirtualDevice();
    }
    // Whatever the tool reported, the answer is this last lookup of the device.
    return vhidev.FindVirtualDevice();
}

}  // namespace tastrel
