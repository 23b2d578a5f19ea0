/*
 * Chooses the report form for each lighting or reset command from FamilyOfDeviceType and the
 * connection mode, then sends it through the manager. The feature family uses paced feature
 * reports by cable and framed payloads in every other mode. Device types in no family send nothing
 * and return false.
 */
#include "app/device/light_commands.h"

#include "app/device/control_reports.h"

namespace tastrel {
namespace {

constexpr int kKeyColourPauseMs = 1;
constexpr int kResetSettleMs = 100;
constexpr int kWirelessResetMs = 1600;

}  // namespace

bool SendLightUpdate(HidDeviceManager& manager, int device_type, int connection_mode, const LightRecord& light,
                     int user_light_slot, bool mode_already_selected) {
    switch (FamilyOfDeviceType(device_type)) {
        case CommandFamily::OutputReports:
            // The caller keeps track of mode_already_selected. Passing false sends only the
            // select, so the parameters take a second call.
            return manager.WriteReport(mode_already_selected ? BuildLightModeParameters(light)
                                                             : BuildLightModeSelect(light.mode));
        case CommandFamily::FeatureReports:
            // Any mode other than the cable, including -1 when nothing is present, takes the
            // framed payload path.
            if (connection_mode == kModeCable) {
                return manager.SendFeature(BuildLightModeFeature(light, user_light_slot), true);
            }
            return manager.WritePayload(BuildLightModeFrame(light, user_light_slot));
        case CommandFamily::None: break;
    }
    return false;
}

bool SendUserLightSlot(HidDeviceManager& manager, const LightRecord& light, int slot_position) {
    return manager.SendFeature(BuildUserLightSlotReport(light, slot_position), true);
}

bool UploadKeyColours(HidDeviceManager& manager, Sleeper& sleeper, std::span<const KeyColour> colours) {
    // The 1 ms pause comes before every chunk, the first included. Chunks after a failure stay
    // unsent.
    for (const OutputReport& chunk : BuildKeyColourReports(BuildKeyColourTable(colours))) {
        sleeper.SleepMs(kKeyColourPauseMs);
        if (!manager.WriteReport(chunk)) return false;
    }
    return true;
}

bool ResetKeyboard(HidDeviceManager& manager, Sleeper& sleeper, int device_type, int connection_mode) {
    bool sent = false;
    switch (FamilyOfDeviceType(device_type)) {
        case CommandFamily::OutputReports:
            sent = manager.WriteReport(BuildOutputResetReport());
            // The settle pause follows even when the write failed.
            sleeper.SleepMs(kResetSettleMs);
            break;
        case CommandFamily::FeatureReports:
            if (connection_mode == kModeCable) {
                sent = manager.SendFeature(BuildFeatureResetReport(), true);
                sleeper.SleepMs(kResetSettleMs);
            } else {
                sent = manager.WritePayload(BuildResetRequestFrame());
                sleeper.SleepMs(kWirelessResetMs);
                // The closing frame goes out even if the reset frame failed; the result is true
                // only if both wrote.
                sent = manager.WritePayload(BuildResetEndFrame()) && sent;
            }
            break;
        case CommandFamily::None: break;
    }
    return sent;
}

bool SendMusicLevel(HidDeviceManager& manager, int music_mode, int colour_index, int level) {
    // Passing false skips the manager's 16 ms feature pacing.
    return manager.SendFeature(BuildMusicLevelReport(music_mode, colour_index, level), false);
}

}  // namespace tastrel
