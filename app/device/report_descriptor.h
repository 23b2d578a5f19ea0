#pragma once
// hidraw does not tell how long an interface's output reports are, but the write-padding rule of the
// device manager needs it. We read it from the interface's HID report descriptor.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tastrel {

// Length in bytes of the longest output report the descriptor declares, counting the report-id byte
// that precedes every report on the wire (as HID stacks report it: a 64-byte report gives 65).
// 0 when the descriptor declares no output report. A truncated or malformed descriptor is read up to
// the point where it stops making sense.
std::size_t LongestOutputReportLength(std::span<const std::uint8_t> descriptor);

// The same for a hidraw node ("/dev/hidraw3"), from its report descriptor in sysfs; 0 when unreadable.
std::size_t HidrawOutputReportLength(const std::string& node);

}  // namespace tastrel
