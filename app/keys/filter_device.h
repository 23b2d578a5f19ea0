#pragma once
// The key filter as the program talks to it: control requests by code, as with the filter driver of the
// original product. The filter withholds the keys of its trigger table from every other program and
// reports their presses and releases as 4-byte notifications (trigger_table.h).
//
// A wait for the next notification blocks until one is there; requesting stop on the token cancels it
// (the request then fails). On X11 the filter is x11_key_filter.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>

namespace tastrel::HidUsbFilter {

// Input: the trigger table (1024 bytes), or 256 zero bytes to clear it.
inline constexpr std::uint32_t kSetTriggerTable = 0x22A000;
// Requests without buffers, sent once after each table load.
inline constexpr std::uint32_t kAfterTableLoadFirst = 0x226008;
inline constexpr std::uint32_t kAfterTableLoadSecond = 0x22600C;
// Output: the next key notification (4 bytes).
inline constexpr std::uint32_t kWaitKeyNotification = 0x226044;

class FilterDevice {
public:
    virtual ~FilterDevice() = default;
    // Runs one request. True when it completed; `returned` is then the count of output bytes written.
    // False when the filter refused or failed it, or when stop was requested while it waited.
    virtual bool Control(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                         std::size_t& returned, std::stop_token stop) = 0;
};

}  // namespace tastrel::HidUsbFilter
