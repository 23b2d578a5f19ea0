#pragma once
// The settings page: language, autostart, the two resets and the update buttons.

#include "app/pages/basic_page.h"
#include "app/window/frame_layout.h"

namespace tastrel {

class SettingsPage final : public BasicPage {
public:
    explicit SettingsPage(PageHost& host) : BasicPage(host, kSettingsPageId, kNavSettings) {}

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
};

}  // namespace tastrel
