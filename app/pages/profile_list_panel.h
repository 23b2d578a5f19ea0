#pragma once
// The profile list beside the key view of the key-assignment page: the user's profiles, the one in use
// marked, and switching, making, renaming, deleting, importing and exporting them.

#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class MControl;
}

namespace tastrel {

class ProfileListPanel {
public:
    ProfileListPanel(PageHost& host, PageTexts& texts) : host_(host), texts_(texts) {}

    void Build(quorvi::MControl& panel);
    void Place(quorvi::CRect area);
    void AddRoutes(ControlDispatchTable& table);

    // Makes the profile the one in use, as a choice in the list does: it is marked active in the
    // database, its keys are withheld and its data goes to the keyboard. False when there is no such
    // profile.
    bool SwitchTo(int profile_id);

private:
    PageHost& host_;
    PageTexts& texts_;
};

}  // namespace tastrel
