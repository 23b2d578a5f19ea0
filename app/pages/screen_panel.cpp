/*
 * Shows a one-line notice on the lighting page when the chosen light record carries the screen
 * flag, and switches the shared keyboard view to live colours for it. Build must run before Place
 * and ShowFor, because both use the notice and view pointers it sets. Capture is switched on or
 * off through the host's screen engine, apart from what is shown.
 */
#include "app/pages/screen_panel.h"

#include "app/lighting/light_flags.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/program_engines.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {
namespace {

constexpr int kNoticeHeight = 48;
constexpr int kInset = 8;

}  // namespace

void ScreenPanel::Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view) {
    view_ = &view;
    notice_ = AddControl<quorvi::MText>(panel, lighting::kScreenNoticeId);
    notice_->EnableMultiLine(1);
    texts_.Caption(notice_, lighting::kScreenNoticeText);
    notice_->SetVisible(0);
}

void ScreenPanel::Place(quorvi::CRect side) {
    // The notice spans the side less 8 on each side and starts 4 below its top, 48 tall; a side
    // from 0 to 300 across gives 8 to 292, rows 4 to 52.
    notice_->SetRect(quorvi::CRect(side.left + kInset, side.top + 4, side.right - kInset, side.top + 4 + kNoticeHeight));
}

void ScreenPanel::ShowFor(const LightRecord& row) {
    const bool screen = (row.config_func & LF_SCREEN) != 0;
    notice_->SetVisible(screen ? 1 : 0);
    if (!screen) return;
    // The view's mode changes only for a screen row; for any other row the view is left as it was.
    view_->SetKeyboardCtrlMode(quorvi::KeyboardCtrl::kModeLiveColors);
    // Dark until the first frame of the screen comes.
    view_->ResetAllItemsColor(quorvi::ColorRef(0));
}

void ScreenPanel::SetCaptureWanted(bool wanted) { host_.Engines().Screen().SetActive(wanted); }

}  // namespace tastrel
