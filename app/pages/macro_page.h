#pragma once
// The macro page: the list of macros, recording, and editing a macro's events and playback settings.

#include "app/pages/basic_page.h"
#include "app/window/frame_layout.h"

namespace tastrel {

class MacroPage final : public BasicPage {
public:
    explicit MacroPage(PageHost& host) : BasicPage(host, kMacroPageId, kNavMacros) {}

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
};

}  // namespace tastrel
