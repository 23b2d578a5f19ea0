#pragma once
// The bytes exchanged with the key filter. The trigger table lists the keys to withhold: 256 entries of
// 4 bytes (key code, low byte first; the entry kind 7; flags with 0x02 set for a withheld key). A key
// notification reports one press or release of such a key: key code (2 bytes), the event kind byte,
// and bit 0 of the last byte set for a press.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tastrel {

inline constexpr std::size_t kTriggerTableEntries = 256;
inline constexpr std::size_t kTriggerTableSize = kTriggerTableEntries * 4;
// Clearing the table sends this many zero bytes.
inline constexpr std::size_t kClearTriggerTableSize = 256;
inline constexpr std::uint8_t kTriggerEntryKind = 7;
inline constexpr std::uint8_t kTriggerFlagWithheld = 0x02;
inline constexpr std::size_t kKeyNotificationSize = 4;

using TriggerTable = std::array<std::uint8_t, kTriggerTableSize>;

// A table with one entry per key code, in order; codes past the 256th are not entered.
TriggerTable BuildTriggerTable(std::span<const int> key_codes);

// The key codes a table asks to withhold: entries with the withheld flag and a code other than 0.
// Any length is read, entry by entry (a 256-byte clearing table has none).
std::vector<int> WithheldKeyCodes(std::span<const std::uint8_t> table);

struct KeyNotification {
    int code = 0;
    int kind = 0;
    bool pressed = false;

    bool operator==(const KeyNotification&) const = default;
};

std::array<std::uint8_t, kKeyNotificationSize> EncodeKeyNotification(const KeyNotification& notification);
KeyNotification DecodeKeyNotification(std::span<const std::uint8_t, kKeyNotificationSize> bytes);

}  // namespace tastrel
