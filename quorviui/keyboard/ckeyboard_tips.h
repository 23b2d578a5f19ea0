#pragma once
// The tip window of the keyboard view: a small borderless popup above the key under the mouse that
// shows three lines (the key's description and two tip texts) on a nine-grid background picture.
// It never takes focus and paints itself.

#include <memory>
#include <string>

#include "quorviui/core/mwindow.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/image.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class CKeyboardTips : public MWindow {
public:
    static constexpr DWORD kStyle = 0x96020080;
    static constexpr CSize kSize{190, 100};
    // A timer with this id hides the window when it fires.
    static constexpr UINT kHideTimerId = 10;
    static constexpr Argb kTitleColour{0xFFC8C8C8};
    static constexpr Argb kTextColour{0xFFFFFFFF};

    const char* GetWindowClassName() const override { return "KeyboardTip Window"; }
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

    // Creates the (hidden) window owned by `owner`; texts are drawn in `font_family`.
    HWND CreateTips(HWND owner, const std::string& font_family);
    // Background picture from the skin folder; 0 when it cannot be loaded.
    BOOL LoadBKImage(const std::string& path);
    void SetBackMode(enumBackMode mode, int corner_size);
    // Stores the texts and the anchor (screen coordinates); with a title, moves the window so that
    // it stands centred above the anchor and repaints it. Unchanged values return at once.
    void SetAirBladderMsg(const std::string& title, const std::string& text, const std::string& text2, CPoint anchor);
    void ShowTips(BOOL show);
    bool IsShown() const { return IsWindowVisible() != 0; }

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetText() const { return m_text; }
    const std::string& GetText2() const { return m_text2; }
    CPoint GetAnchor() const { return m_anchor; }
    enumBackMode GetBackMode() const { return m_backMode; }
    int GetCornerSize() const { return m_cornerSize; }

private:
    void Paint();

    std::string m_title;
    std::string m_text;
    std::string m_text2;
    CPoint m_anchor;
    std::unique_ptr<Image> m_background;
    enumBackMode m_backMode = BACK_MODE_STRETCH;
    int m_cornerSize = 18;
    std::string m_family;
    Surface m_buffer;
};

}  // namespace quorvi
