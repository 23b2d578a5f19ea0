#pragma once
// The choices the user makes about the keyboard, as both the pages and tastrelctl's commands make them:
// each stores the choice and puts it into the window state, so the job that carries it to the keyboard
// reads it when it runs.

#include "app/store/keyboard_db.h"
#include "app/window/window_state.h"

namespace tastrel {

// The light mode of `row` becomes the active one: stored, and chosen in the state for the next light
// update to select.
void ChooseActiveLightMode(KeyboardDB& database, WindowState& state, const LightRecord& row);

// The profile becomes the active one, on its base layer. False, changing nothing, when it does not exist.
bool ChooseActiveProfile(KeyboardDB& database, WindowState& state, int profile_id);

}  // namespace tastrel
