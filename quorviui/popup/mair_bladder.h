#pragma once
// The balloon tip of a window: a rounded bubble with an arrow pointing at a spot, holding a short
// text. Each window's manager owns one (PaintManager::SetAirBladderMsg) and reuses it. It hides
// after five seconds (except type 4), when its window loses activation (except mode 5), or when it
// is hidden with the key that showed it.

#include <string>

#include "quorviui/popup/air_bladder_types.h"
#include "quorviui/popup/mpopup_wnd.h"

namespace quorvi {

class MAirBladder : public MPopupWnd {
public:
    static constexpr UINT kHideTimerId = 10;
    static constexpr UINT kHideAfterMs = 5000;
    static constexpr DWORD kStyle = 0x96020080;
    static constexpr int kPadding = 10;
    static constexpr int kArrowSize = 8;
    static constexpr int kArrowInset = 16;
    static constexpr int kMaxTextWidth = 280;
    static constexpr int kFontSize = 13;
    static constexpr int kCorner = 18;
    static constexpr const char* kBackImage = "img_tip_bk.png";
    static constexpr const char* kArrowLeftImage = "img_tip_arrow_left.png";
    static constexpr const char* kArrowRightImage = "img_tip_arrow_right.png";
    static constexpr const char* kArrowTopImage = "img_tip_arrow_top.png";

    MAirBladder();

    // Makes the (hidden) balloon window owned by `owner` and loads its images.
    BOOL CreateBalloon(HWND owner);
    // Places the text with the arrow at (x, y) on the side `type` gives. Identical arguments while
    // the balloon shows change nothing (its hide timer keeps running); otherwise the hide timer
    // starts again, unless the type is AIRBLADDER_TYPE_STAY.
    BOOL SetAirBladderMsg(const std::string& text, int x, int y, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
    // Shows (remembering `key`) or hides the balloon; hiding with another key is refused (0).
    BOOL ShowAirBladder(BOOL show, int key);
    // The window it belongs to lost activation.
    void OnOwnerDeactivated();

    void InitUI(CRect client) override;
    void OnTimer(UINT id) override;

    bool IsShown() const { return m_bShown; }
    const std::string& GetText() const { return m_strText; }
    AIRBLADDER_TYPE GetType() const { return m_type; }
    AIRBLADDER_MODE GetMode() const { return m_mode; }
    int GetShowKey() const { return m_nKey; }
    // Where the arrow's tip is, in screen coordinates.
    CPoint GetAnchor() const { return m_anchor; }
    // The bubble's rectangle inside the window (the rest is the arrow's strip).
    CRect GetBubbleRect() const;
    // The arrow's box inside the window.
    CRect GetArrowRect() const;

private:
    void Hide();
    // Sizes the window to the text and places it so the arrow's tip lies on the anchor.
    void AutoFit();
    bool ArrowOnTop() const;

    std::string m_strText;
    CPoint m_anchor;
    AIRBLADDER_TYPE m_type = AIRBLADDER_TYPE_TOP;
    AIRBLADDER_MODE m_mode = AIRBLADDER_MODE_DIALOG;
    bool m_bHasMessage = false;
    bool m_bShown = false;
    int m_nKey = 0;
    CSize m_textSize;
};

}  // namespace quorvi
