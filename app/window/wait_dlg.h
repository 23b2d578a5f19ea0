#pragma once
// The busy square shown while the worker talks to the keyboard: the "loading" animation on dark grey,
// over the main window. It has no button: the worker's job ends it, or the tray's close-behaviour
// command closes it. Keys pressed while it has the focus may go to a handler of the owner's.

#include <functional>

#include "quorviui/core/mdialog.h"

namespace tastrel {

class WaitDlg final : public quorvi::MDialog {
public:
    static constexpr const char* kTitle = "WaitDlg";
    static constexpr int kSize = 102;
    static constexpr quorvi::UINT kAnimationId = 30;

    quorvi::BOOL OnInitDialog() override;
    void InitUI(quorvi::CRect client) override;
    void UISize(quorvi::CRect) override {}
    quorvi::LRESULT OnMessage(quorvi::UINT, quorvi::UINT, quorvi::WPARAM, quorvi::LPARAM) override { return 0; }
    quorvi::LRESULT OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

    // Takes the virtual key of each key pressed while the dialog has the focus; true when it used it.
    void SetKeyHandler(std::function<bool(quorvi::UINT virtual_key)> handler) { key_handler_ = std::move(handler); }

    // Creates the window over `owner`, centred on it. False when it cannot be created.
    bool CreateOver(quorvi::MWindow& owner);

private:
    std::function<bool(quorvi::UINT)> key_handler_;
};

}  // namespace tastrel
