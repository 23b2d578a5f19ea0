#pragma once
// The virtual driver check at start-up. The engine needs the virtual device; when it cannot be found, the
// product's driver tool (driver/devcon beside the program) is run to remove and reinstall the driver
// package, and success is judged only by finding the device afterwards. On Linux the tool installs the
// udev rules and kernel modules the input backends need, asking for the administrator through pkexec.
//
// Command lines, as argument vectors:  devcon remove root\vhidev
//                                      devcon install <folder>/vhidflt.inf root\vhidev
// (vhidev.inf when vhidflt.inf is missing). The tool's exit code is not looked at.

#include <functional>
#include <string>

#include "app/keys/vhidev.h"
#include "app/platform/process_launcher.h"

namespace tastrel {

inline constexpr const char* kDriverToolName = "devcon";
inline constexpr const char* kFilterPackageName = "vhidflt.inf";
inline constexpr const char* kDevicePackageName = "vhidev.inf";
inline constexpr const char* kVirtualDeviceHardwareId = "root\\vhidev";

// The box the main window shows when the check fails, before it ends the process with exit code 0.
struct DriverErrorBox {
    static constexpr const char* kTitle = "Install Driver";
    static constexpr const char* kText = "InstallDriver Error!";
    static constexpr const char* kBackground = "bk_prompt.png";
    static constexpr const char* kWindowClass = "MessageBox";
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 200;
};

class DriverTool {
public:
    // Starts a program and waits for it; false when it could not be started.
    using ToolRunner = std::function<bool(const ArgumentVector& argv)>;

    // `driver_folder` ends in '/'. Without a runner the tool runs as a real process.
    explicit DriverTool(std::string driver_folder, ToolRunner runner = {});

    // "<program folder>/driver/".
    static std::string DefaultFolder();

    std::string ToolPath() const;
    // The package to install: vhidflt.inf, or vhidev.inf when that is missing or a folder.
    std::string PackagePath() const;

    // Starts the program with the arguments and waits for it to end. False when the path is empty or the
    // program cannot be started, true otherwise.
    bool RunTool(const std::string& path, const ArgumentVector& arguments);
    bool RemoveVirtualDevice();
    // True at once when the device is there; otherwise removes, installs, and tells whether the device
    // can be found now.
    bool InstallVirtualDevice(VHidev& vhidev);

private:
    std::string folder_;
    ToolRunner runner_;
};

// The start-up check: true when the virtual device can be used. False means the driver installation
// failed; the caller shows DriverErrorBox and ends the process with exit code 0.
bool CheckVirtualDriver(VHidev& vhidev, DriverTool& tool);

}  // namespace tastrel
