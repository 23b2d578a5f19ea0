#pragma once
// Asks once what the close button should do: hide the window to the tray, or end the program. The
// answer is stored as "exit_mode" (1 hide, 2 exit).

#include "app/core/settings_store.h"
#include "app/window/text_source.h"
#include "quorviui/core/mdialog.h"

namespace tastrel {

inline constexpr int kExitModeNotChosen = 0;
inline constexpr int kExitModeHide = 1;
inline constexpr int kExitModeExit = 2;

class CloseWindowTipDlg final : public quorvi::MDialog {
public:
    static constexpr const char* kTitle = "CloseWindowTipDlg";
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;
    enum ControlId : quorvi::UINT { kTitleId = 30, kHideId = 31, kExitId = 32, kConfirmId = 33 };

    CloseWindowTipDlg(const SettingsStore& settings, TextSource texts);

    quorvi::BOOL OnInitDialog() override;
    void InitUI(quorvi::CRect client) override;
    void UISize(quorvi::CRect) override {}
    quorvi::LRESULT OnMessage(quorvi::UINT id, quorvi::UINT code, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

    // Makes the question's window over `owner`, centred on it; false when it cannot.
    bool Open(quorvi::MWindow& owner);
    // Runs the question modally over `owner`, centred on it.
    void Ask(quorvi::MWindow& owner);

private:
    const SettingsStore& settings_;
    TextSource texts_;
};

}  // namespace tastrel
