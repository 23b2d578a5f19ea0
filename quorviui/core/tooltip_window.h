#pragma once
// The tooltip of a window's controls: a small popup beside the control that shows one line of text,
// never takes focus, and paints itself.

#include <string>

#include "quorviui/core/mwindow.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class TooltipWindow : public MWindow {
public:
    static constexpr int kFontSize = 12;
    static constexpr int kPadding = 5;

    // Shows `text` with its top-left corner at `anchor` (screen coordinates), kept on the screen.
    void Show(HWND owner, const std::string& text, CPoint anchor, const std::string& font_family);
    void Hide();
    bool IsShown() const { return IsWindowVisible() != 0; }
    const std::string& GetText() const { return m_text; }

    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    void Paint();

    std::string m_text;
    std::string m_family;
    Surface m_buffer;
};

}  // namespace quorvi
