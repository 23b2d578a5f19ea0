/*
 * Implements a caption control that builds a fresh TextLayout whenever it needs one, from the
 * caption, font, alignment flags and width, and can style the first occurrence of the mark. The
 * setters store a flag or colour and call Refresh. GetVirtualHeight and MaxScroll measure the
 * layout against the control's height to bound m_nScroll. OnControlScroll moves m_nScroll and
 * RenderState lifts the text by it. OnBaseMessage passes to the parent, or returns 0 when there is
 * none.
 */
#include "quorviui/controls/mtext.h"

#include <algorithm>

#include "quorviui/controls/composite.h"
#include "quorviui/controls/plain_look.h"

namespace quorvi {

MText::MText(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible)
    : MControlFont(parent, id, rect, text, visible), m_markColor(plain_look::kAccent) {}

void MText::EnableMultiLine(BOOL enable) {
    m_bMultiLine = enable ? 1 : 0;
    // Wrapping changes the text's height, so an old offset could point past the end; going back to
    // the top avoids that.
    m_nScroll = 0;
    Refresh();
}

void MText::EnableVCenter(BOOL enable) {
    m_bVCenter = enable ? 1 : 0;
    Refresh();
}

void MText::EnableShadow(BOOL enable, Argb colour) {
    m_bShadow = enable ? 1 : 0;
    m_shadowColor = colour;
    Refresh();
}

void MText::EnableTextBack(BOOL enable, Argb colour) {
    m_bTextBack = enable ? 1 : 0;
    m_backColor = colour;
    Refresh();
}

void MText::SetMarkText(const std::string& mark) { SetMarkText(mark, m_markColor, m_nMarkSize); }

void MText::SetMarkText(const std::string& mark, Argb colour) { SetMarkText(mark, colour, m_nMarkSize); }

void MText::SetMarkText(const std::string& mark, Argb colour, int size) {
    m_strMark = mark;
    m_markColor = colour;
    // A negative size is stored as 0, which leaves the mark at the caption's own font size.
    m_nMarkSize = std::max(0, size);
    Refresh();
}

void MText::SetTitleMarkText(const std::string& title, const std::string& mark, int size) {
    SetControlTitle(title.c_str());
    ClearGDIFont();
    SetMarkText(mark, m_markColor, size);
}

void MText::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // A new size can shrink the scroll range. For example, scroll 40 with virtual height 100 and a
    // new height of 80 becomes 20.
    m_nScroll = std::min(m_nScroll, MaxScroll());
}

std::unique_ptr<TextLayout> MText::Layout(bool with_mark) {
    StringFormat format;
    format.h_align = m_uAlignment;
    // Vertical centring replaces the stored vertical alignment with code 4, whatever m_uVAlignment
    // holds.
    format.v_align = m_bVCenter ? 4 : m_uVAlignment;
    format.no_wrap = !m_bMultiLine;
    format.rendering_hint = m_renderingHint;
    auto layout = std::make_unique<TextLayout>(m_strTitle, GetCaptionFont(), format, m_rect.Width());
    if (with_mark && !m_strMark.empty()) {
        // Only the first occurrence is styled; a mark that is not in the caption leaves the layout
        // unstyled.
        const std::size_t at = m_strTitle.find(m_strMark);
        if (at != std::string::npos) layout->SetSpanStyle(at, m_strMark.size(), m_markColor, m_nMarkSize);
    }
    return layout;
}

// An empty caption measures 0 without building a layout; otherwise the mark is included, since its
// size can change line heights.
int MText::GetVirtualHeight() { return m_strTitle.empty() ? 0 : Layout(true)->Size().cy; }

int MText::MaxScroll() { return std::max(0, GetVirtualHeight() - m_rect.Height()); }

BOOL MText::OnControlScroll(int, UINT direction, CPoint) {
    const int max_scroll = MaxScroll();
    // With nothing hidden the step returns 0 and the offset stays as it is.
    if (max_scroll == 0) return 0;
    // One step is a line of the unmarked text, at least 1 pixel; direction 1 scrolls down and any
    // other value scrolls up.
    const int line = std::max(1, int(Layout(false)->LineHeight()));
    const int scroll = std::clamp(m_nScroll + (direction == 1 ? line : -line), 0, max_scroll);
    if (scroll != m_nScroll) {
        m_nScroll = scroll;
        Refresh();
    }
    return 1;
}

LRESULT MText::OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wparam, lparam) : 0;
}

LRESULT MText::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    return ForwardChildUpdate(*this, rect, reset, control);
}

void MText::DrawControl(DrawContext& dc, CRect) { DrawCachedStates(dc, 0, 1, 0); }

void MText::RenderState(DrawContext& cache, const CRect& slot, int, const TextLayout*, int) {
    if (m_bTextBack) cache.FillRect(slot, m_backColor);
    if (m_strTitle.empty()) return;
    auto layout = Layout(true);
    // Text taller than the control is read from its top, scrolled by the wheel.
    CRect box = slot;
    // Shorter text keeps the slot, so alignment and centring apply inside it; taller text gets a
    // box of its full height, lifted by m_nScroll.
    if (layout->Size().cy > slot.Height()) box = CRect(slot.left, slot.top - m_nScroll, slot.right, slot.top - m_nScroll + layout->Size().cy);
    ClipScope clip(cache, slot);
    // The shadow is drawn first, one pixel right and down, from the unmarked layout, so it lies
    // beneath the text in a single colour.
    if (m_bShadow) Layout(false)->Draw(cache, box, m_shadowColor, CPoint(1, 1));
    layout->Draw(cache, box, m_bEnabled ? m_textColor : kDisabledTextColour);
}

}  // namespace quorvi
