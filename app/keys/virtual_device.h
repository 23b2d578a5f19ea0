#pragma once
// The virtual keyboard, mouse and media-key device as the program sees it: something that takes 64-byte
// reports (byte 0 = 5, byte 1 = the sub-report id, then that sub-report's data) and turns them into
// input for the desktop. On X11 that is XTest (xtest_virtual_device.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tastrel {

inline constexpr std::size_t kVirtualReportSize = 64;
inline constexpr std::uint8_t kVirtualReportId = 5;

inline constexpr std::uint8_t kKeyboardSubReport = 1;  // byte 0 always 0, then a 256-bit map of held usages
inline constexpr std::uint8_t kMouseSubReport = 2;     // button bits, then 3 bytes of motion that stay 0
inline constexpr std::uint8_t kConsumerSubReport = 3;  // one 16-bit consumer usage, 0 for none
inline constexpr std::uint8_t kReservedSubReport = 4;  // one 16-bit value, only ever sent as 0

inline constexpr std::size_t kKeyboardSubReportSize = 33;
inline constexpr std::size_t kMouseSubReportSize = 4;
inline constexpr std::size_t kConsumerSubReportSize = 2;
inline constexpr std::size_t kReservedSubReportSize = 2;

using VirtualReport = std::span<const std::uint8_t, kVirtualReportSize>;

class VirtualDevice {
public:
    virtual ~VirtualDevice() = default;
    // One report; true when the device took it.
    virtual bool Write(VirtualReport report) = 0;
    // False once the device went away; the next search looks for it again.
    virtual bool IsConnected() const = 0;
};

class VirtualDeviceFinder {
public:
    virtual ~VirtualDeviceFinder() = default;
    // The device, or nullptr when it is not there. Tells standard output how the search went.
    virtual std::unique_ptr<VirtualDevice> Find() = 0;
};

}  // namespace tastrel
