#pragma once
// The three report forms the keyboard understands, and which command family a keyboard model speaks.
//  - Output report, 65 bytes: [0][command][length][offset lo][offset hi][payload...]
//  - Feature report, 8 bytes: [7][command][arguments...]
//  - Framed payload, 64 bytes: [BB AA 99 88][command][arguments...], sent as an output report
// Multi-byte numbers are little-endian.

#include <array>
#include <cstdint>

namespace tastrel {

inline constexpr std::size_t kOutputReportSize = 65;
inline constexpr std::size_t kFeatureReportSize = 8;
inline constexpr std::size_t kFramedPayloadSize = 64;
inline constexpr std::size_t kSlotTableSize = 28;

using OutputReport = std::array<std::uint8_t, kOutputReportSize>;
using FeatureReport = std::array<std::uint8_t, kFeatureReportSize>;
using FramedPayload = std::array<std::uint8_t, kFramedPayloadSize>;
// T[1..13]: key codes holding macro slots 1..13; T[14..23]: key codes holding remap slots 1..10; 0 = free.
using SlotTable = std::array<std::uint8_t, kSlotTableSize>;

inline constexpr std::uint8_t kOutputReportId = 0x00;
inline constexpr std::uint8_t kFeatureReportId = 0x07;
inline constexpr std::array<std::uint8_t, 4> kFrameMarker = {0xBB, 0xAA, 0x99, 0x88};

// Output-report commands.
inline constexpr std::uint8_t kCmdKeyMap = 0x8D;
inline constexpr std::uint8_t kCmdMacroTransfer = 0x8E;
inline constexpr std::uint8_t kCmdLightModeSelect = 0x88;
inline constexpr std::uint8_t kCmdLightModeParameters = 0x89;
inline constexpr std::uint8_t kCmdKeyColours = 0x8B;
inline constexpr std::uint8_t kCmdStreamMode = 0xF0;
inline constexpr std::uint8_t kCmdStreamColours = 0xF1;
inline constexpr std::uint8_t kCmdOutputReset = 0xFF;

// Feature-report commands.
inline constexpr std::uint8_t kCmdSlotTable = 0xFB;
inline constexpr std::uint8_t kCmdRemapSlot = 0xFA;
inline constexpr std::uint8_t kCmdSlotBlock = 0xF1;
inline constexpr std::uint8_t kCmdLightMode = 0xF7;
inline constexpr std::uint8_t kCmdFeatureReset = 0xF0;
inline constexpr std::uint8_t kCmdFirmwareVersion = 0xFD;
inline constexpr std::uint8_t kCmdMusicLevel = 0x23;
inline constexpr std::uint8_t kCmdUserLightSlot = 0xFF;

// Framed-payload commands.
inline constexpr std::uint8_t kFrameLightMode = 0xAA;

// Slot counts of the feature family's firmware.
inline constexpr int kMacroSlotCount = 13;
inline constexpr int kRemapSlotCount = 10;

// Command family by device type (the model number of the product description).
enum class CommandFamily { OutputReports, FeatureReports, None };

constexpr CommandFamily FamilyOfDeviceType(int device_type) {
    if (device_type <= 200) return CommandFamily::OutputReports;
    if (device_type <= 299) return CommandFamily::FeatureReports;
    return CommandFamily::None;
}

// Connection modes: the path through which the keyboard is reached. -1 means none.
inline constexpr int kModeCable = 0;
inline constexpr int kModeReceiver = 1;
inline constexpr int kModeBluetooth = 2;

}  // namespace tastrel
