/*
 * Tests that the driver tool removes, installs and finds the virtual device, using a throw-away
 * folder and a shell script in place of the real tool. The fixture's runner runs the script and
 * then sets the shared `present` flag from a marker file, so the finder's next search sees what
 * the script did. A last test runs the product's own tool against a private root and checks the
 * rules and modules files it writes and deletes.
 */
#include "app/keys/driver_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "generated/product_models.h"
#include "tests/app/keys/engine_fakes.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::RecordingDeviceFinder;
using testing::TempFolder;

// The cable connection whose vendor and product ids the generated udev rules must contain.
constexpr product::Connection kK1Cable = product::ConnectionOf(201, 0);

// A driver folder with a stand-in tool: a shell script that logs its arguments and, when told to,
// makes the virtual device appear on "install".
class DriverToolTest : public ::testing::Test {
protected:
    // Every test starts with the device absent unless it sets `present` itself. The same flag is
    // read by the finder and written by the runner.
    void SetUp() override { *device_.present = false; }

    void WriteTool(bool installs_device) {
        // "$*" joins all arguments with spaces, so each call adds one log line such as "remove
        // root\vhidev". The marker file is touched only when the first argument is "install", and
        // the script always exits 3.
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + folder_.File("log") + "'\n" +
                                   (installs_device ? "[ \"$1\" = install ] && touch '" + folder_.File("installed") +
                                                          "'\n"
                                                    : std::string()) +
                                   "exit 3\n";
        testing::WriteFile(folder_.File("devcon"), script);
        // Mode 0755 makes the script executable; without it every run of the tool fails.
        chmod(folder_.File("devcon").c_str(), 0755);
    }
    void WritePackage(const std::string& name) { testing::WriteFile(folder_.File(name), "[Version]\n"); }

    std::string Log() { return testing::ReadFile(folder_.File("log")); }

    TempFolder folder_;
    RecordingDeviceFinder::State device_;
    VHidev vhidev_{std::make_unique<RecordingDeviceFinder>(device_)};
    // Runs the script, then refreshes the device's presence from the marker file. It reports
    // success when the runner leaves the error string empty.
    DriverTool tool_{folder_.Path(), [this](const ArgumentVector& argv) {
                         std::string error;
                         RunProcessAndWait(argv, &error);
                         // The stand-in's effect must be visible to the next search.
                         *device_.present = std::filesystem::exists(folder_.File("installed"));
                         return error.empty();
                     }};
};

// A device that is already there is accepted without calling the tool, so the log stays empty.
TEST_F(DriverToolTest, DevicePresentAtStartRunsNoTool) {
    WriteTool(true);
    *device_.present = true;
    EXPECT_TRUE(CheckVirtualDriver(vhidev_, tool_));
    EXPECT_EQ(Log(), "");
}

// With both packages present, the log shows two removes followed by an install of the filter
// package.
TEST_F(DriverToolTest, MissingDeviceIsRemovedInstalledAndFoundAgain) {
    WriteTool(true);
    WritePackage(kFilterPackageName);
    WritePackage(kDevicePackageName);
    EXPECT_TRUE(CheckVirtualDriver(vhidev_, tool_));
    // The tool's exit code (3) is not looked at; finding the device is what counts.
    EXPECT_EQ(Log(), "remove root\\vhidev\nremove root\\vhidev\ninstall " + folder_.File("vhidflt.inf") +
                         " root\\vhidev\n");
}

// Only a regular file counts as a package, so the directory named after the filter package is
// skipped and the path falls back to the device package.
TEST_F(DriverToolTest, OnlyTheDevicePackagePresentIsInstalledInstead) {
    WriteTool(true);
    WritePackage(kDevicePackageName);
    std::filesystem::create_directory(folder_.File(kFilterPackageName + std::string()));  // a folder does not count
    EXPECT_EQ(tool_.PackagePath(), folder_.File("vhidev.inf"));
    EXPECT_TRUE(tool_.InstallVirtualDevice(vhidev_));
    EXPECT_NE(Log().find("install " + folder_.File("vhidev.inf") + " root\\vhidev"), std::string::npos);
}

// The script runs but never creates the marker, so the device stays absent and the check fails.
TEST_F(DriverToolTest, ToolThatInstallsNothingFailsTheCheck) {
    WriteTool(false);
    WritePackage(kFilterPackageName);
    EXPECT_FALSE(CheckVirtualDriver(vhidev_, tool_));
}

// With no script in the folder, each entry point returns false, including a direct run with an
// empty path.
TEST_F(DriverToolTest, MissingToolFailsTheInstallation) {
    EXPECT_FALSE(tool_.RemoveVirtualDevice());
    EXPECT_FALSE(tool_.InstallVirtualDevice(vhidev_));
    EXPECT_FALSE(CheckVirtualDriver(vhidev_, tool_));
    EXPECT_FALSE(tool_.RunTool("", {}));
}

// The product's own tool, installing below a private root instead of the system's folders.
TEST(ProductDriverTool, InstallsAndRemovesItsRulesAndModules) {
    TempFolder root;
    // The last argument of 1 overwrites any earlier value, so the tool writes below the temporary
    // root and not into the system's folders.
    setenv("TASTREL_DRIVER_ROOT", root.Path().c_str(), 1);
    DriverTool tool(std::string(TASTREL_PROGRAM_DIR) + "/driver/");
    const std::string rules = root.File("etc/udev/rules.d/70-tastrel-vhidev.rules");
    const std::string modules = root.File("etc/modules-load.d/tastrel-vhidev.conf");

    ASSERT_TRUE(tool.RunTool(tool.ToolPath(), {"install", tool.PackagePath(), kVirtualDeviceHardwareId}));
    EXPECT_NE(testing::ReadFile(rules).find("KERNEL==\"uinput\""), std::string::npos);
    // The build filled in the product's ids from config.xml.
    char cable[80];
    // "%04x" gives four lowercase hex digits, as udev writes ids; a vendor id of 0x1a2b would read
    // idVendor=="1a2b".
    std::snprintf(cable, sizeof cable, "ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\"", kK1Cable.vendor_id,
                  kK1Cable.product_id);
    EXPECT_NE(testing::ReadFile(rules).find(cable), std::string::npos);
    // An '@' left in the file would mean a placeholder the build did not fill in.
    EXPECT_EQ(testing::ReadFile(rules).find("@"), std::string::npos) << "no placeholder left";
    EXPECT_EQ(testing::ReadFile(modules), "uinput\n");

    ASSERT_TRUE(tool.RemoveVirtualDevice());
    EXPECT_FALSE(std::filesystem::exists(rules));
    EXPECT_FALSE(std::filesystem::exists(modules));

    // Packages from elsewhere and odd hardware ids are refused; nothing is written.
    const int foreign = RunProcessAndWait({tool.ToolPath(), "install", root.File("x.inf"), kVirtualDeviceHardwareId});
    // The hardware id tries to leave the root through "../"; it must be refused like the foreign
    // package.
    const int odd_id = RunProcessAndWait({tool.ToolPath(), "install", tool.PackagePath(), "root\\../../x"});
    EXPECT_NE(foreign, 0);
    EXPECT_NE(odd_id, 0);
    // A nonzero exit alone does not prove a refusal wrote nothing, so the rules file is checked as
    // well.
    EXPECT_FALSE(std::filesystem::exists(rules));
    unsetenv("TASTREL_DRIVER_ROOT");
}

}  // namespace
}  // namespace tastrel
