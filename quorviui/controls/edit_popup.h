#pragma once
// The window an MEdit's editor shows in over a window with per-pixel alpha: a borderless popup at
// the editor's place on screen that never takes the keyboard focus (keys keep going to the field's
// window), paints the editor opaque, blinks its caret, and hands its mouse input to the field.

#include "quorviui/core/mwindow.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class MEdit;

class EditPopup : public MWindow {
public:
    // The caret's blink timer of the popup.
    static constexpr UINT kCaretTimerId = 6553;

    explicit EditPopup(MEdit& owner) : owner_(owner) {}

    const char* GetWindowClassName() const override { return "QEditWindow"; }
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

    // Shows the popup over `screen` (screen coordinates), owned by `owner_window`.
    void ShowAt(HWND owner_window, CRect screen);
    void Hide();
    void Repaint();
    // Starts or stops the caret; the caret restarts visible.
    void SetCaretOn(bool on);

private:
    void Paint();

    MEdit& owner_;
    Surface buffer_;
    bool caret_on_ = false;
    bool caret_phase_ = false;
};

}  // namespace quorvi
