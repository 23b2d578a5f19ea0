#include "app/pages/profile_list_panel.h"

#include "app/window/job_table.h"
#include "app/window/program_engines.h"

namespace tastrel {

void ProfileListPanel::Build(quorvi::MControl&) {}

void ProfileListPanel::Place(quorvi::CRect) {}

void ProfileListPanel::AddRoutes(ControlDispatchTable&) {}

bool ProfileListPanel::SwitchTo(int profile_id) {
    KeyboardDB& database = host_.Database();
    std::string name;
    if (!database.GetProfileName(profile_id, name)) return false;
    WindowState& state = host_.State();
    database.SetActiveProfile(profile_id);
    state.active_profile = profile_id;
    state.key_layer = 0;
    host_.Engines().Macros().LoadTriggerTable(profile_id, 0);
    host_.QueueJob(kJobSendProfile);
    return true;
}

}  // namespace tastrel
