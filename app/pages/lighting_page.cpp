#include "app/pages/lighting_page.h"

#include <algorithm>

#include "app/lighting/light_flags.h"
#include "app/pages/keyboard_view_filler.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/presence_tracker.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {
namespace {

using quorvi::CRect;
using quorvi::KeyboardCtrl;

constexpr int kMargin = 15;
constexpr int kListWidth = 200;
constexpr int kColumnWidth = 350;
constexpr int kBelowView = 8;
// The page heading (icon and title) takes the top of the page.
constexpr int kBelowHeading = 50;

}  // namespace

LightingPage::LightingPage(PageHost& host)
    : BasicPage(host, kLightingPageId, kNavLighting),
      light_(host),
      list_(host, texts_, [this](int mode) { ShowMode(mode, Sending::WithWait); }),
      modes_(host, texts_, light_) {}

void LightingPage::Build(quorvi::MTabLayout& panel) {
    view_ = AddControl<KeyboardCtrl>(panel, lighting::kViewId);
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    list_.Build(panel);
    modes_.Build(panel, *view_);
}

void LightingPage::Place(CRect panel) {
    panel_ = panel;
    Relayout();
}

void LightingPage::Relayout() {
    if (!view_ || panel_.IsRectEmpty()) return;
    // The layout's place for the view, but never over the page heading at the top of the page.
    view_->SetRect(view_place_.Offset(0, std::max(0, panel_.top + kBelowHeading - view_place_.top)));
    const int top = std::max(view_->GetRect().bottom, panel_.top) + kBelowView;
    const int bottom = panel_.bottom - kBelowView;
    const CRect list(panel_.left + kMargin, top, panel_.left + kMargin + kListWidth, bottom);
    const CRect column(list.right + kMargin, top, list.right + kMargin + kColumnWidth, bottom);
    const CRect side(column.right + kMargin, top, panel_.right - kMargin, bottom);
    list_.Place(list);
    modes_.PlaceColumn(column);
    modes_.PlaceSide(side);
}

void LightingPage::AddRoutes(ControlDispatchTable& table) {
    list_.AddRoutes(table);
    modes_.AddRoutes(table);
}

// ---- what happens around the page ----

void LightingPage::OnShown() { RefreshModes(Sending::WithWait); }

void LightingPage::OnLayoutLoaded(const LayoutState& layout) {
    FillKeyboardView(*view_, layout);
    if (layout.picture.present) view_place_ = layout.picture.ViewRect();
    modes_.SetLimits(layout);
    Relayout();
    RefreshModes(Sending::Not);
}

void LightingPage::OnPresenceChanged(const PresenceSnapshot& presence) {
    const int mode = presence.decision.connection_mode;
    if (mode == connection_mode_) return;
    connection_mode_ = mode;
    RefreshModes(Sending::Not);
}

void LightingPage::OnProfileApplied() { RefreshModes(Sending::Quietly); }

void LightingPage::RefreshModes(Sending sending) {
    const std::shared_ptr<const LayoutState> layout = host_.State().Layout();
    list_.Fill(*layout, connection_mode_);
    const int active = host_.Database().GetActiveLightMode(kSharedLightingProfile);
    if (active != 0 && list_.Lists(active)) {
        ShowMode(active, sending);
        return;
    }
    const int fallback = list_.Lists(layout->default_mode) ? layout->default_mode : list_.FirstMode();
    if (fallback == 0) return;
    // The keyboard must not keep running a mode the list no longer offers.
    ShowMode(fallback, sending == Sending::WithWait ? Sending::WithWait : Sending::Quietly);
}

void LightingPage::ShowMode(int mode, Sending sending) {
    LightRecord row;
    if (!host_.Database().GetLight(kSharedLightingProfile, mode, row)) return;
    WindowState& state = host_.State();
    state.ChooseLightMode(mode, row.config_func);
    host_.Database().SetActiveLightMode(kSharedLightingProfile, mode);
    list_.Select(mode);
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    modes_.ShowFor(row, state.device_type);
    Relayout();

    // The music and screen modes are streamed or run by the sound capture; every other mode is the
    // keyboard's own and is selected on it.
    const bool keyboard_runs_it = (row.config_func & LF_USER_LIGHT) != 0 || (row.config_func & (LF_MUSIC | LF_SCREEN)) == 0;
    if (!keyboard_runs_it) return;
    if (sending == Sending::WithWait) light_.SendAndWait();
    if (sending == Sending::Quietly) light_.Send();
}

}  // namespace tastrel
