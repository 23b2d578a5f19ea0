#pragma once
// The key-assignment page: the keyboard view whose keys the user reassigns, the key functions to choose from,
// and the profile list.

#include "app/pages/basic_page.h"
#include "app/pages/profile_list_panel.h"
#include "app/window/frame_layout.h"

namespace tastrel {

class KeyAssignmentPage final : public BasicPage {
public:
    explicit KeyAssignmentPage(PageHost& host)
        : BasicPage(host, kKeyAssignmentPageId, kNavKeyAssignment), profiles_(host, texts_) {}

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
    void OnLayoutLoaded(const LayoutState& layout) override;
    void OnProfileApplied() override;
    void OnLanguageChanged() override;
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

private:
    ProfileListPanel profiles_;
};

}  // namespace tastrel
