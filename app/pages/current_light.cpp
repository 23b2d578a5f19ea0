/*
 * Reads and writes the current light mode's row in the shared lighting profile through the page
 * host, and queues the job that sends the lighting.
 */
#include "app/pages/current_light.h"

#include "app/window/job_table.h"

namespace tastrel {

std::optional<LightRecord> CurrentLight::Read() const {
    LightRecord row;
    if (!host_.Database().GetLight(kSharedLightingProfile, host_.State().current_light_mode, row)) return std::nullopt;
    return row;
}

bool CurrentLight::Change(const std::function<void(LightRecord& row)>& change) {
    std::optional<LightRecord> row = Read();
    if (!row) return false;
    change(*row);
    // Stored under the row's own mode, so a change cannot move the row to another mode.
    host_.Database().UpdateLight(kSharedLightingProfile, row->mode, *row);
    return true;
}

void CurrentLight::SendAndWait() { host_.RunJobWithWait(kJobSendLighting); }

void CurrentLight::Send() { host_.QueueJobOnce(kJobSendLighting); }

}  // namespace tastrel
