/*
 * Builds the fixed query and reset reports and reads the firmware version reply. Every feature
 * command starts with the feature report id and one command byte, with any argument after them.
 */
#include "app/device/control_reports.h"

#include "app/device/report_chunks.h"

#include <algorithm>

namespace tastrel {
namespace {

constexpr std::uint8_t kResetMagic = 0xAA;
constexpr int kResetRequestFillers = 5;

// Value-initialised, so every byte past the command and its arguments is zero.
FeatureReport FeatureCommand(std::uint8_t command) {
    FeatureReport report{};
    report[0] = kFeatureReportId;
    report[1] = command;
    return report;
}

}  // namespace

FeatureReport BuildSlotTableQuery() {
    FeatureReport report = FeatureCommand(kCmdSlotTable);
    report[2] = 0x01;
    return report;
}

FeatureReport BuildFirmwareVersionQuery() {
    return FeatureCommand(kCmdFirmwareVersion);
}

std::uint16_t ParseFirmwareVersion(const FeatureReport& reply) {
    // Major goes in the high byte and minor in the low one: a reply of major 1, minor 2 gives
    // 0x0102, which is 258.
    return static_cast<std::uint16_t>(reply[1] << 8 | reply[2]);
}

FeatureReport BuildFeatureResetReport() {
    FeatureReport report = FeatureCommand(kCmdFeatureReset);
    report[2] = kResetMagic;
    return report;
}

FramedPayload BuildResetRequestFrame() {
    FramedPayload frame = StartFrame(kResetMagic);
    // The fillers start right after the marker and the byte that follows it, so the magic byte
    // appears five more times after that byte.
    std::fill_n(frame.begin() + kFrameMarker.size() + 1, kResetRequestFillers, kResetMagic);
    return frame;
}

FramedPayload BuildResetEndFrame() {
    return StartFrame(0x00);
}

OutputReport BuildOutputResetReport() {
    OutputReport report{};
    report[0] = kOutputReportId;
    report[1] = kCmdOutputReset;
    report[2] = 0xFE;
    report[3] = 0xAA;
    report[4] = 0xFF;
    return report;
}

}  // namespace tastrel
