/*
 * Builds and runs the close-behaviour question. InitUI lays out a centred title, two radio buttons
 * in one group and a confirm button. OnInitDialog makes the window topmost and checks the choice
 * that matches the stored exit mode. OnMessage writes the chosen mode back when confirm is clicked
 * and ends the dialog. Ask opens the window over its owner and runs it modally.
 */
#include "app/window/close_window_tip_dlg.h"

#include <string>

#include "app/window/window_style.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr int kQuestionText = 170;  // also the label of the exit choice
constexpr int kHideText = 171;
constexpr int kConfirmText = 22;
constexpr const char* kRadioSkin = "btn_radiobox.png";
constexpr int kRadioStates = 8;
constexpr const char* kGroup = "exit_mode";

}  // namespace

CloseWindowTipDlg::CloseWindowTipDlg(const SettingsStore& settings, TextSource texts)
    : settings_(settings), texts_(std::move(texts)) {}

BOOL CloseWindowTipDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    ModifyExStyle(0, WS_EX_TOPMOST);
    SetWindowPos(0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Only a stored exit mode preselects exit; hide is checked when the mode is unchosen or hide.
    const UINT preselected = settings_.ReadSetting(kSettingExitMode) == kExitModeExit ? kExitId : kHideId;
    if (auto* radio = dynamic_cast<CRadioButton*>(GetControl(preselected))) radio->SetCheck(1);
    return 1;
}

void CloseWindowTipDlg::InitUI(CRect client) {
    const int w = client.Width(), h = client.Height();
    const std::string question = texts_(kQuestionText);
    if (auto* title = dynamic_cast<MText*>(CreateControl("MText", kTitleId, {w / 2 - 130, 5, w / 2 + 130, 35}, question.c_str()))) {
        title->SetAlignment(kAlignCentre);
    }
    const std::pair<UINT, CRect> radios[] = {{kHideId, {30, 60, 355, 90}}, {kExitId, {30, 95, 355, 125}}};
    for (const auto& [id, rect] : radios) {
        // The exit radio shows the question's own text.
        const std::string text = texts_(id == kHideId ? kHideText : kQuestionText);
        if (auto* radio = dynamic_cast<CRadioButton*>(CreateControl("CRadioButton", id, rect, text.c_str()))) {
            radio->SetImage(kRadioSkin, kRadioStates);
            radio->SetGroupName(kGroup);
        }
    }
    // Hide starts checked; OnInitDialog may move the check to exit.
    if (auto* hide = dynamic_cast<CRadioButton*>(GetControl(kHideId))) hide->SetCheck(1);
    const std::string confirm = texts_(kConfirmText);
    if (auto* button = dynamic_cast<MButton*>(CreateControl("MButton", kConfirmId, {w - 120, h - 50, w - 20, h - 20}, confirm.c_str()))) {
        button->SetImage(kApplyButtonSkin, MButton::kStateCount);
    }
}

LRESULT CloseWindowTipDlg::OnMessage(UINT id, UINT code, WPARAM, LPARAM) {
    // Only clicks are handled: other notifications return 0, and any click returns 1.
    if (code != QN_CLICKED) return 0;
    if (id == kConfirmId) {
        const auto* hide = dynamic_cast<CRadioButton*>(GetControl(kHideId));
        // If the hide radio cannot be found, the answer stored is exit.
        const bool hide_chosen = hide && hide->GetCheck();
        // The mode is stored as text, "1" for hide or "2" for exit.
        settings_.WriteSetting(kSettingExitMode, std::to_string(hide_chosen ? kExitModeHide : kExitModeExit));
        DoOK();
    }
    return 1;
}

bool CloseWindowTipDlg::Open(MWindow& owner) {
    // kTitle is one of the titles CloseAuxiliaryWindows closes, so that call also ends this
    // question.
    if (!Create(owner.GetSafeHwnd(), kTitle, kDialogStyle, 0, {0, 0, kWidth, kHeight})) return false;
    CenterWindow(&owner);
    return true;
}

void CloseWindowTipDlg::Ask(MWindow& owner) {
    if (Open(owner)) ShowModal(SW_SHOW);
}

}  // namespace tastrel
