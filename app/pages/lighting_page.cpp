#include "app/pages/lighting_page.h"

#include <algorithm>

#include "app/lighting/light_flags.h"
#include "app/pages/keyboard_view_filler.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/keyboard_choices.h"
#include "app/window/presence_tracker.h"
#include "app/window/program_engines.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/core/mwindow.h"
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
// A sound capture started or stopped failing (posted from the capture's thread).
constexpr quorvi::UINT kMsgCaptureChanged = kMsgPageBase + 0x100 * kNavLighting + 1;

}  // namespace

LightingPage::LightingPage(PageHost& host)
    : BasicPage(host, kLightingPageId, kNavLighting),
      light_(host),
      list_(host, texts_, [this](int mode) { ShowMode(mode, Sending::WithWait); }),
      modes_(host, texts_, light_),
      painting_(host, texts_, [this](quorvi::ColorRef colour) { modes_.ChooseColour(colour); }),
      music_(host, texts_),
      screen_(host, texts_) {
    // Only a note goes from the capture threads: the page looks at the captures on its own thread.
    const auto note = [this](bool) { host_.Window().PostMessage(kMsgCaptureChanged, 0, 0); };
    host_.Engines().MusicPicture().SetCaptureListener(note);
    host_.Engines().MusicCapture().SetCaptureListener(note);
}

LightingPage::~LightingPage() {
    host_.Engines().MusicPicture().SetCaptureListener(nullptr);
    host_.Engines().MusicCapture().SetCaptureListener(nullptr);
    host_.Engines().MusicPicture().SetActive(false);
    host_.Engines().Screen().SetActive(false);
}

void LightingPage::Build(quorvi::MTabLayout& panel) {
    view_ = AddControl<KeyboardCtrl>(panel, lighting::kViewId);
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    list_.Build(panel);
    modes_.Build(panel, *view_);
    painting_.Build(panel, *view_);
    music_.Build(panel, *view_);
    screen_.Build(panel, *view_);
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
    const int below_modes = modes_.PlaceColumn(column);
    painting_.PlaceColumn(CRect(column.left, below_modes + kBelowView, column.right, column.bottom));
    modes_.PlaceSide(side);
    music_.Place(side);
    screen_.Place(side);
}

void LightingPage::AddRoutes(ControlDispatchTable& table) {
    list_.AddRoutes(table);
    modes_.AddRoutes(table);
    painting_.AddRoutes(table);
    music_.AddRoutes(table);
}

// ---- what happens around the page ----

void LightingPage::OnShown() {
    page_shown_ = true;
    RefreshModes(Sending::WithWait);
}

void LightingPage::OnHidden() {
    page_shown_ = false;
    UpdateLiveSources();
}

void LightingPage::OnWindowShown(bool shown) {
    window_shown_ = shown;
    UpdateLiveSources();
}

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

void LightingPage::OnProfileApplied() {
    music_.LoadLayer(*host_.State().Layout());
    RefreshModes(Sending::Quietly);
}

void LightingPage::OnLiveColours(const LiveColourFrame& frame) {
    // A frame the worker made just before the mode changed is not painted over the new mode.
    if (view_->GetKeyboardCtrlMode() != KeyboardCtrl::kModeLiveColors) return;
    for (const LiveKeyColour& key : frame) view_->SetKeyColor(static_cast<std::uint32_t>(key.key_code), key.colour);
}

bool LightingPage::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM) {
    if (msg == kMsgCaptureChanged) {
        music_.ShowCaptureState();
        return true;
    }
    if (msg == kMsgKeyboardMusicLevel) {
        music_.ShowLevel(static_cast<int>(wparam));
        return true;
    }
    return false;
}

void LightingPage::UpdateLiveSources() {
    const int config = host_.State().current_light_config;
    const bool seen = page_shown_ && window_shown_;
    music_.SetPictureWanted(seen && music_.ShowsPicture());
    // The window decides from the capture's next call whether levels are wanted; it need not wait a rest.
    if (seen && music_.ShowsOwnEffect()) host_.Engines().MusicCapture().EndRest();
    screen_.SetCaptureWanted(seen && (config & LF_SCREEN) != 0);
    // The worker streams the live colours between jobs; a mode chosen without a job must start it too.
    host_.WakeWorker();
}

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
    ChooseActiveLightMode(host_.Database(), state, row);
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
    modes_.ShowFor(row, state.device_type);
    painting_.ShowFor(row);
    music_.ShowFor(row, state.device_type);
    screen_.ShowFor(row);
    Relayout();
    // After the list is placed: placing it sets its scroll range anew.
    list_.Select(mode);
    UpdateLiveSources();

    // The music and screen modes are streamed or run by the sound capture; every other mode is the
    // keyboard's own and is selected on it.
    const bool keyboard_runs_it = (row.config_func & LF_USER_LIGHT) != 0 || (row.config_func & (LF_MUSIC | LF_SCREEN)) == 0;
    if (!keyboard_runs_it) return;
    if (sending == Sending::WithWait) light_.SendAndWait();
    if (sending == Sending::Quietly) light_.Send();
}

}  // namespace tastrel
