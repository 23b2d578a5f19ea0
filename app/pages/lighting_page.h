#pragma once
// The lighting page: the keyboard's light modes and their parameters, per-key painting, and the music and screen
// lighting, each in a panel of its own.

#include "app/pages/basic_page.h"
#include "app/window/frame_layout.h"

namespace tastrel {

class LightingPage final : public BasicPage {
public:
    explicit LightingPage(PageHost& host) : BasicPage(host, kLightingPageId, kNavLighting) {}

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
};

}  // namespace tastrel
