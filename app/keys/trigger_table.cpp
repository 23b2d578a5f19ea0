/*
 * Packs key codes into the filter's trigger table and reads them back, and converts key
 * notifications to and from their four bytes. Both kinds of data start with the code, low byte
 * first.
 */
#include "app/keys/trigger_table.h"

#include <algorithm>

namespace tastrel {

TriggerTable BuildTriggerTable(std::span<const int> key_codes) {
    TriggerTable table{};
    // Unused entries stay all zero, which WithheldKeyCodes skips as code 0.
    const std::size_t count = std::min(key_codes.size(), kTriggerTableEntries);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = table.data() + i * 4;
        // Only the low 16 bits are kept: code 0x1E4 becomes the bytes 0xE4, 0x01.
        entry[0] = static_cast<std::uint8_t>(key_codes[i] & 0xFF);
        entry[1] = static_cast<std::uint8_t>((key_codes[i] >> 8) & 0xFF);
        entry[2] = kTriggerEntryKind;
        entry[3] = kTriggerFlagWithheld;
    }
    return table;
}

std::vector<int> WithheldKeyCodes(std::span<const std::uint8_t> table) {
    std::vector<int> codes;
    // A trailing piece shorter than 4 bytes is not read.
    for (std::size_t offset = 0; offset + 4 <= table.size(); offset += 4) {
        const int code = table[offset] | table[offset + 1] << 8;
        if (code != 0 && (table[offset + 3] & kTriggerFlagWithheld)) codes.push_back(code);
    }
    return codes;
}

std::array<std::uint8_t, kKeyNotificationSize> EncodeKeyNotification(const KeyNotification& notification) {
    return {static_cast<std::uint8_t>(notification.code & 0xFF),
            static_cast<std::uint8_t>((notification.code >> 8) & 0xFF),
            static_cast<std::uint8_t>(notification.kind), static_cast<std::uint8_t>(notification.pressed ? 1 : 0)};
}

// Only bit 0 of the last byte counts, so 0x03 also reads as a press.
KeyNotification DecodeKeyNotification(std::span<const std::uint8_t, kKeyNotificationSize> bytes) {
    return {bytes[0] | bytes[1] << 8, bytes[2], (bytes[3] & 0x01) != 0};
}

}  // namespace tastrel
