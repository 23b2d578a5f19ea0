/*
 * Saves the user's light-mode and profile choices to the database and copies them into the window
 * state, where the jobs that send them read them.
 */
#include "app/window/keyboard_choices.h"

#include <string>

namespace tastrel {

void ChooseActiveLightMode(KeyboardDB& database, WindowState& state, const LightRecord& row) {
    state.ChooseLightMode(row.mode, row.config_func);
    database.SetActiveLightMode(kSharedLightingProfile, row.mode);
}

bool ChooseActiveProfile(KeyboardDB& database, WindowState& state, int profile_id) {
    std::string name;
    // The name is only fetched to check that the profile exists: an unknown id returns here,
    // before anything is stored or changed.
    if (!database.GetProfileName(profile_id, name)) return false;
    database.SetActiveProfile(profile_id);
    state.active_profile = profile_id;
    state.key_layer = 0;
    return true;
}

}  // namespace tastrel
