#pragma once
// The seam between the HID device manager and whatever carries the reports: hidraw through hidapi on a
// real machine, the keyboard emulator in tests and in `tastrel --emulator`. A backend lists the HID
// interfaces present and opens them; an open interface is a HidDevice, closed when it is destroyed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tastrel {

// The kernel's HID buffer holds no longer report (HID_MAX_BUFFER_SIZE): a descriptor that declares one
// is damaged or hostile, and every padded write would allocate that much.
inline constexpr std::size_t kMaxHidReportLength = 16384;

// One HID interface (one top-level collection) as the backend sees it.
struct HidInterfaceInfo {
    // Opaque to the manager except for the "&MI_03" lighting-channel marker. Both backends hand out
    // names of the form HID#VID_%04X&PID_%04X&MI_%02X#<node>, the same form the device monitors report.
    std::string path;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t release_number = 0;
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    int interface_number = -1;
    // Length of the longest output report in bytes, counting the report-id byte; 0 when unknown.
    std::size_t output_report_length = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Each returns the number of bytes transferred, or -1 on failure (LastError then says why).
    // Byte 0 of every buffer is the report id (0 when the interface numbers no reports).
    virtual int Write(std::span<const std::uint8_t> report) = 0;
    virtual int SendFeatureReport(std::span<const std::uint8_t> report) = 0;
    // The buffer's first byte selects the report; the reply, report id first, replaces its contents.
    virtual int GetFeatureReport(std::span<std::uint8_t> buffer) = 0;

    virtual std::string LastError() const = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    // nullptr when the interface cannot be opened (gone, no permission).
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};

}  // namespace tastrel
