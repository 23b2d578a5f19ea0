#pragma once
// The stored row of the light mode the lighting page shows (the shared lighting profile's row of the
// current mode), and how a change of it reaches the keyboard. Handlers read the row afresh, change it and
// store it, then ask for a light update; without a row nothing happens.

#include <functional>
#include <optional>

#include "app/pages/page_host.h"

namespace tastrel {

class CurrentLight {
public:
    explicit CurrentLight(PageHost& host) : host_(host) {}

    std::optional<LightRecord> Read() const;
    // Reads the row, applies `change` and stores it. False, storing nothing, without a row.
    bool Change(const std::function<void(LightRecord& row)>& change);

    // The control bits of the mode shown.
    bool Has(int flag) const { return (host_.State().current_light_config & flag) != 0; }

    // The keyboard learns the stored row by a light update. With the wait dialog for a choice the user
    // waits for; otherwise folded into an update that is still waiting to start, which reads the row only
    // when it runs (so a drag over the colours sends a few updates, and the last colour always arrives).
    void SendAndWait();
    void Send();

private:
    PageHost& host_;
};

}  // namespace tastrel
