/*
 * Jobs that bring the keyboard in line with the database and the window state: each one first
 * selects the model in use on the device layer, then sends profiles, key assignments, lighting,
 * key colours or a reset. All context (devices, database, state, engines, sleeper) comes through
 * c_. The device type decides the protocol: up to 200 is the output-report family and 201 to 299
 * the feature-report family, and some jobs treat the two differently. Light-mode bookkeeping in
 * the state (light_mode_sent) decides whether the next light update is a full select or only a
 * parameter change.
 */
#include "app/window/keyboard_jobs.h"

#include "app/device/key_sync.h"
#include "app/device/light_commands.h"
#include "app/keys/assignment_types.h"
#include "app/lighting/light_flags.h"
#include "app/store/default_profiles.h"

namespace tastrel {
namespace {

// Output-report family and feature-report family, by device type.
constexpr int kLastOutputFamilyType = 200;
constexpr int kFirstFeatureFamilyType = 201;
constexpr int kLastFeatureFamilyType = 299;

// Example: type 150 and also 0 or negatives count as output family; 250 is feature family; 300 is
// in neither, so SendKeyAssignments sends nothing for it.
bool IsOutputFamily(int device_type) { return device_type <= kLastOutputFamilyType; }
bool IsFeatureFamily(int device_type) {
    return device_type >= kFirstFeatureFamilyType && device_type <= kLastFeatureFamilyType;
}

}  // namespace

// Gathers one entry per distinct macro id; rows that are not macros, repeated ids and macros the
// database lacks are skipped.
MacroContents MacroContentsOf(KeyboardDB& database, const std::vector<KeyAssignmentRecord>& rows) {
    MacroContents macros;
    for (const KeyAssignmentRecord& row : rows) {
        if (row.macro_type != kAssignmentMacro || macros.contains(row.macro_value)) continue;
        MacroRecord macro;
        if (!database.GetMacro(row.macro_value, macro)) continue;
        macros[row.macro_value] = MacroContent{macro.play_times, database.GetMacroEvents(row.macro_value)};
    }
    return macros;
}

int KeyboardJobs::SelectModelInUse() {
    c_.devices.SelectDeviceType(c_.state.device_type);
    const int mode = c_.devices.ConnectionMode();
    // A negative connection mode from the device layer is reported as 0.
    return mode < 0 ? 0 : mode;
}

void KeyboardJobs::ReloadProfiles() {
    const std::vector<ProfileRecord> profiles = EnsureDefaultProfiles(c_.database, c_.profile_base_name());
    int active = c_.database.GetActiveProfile();
    // With no active profile, the first of the default profiles takes over and is stored; with no
    // profiles at all the state keeps its previous active profile.
    if (active == 0 && !profiles.empty()) {
        active = profiles.front().id;
        c_.database.SetActiveProfile(active);
    }
    if (active != 0) c_.state.active_profile = active;
    // The layer always returns to 0 after a reload.
    c_.state.key_layer = 0;
}

void KeyboardJobs::SendProfile() {
    SelectModelInUse();
    const std::shared_ptr<const LayoutState> layout = c_.state.Layout();
    if (layout->HasPage(kPageKeyAssignment)) {
        ReloadProfiles();
        // Assignments are carried out by the program: the key monitor withholds the profile's keys.
        c_.engine.LoadTriggerTable(c_.state.active_profile, c_.state.key_layer);
    }
    if (layout->HasPage(kPageLighting)) {
        c_.live_stream.SetGrid(*layout);
        c_.screen.Start(layout->col_count, layout->row_count);
    }
}

void KeyboardJobs::SendKeyAssignments() {
    SelectModelInUse();
    const int type = c_.state.device_type;
    const int profile = c_.state.active_profile;
    const int layer = c_.state.key_layer;
    if (IsOutputFamily(type)) {
        const std::vector<KeyAssignmentRecord> rows = c_.database.GetKeyAssignments(profile, layer);
        SyncKeysOutputFamily(c_.devices, c_.sleeper, rows, MacroContentsOf(c_.database, rows),
                             c_.state.Layout()->hardware_index_by_code);
    } else if (IsFeatureFamily(type)) {
        // exchange(0) consumes the request, so the next run without a new request sends the whole
        // layer.
        if (const int key = c_.state.single_key_code.exchange(0); key != 0) {
            KeyAssignmentRecord row;
            if (!c_.database.GetKeyAssignment(profile, layer, key, row)) {
                // A key without a row gives up whatever slot it held.
                row = KeyAssignmentRecord{};
                row.key_code = key;
            }
            SyncKeyFeatureFamily(c_.devices, c_.sleeper, row, MacroContentsOf(c_.database, {row}));
        } else {
            const std::vector<KeyAssignmentRecord> rows = c_.database.GetKeyAssignments(profile, layer);
            SyncLayerFeatureFamily(c_.devices, c_.sleeper, rows, MacroContentsOf(c_.database, rows));
        }
    }
}

void KeyboardJobs::SendLighting() {
    const int connection_mode = SelectModelInUse();
    const int mode = c_.state.current_light_mode;
    LightRecord light;
    // Nothing is sent when the mode has no stored light row.
    if (!c_.database.GetLight(kSharedLightingProfile, mode, light)) return;
    const int type = c_.state.device_type;
    const bool sent =
        SendLightUpdate(c_.devices, type, connection_mode, light, c_.state.user_light_slot, c_.state.light_mode_sent);
    // Only a select that reached the keyboard makes the next update a parameter change.
    if (sent && IsOutputFamily(type)) c_.state.NoteLightModeSelected(mode);
}

void KeyboardJobs::SendKeyColours() {
    SelectModelInUse();
    const std::shared_ptr<const LayoutState> layout = c_.state.Layout();
    std::vector<KeyColour> colours;
    // Keys that have no light index in the layout are left out.
    for (const KeyLightRecord& row : c_.database.GetKeyLights(PaintedSetId(c_.state.user_light_slot))) {
        if (const std::optional<int> index = layout->LightIndex(row.key_code)) {
            colours.push_back({*index, quorvi::ColorRef(static_cast<std::uint32_t>(row.key_rgb))});
        }
    }
    UploadKeyColours(c_.devices, c_.sleeper, colours);
}

void KeyboardJobs::SendUserLightSlot() {
    SelectModelInUse();
    // The feature family learns the slot with its next light update instead.
    if (!IsOutputFamily(c_.state.device_type)) return;
    LightRecord light;
    if (!c_.database.GetLight(kSharedLightingProfile, c_.state.current_light_mode, light)) return;
    // The user slot is only sent when the mode's flags include LF_USER_LIGHT; otherwise slot 0 is
    // sent.
    const int slot = (light.config_func & LF_USER_LIGHT) != 0 ? c_.state.user_light_slot.load() : 0;
    tastrel::SendUserLightSlot(c_.devices, light, slot);
}

void KeyboardJobs::FactoryResetKeyboard() {
    const int mode = SelectModelInUse();
    ResetKeyboard(c_.devices, c_.sleeper, c_.state.device_type, mode);
    // After a reset the next light update must select its mode again, and the profiles are
    // reloaded from the database.
    c_.state.light_mode_sent = false;
    ReloadProfiles();
}

}  // namespace tastrel
