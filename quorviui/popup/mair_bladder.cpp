/*
 * Draws and places a window's balloon tip: a layered popup that never takes activation, whose one
 * control paints a bubble with an arrow and wrapped text. SetAirBladderMsg stores the message and
 * calls AutoFit. AutoFit measures the text, derives the bubble and arrow rectangles, and moves the
 * window so the arrow's tip lands on the anchor; ShowAirBladder then shows it under a key. Hiding
 * goes through Hide, reached from the hide timer, from owner deactivation unless the mode is STAY,
 * and from ShowAirBladder with the matching key. BalloonView reads the balloon's text, type and
 * rectangles at paint time.
 */
#include "quorviui/popup/mair_bladder.h"

#include <algorithm>

#include "quorviui/core/manager.h"
#include "quorviui/core/mcontrol_font.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

constexpr Argb kBubble{0xF0161B22};
constexpr Argb kBubbleEdge{0xFF2A9BA5};  // the accent of the generated skins

// The balloon's one control: the bubble, its arrow and the text.
class BalloonView : public MControlFont {
public:
    BalloonView(MAirBladder* balloon, CRect rect) : MControlFont(balloon, 1, rect), balloon_(balloon) { m_bResponse = 0; }

    void DrawControl(DrawContext& dc, CRect) override {
        // Around the bubble and its arrow the balloon is see-through (the window has per-pixel alpha).
        dc.FillRectReplace(m_rect, Argb(0));
        const CRect bubble = balloon_->GetBubbleRect();
        DrawArrowFirst(dc);
        // Uses the skin's bubble image when it loaded, otherwise draws a rounded rectangle with an
        // accent outline.
        if (const ImgResInfo* back = Image(MAirBladder::kBackImage)) {
            MRender::DrawImageFrame(dc, *back->image, bubble, 0, 0, back->frame_width, back->height, MAirBladder::kCorner);
        } else {
            dc.FillRoundRect(bubble.left, bubble.top, bubble.Width(), bubble.Height(), 6, kBubble);
            // The half-pixel offset and one-pixel shrink put the one-pixel outline on whole pixels
            // just inside the bubble.
            dc.StrokeRoundRect(bubble.left + 0.5, bubble.top + 0.5, bubble.Width() - 1, bubble.Height() - 1, 6, 1, kBubbleEdge);
        }
        StringFormat format;
        format.no_wrap = false;
        // Wraps at kMaxTextWidth, the width AutoFit measured with, and draws inside the bubble
        // less its padding.
        TextLayout text(balloon_->GetText(), Font{GetCaptionFont().family, double(MAirBladder::kFontSize), 0}, format,
                        MAirBladder::kMaxTextWidth);
        text.Draw(dc, bubble.Deflate(MAirBladder::kPadding, MAirBladder::kPadding), m_textColor);
    }

private:
    const ImgResInfo* Image(const char* name) {
        // Returns null when there is no manager or the image did not load, which sends callers to
        // the drawn fallback.
        const ImgResInfo* image = m_pManager ? m_pManager->AddImgResInfo(name, 1) : nullptr;
        return image && image->image ? image : nullptr;
    }

    // The arrow goes down first; the bubble's edge then covers the arrow's open base.
    void DrawArrowFirst(DrawContext& dc) {
        const CRect box = balloon_->GetArrowRect();
        const AIRBLADDER_TYPE type = balloon_->GetType();
        // Top-pointing types, STAY included, share the top arrow image.
        const char* name = type == AIRBLADDER_TYPE_LEFT    ? MAirBladder::kArrowLeftImage
                           : type == AIRBLADDER_TYPE_RIGHT ? MAirBladder::kArrowRightImage
                                                           : MAirBladder::kArrowTopImage;
        if (const ImgResInfo* arrow = Image(name)) {
            dc.DrawImage(*arrow->image, 0, box, arrow->FrameRect(0));
            return;
        }
        // Fallback chevron: two strokes meeting at the middle of the arrow box's outer edge, the
        // same tip AutoFit places on the anchor.
        const double l = box.left, t = box.top, r = box.right, b = box.bottom, cx = (l + r) / 2, cy = (t + b) / 2;
        if (type == AIRBLADDER_TYPE_LEFT) {
            dc.DrawLine(r, t, l, cy, 1.5, kBubbleEdge);
            dc.DrawLine(l, cy, r, b, 1.5, kBubbleEdge);
        } else if (type == AIRBLADDER_TYPE_RIGHT) {
            dc.DrawLine(l, t, r, cy, 1.5, kBubbleEdge);
            dc.DrawLine(r, cy, l, b, 1.5, kBubbleEdge);
        } else {
            dc.DrawLine(l, b, cx, t, 1.5, kBubbleEdge);
            dc.DrawLine(cx, t, r, b, 1.5, kBubbleEdge);
        }
    }

    MAirBladder* balloon_;
};

}  // namespace

// Layered so the area around the bubble and arrow can be see-through.
MAirBladder::MAirBladder() { SetLayeredWindow(1); }

BOOL MAirBladder::CreateBalloon(HWND owner) {
    // It never takes activation: the window it explains stays active.
    const DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    // Created hidden at 1×1; AutoFit sizes and places it, and ShowAirBladder shows it.
    if (!MWindow::Create(owner, "AirBladder Window", kStyle & ~WS_VISIBLE, ex_style, CRect(0, 0, 1, 1))) return 0;
    // Loads the skin images into the window's own manager, the one BalloonView is given in InitUI.
    for (const char* name : {kBackImage, kArrowLeftImage, kArrowRightImage, kArrowTopImage}) m_pm.AddImgResInfo(name, 1);
    return 1;
}

void MAirBladder::InitUI(CRect client) {
    // The view covers the whole client area; AutoFit resizes it along with the window.
    auto* view = new BalloonView(this, client);
    view->SetManager(&m_pm);
    m_pm.AppendControl(view, kControlList);
}

bool MAirBladder::ArrowOnTop() const { return m_type != AIRBLADDER_TYPE_LEFT && m_type != AIRBLADDER_TYPE_RIGHT; }

CRect MAirBladder::GetBubbleRect() const {
    const CSize size(m_textSize.cx + 2 * kPadding, m_textSize.cy + 2 * kPadding);
    // The bubble starts one pixel inside the arrow's strip so its edge covers the arrow's open
    // base. Example: text 100×20 gives a 120×40 bubble at (0, 7) under a top arrow.
    if (ArrowOnTop()) return CRect(CPoint(0, kArrowSize - 1), size);
    if (m_type == AIRBLADDER_TYPE_LEFT) return CRect(CPoint(kArrowSize - 1, 0), size);
    // A right arrow leaves the bubble at the origin and sits past its right edge; a left arrow
    // shifted it right by the same one-pixel overlap.
    return CRect(CPoint(0, 0), size);
}

CRect MAirBladder::GetArrowRect() const {
    const CRect bubble = GetBubbleRect();
    switch (m_type) {
        // Side arrows are 8 wide and 16 tall, centred on the bubble's height.
        case AIRBLADDER_TYPE_LEFT: return CRect(0, bubble.CenterPoint().y - kArrowSize, kArrowSize, bubble.CenterPoint().y + kArrowSize);
        case AIRBLADDER_TYPE_RIGHT:
            return CRect(bubble.right - 1, bubble.CenterPoint().y - kArrowSize, bubble.right - 1 + kArrowSize,
                         bubble.CenterPoint().y + kArrowSize);
        // Arrow centred 16 pixels from the bubble's left end: box (8, 0, 24, 8).
        case AIRBLADDER_TYPE_TOP_LEFT: return CRect(kArrowInset - kArrowSize, 0, kArrowInset + kArrowSize, kArrowSize);
        case AIRBLADDER_TYPE_TOP_RIGHT:
            return CRect(bubble.right - kArrowInset - kArrowSize, 0, bubble.right - kArrowInset + kArrowSize, kArrowSize);
        // Centred top arrow: for a 120-wide bubble the box is (52, 0, 68, 8), tip at x 60.
        default: return CRect(bubble.CenterPoint().x - kArrowSize, 0, bubble.CenterPoint().x + kArrowSize, kArrowSize);
    }
}

void MAirBladder::AutoFit() {
    StringFormat format;
    format.no_wrap = false;
    const std::string family = m_pm.ResolveFontFamily(Manager::GetFontName());
    // The wrapped text's size, at most 280 wide, sets the bubble's size.
    m_textSize = TextLayout(m_strText, Font{family, double(kFontSize), 0}, format, kMaxTextWidth).Size();
    const CRect bubble = GetBubbleRect(), arrow = GetArrowRect();
    // The window spans bubble and arrow: a 120×40 bubble at (0, 7) plus arrow (52, 0, 68, 8) gives
    // a 120×47 window.
    const CRect window = bubble.Union(arrow);
    // The arrow's tip: the middle of its outer edge.
    CPoint tip;
    switch (m_type) {
        case AIRBLADDER_TYPE_LEFT: tip = CPoint(arrow.left, arrow.CenterPoint().y); break;
        case AIRBLADDER_TYPE_RIGHT: tip = CPoint(arrow.right, arrow.CenterPoint().y); break;
        default: tip = CPoint(arrow.CenterPoint().x, arrow.top); break;
    }
    // Anchor (500, 300) minus tip (60, 0) puts the window at (440, 300).
    const CPoint origin = m_anchor - tip;
    SetWindowPos(0, origin.x, origin.y, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Keeps the view the size of the window so the new bubble fits in it.
    for (MControl* control : GetControls()) control->SetRect(CRect(CPoint(), window.Size()));
    m_pm.Invalidate();
}

BOOL MAirBladder::SetAirBladderMsg(const std::string& text, int x, int y, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
    const CPoint anchor(x, y);
    // m_bHasMessage keeps a first call from matching the default field values.
    const bool same = m_bHasMessage && text == m_strText && anchor == m_anchor && type == m_type && mode == m_mode;
    // Repeating the message while it shows must not keep it up for longer. Once it has hidden,
    // the same message is a new one: it needs its timer again, or it would never go.
    if (same && m_bShown) return 1;
    m_bHasMessage = true;
    m_strText = text;
    m_anchor = anchor;
    m_type = type;
    m_mode = mode;
    // The window is moved and sized here but not shown.
    AutoFit();
    // Clearing any pending hide from an earlier message keeps it from hiding a STAY message.
    KillTimer(kHideTimerId);
    if (type != AIRBLADDER_TYPE_STAY) SetTimer(kHideTimerId, kHideAfterMs);
    return 1;
}

BOOL MAirBladder::ShowAirBladder(BOOL show, int key) {
    // Fails until CreateBalloon has made the window.
    if (!GetSafeHwnd()) return 0;
    if (show) {
        m_nKey = key;
        m_bShown = true;
        // SW_SHOWNA shows without activating, so the explained window keeps activation.
        ShowWindow(SW_SHOWNA);
        return 1;
    }
    // While shown, only the key that showed it may hide it; once hidden, any key is accepted.
    if (m_bShown && key != m_nKey) return 0;
    Hide();
    return 1;
}

void MAirBladder::Hide() {
    // With the timer stopped, a balloon shown again without a new message stays until something
    // hides it.
    KillTimer(kHideTimerId);
    m_bShown = false;
    ShowWindow(SW_HIDE);
}

void MAirBladder::OnOwnerDeactivated() {
    // Only a visible balloon is hidden, and STAY mode survives deactivation.
    if (m_bShown && m_mode != AIRBLADDER_MODE_STAY) Hide();
}

void MAirBladder::OnTimer(UINT id) {
    // Fires when the five seconds set by SetAirBladderMsg have passed.
    if (id == kHideTimerId) Hide();
}

}  // namespace quorvi
