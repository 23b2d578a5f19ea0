/*
 * Lays out, draws and drives a row or column of tabs held in m_items, each of which may own a page
 * control. RefreshItems places every visible tab end to end inside the strip from the paddings and
 * sizes, and runs after anything that changes geometry. The mouse handlers go from hover
 * (SetHover, which also shows the tab's tooltip) to press (QN_PARTPRESSED) and then release on the
 * same tab into SetSelectItem. SetSelectItem sends QN_CLICKED, shows only the selected tab's page
 * and may start a slide. The slide is driven by a timer that moves an MPanel page's offset toward
 * zero on each tick, and child messages go up to the parent.
 */
#include "quorviui/controls/mtab_ctrl.h"

#include <algorithm>
#include <utility>

#include "quorviui/controls/composite.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/plain_look.h"
#include "quorviui/core/control_creation.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {
namespace {

// Tabs with an image carry their glyph in the upper part and the text in a band at the bottom.
constexpr int kTextBand = 30;
// Horizontal inset of the text in the band under an image tab.
constexpr int kTextInset = 4;
// Thickness of the accent bar that marks the selected plain tab.
constexpr int kMarker = 3;
// Translucent white laid over a hovered plain tab.
constexpr Argb kHoverBack{0x18FFFFFF};

}  // namespace

MTabCtrl::MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

void MTabCtrl::SetControlRect(CRect rect) {
    // Tabs are laid out from the control's rectangle, so a move or resize must redo the layout.
    MControlFont::SetControlRect(rect);
    RefreshItems();
}

CRect MTabCtrl::GetStripRect() const {
    // A strip size of 0 makes the whole control the strip; otherwise the strip is a band m_nStrip
    // wide at the left (vertical) or tall at the top (horizontal).
    if (m_nStrip <= 0) return m_rect;
    if (m_type == TAB_TYPE_VERTICAL) return CRect(m_rect.left, m_rect.top, m_rect.left + m_nStrip, m_rect.bottom);
    return CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.top + m_nStrip);
}

void MTabCtrl::RefreshItems() {
    const CRect strip = GetStripRect();
    const bool vertical = m_type == TAB_TYPE_VERTICAL;
    CPoint at(strip.left + m_padLeft, strip.top + m_padTop);
    for (TabItemInfo& item : m_items) {
        if (!item.visible) {
            // Hidden tabs get an empty rect and take no space; DrawControl and IndexAt skip them.
            item.rect = CRect();
            continue;
        }
        // Across the strip a tab fills the strip between the paddings unless it has its own size.
        const int across = vertical ? strip.Width() - m_padLeft - m_padRight : strip.Height() - m_padTop - m_padBottom;
        const int width = item.width > 0 ? item.width : vertical ? across : m_itemSize.cx;
        // First match wins. Width is the tab's own, else the strip's inner width (vertical) or
        // m_itemSize.cx. Height is the tab's own, else m_itemSize.cy, else equal to the width
        // (vertical) or the strip's inner height (horizontal). E.g. a horizontal strip 40 high
        // with no padding and the default item size gives plain tabs of 80x40.
        const int height = item.height > 0 ? item.height : m_itemSize.cy > 0 ? m_itemSize.cy : vertical ? width : across;
        item.rect = CRect(at, CSize(width, height));
        // Tabs are packed end to end with no gap; any part past the strip is cut off by the clip
        // in DrawControl and the strip test in IndexAt.
        if (vertical) at.y += height;
        else at.x += width;
    }
    UpdateControl(1);
}

int MTabCtrl::InsertItem(UINT id, const std::string& text, const std::string& image_path, MControl* page, int frame_count,
                         int width) {
    TabItemInfo item;
    item.id = id;
    item.text = text;
    item.page = page;
    // -1 picks kDefaultFrames, and any other count is at least 1, so the frame index computed in
    // DrawControl stays at 0 or above.
    item.frame_count = frame_count == -1 ? kDefaultFrames : std::max(1, frame_count);
    // Without a manager or a path the tab has no image and is drawn plain.
    if (!image_path.empty() && m_pManager) item.image = m_pManager->AddImgResInfo(image_path, item.frame_count);
    // An image tab takes the frame's size unless a width is given; a plain tab keeps 0, so
    // RefreshItems uses the item size.
    item.width = width > 0 ? width : item.image ? item.image->frame_width : 0;
    item.height = item.image ? item.image->height : 0;
    m_items.push_back(item);
    RefreshItems();
    // Tabs are always appended, so the new one has the last index.
    return GetItemCount() - 1;
}

BOOL MTabCtrl::DeleteItem(int index) {
    if (!IsValid(index)) return 0;
    // A slide on the removed tab's page is stopped first, while m_nSelected still names it, so
    // that page's offset can be reset.
    if (index == m_nSelected && m_bSliding) StopSlide();
    m_items.erase(m_items.begin() + index);
    // Selections after the removed tab shift down by one, and one on it becomes -1; e.g. with tabs
    // 0..3 and 2 selected, deleting 1 leaves 1 selected.
    for (int* selection : {&m_nSelected, &m_nPrevSelected}) {
        if (*selection == index) *selection = -1;
        else if (*selection > index) --*selection;
    }
    // Hover and press are cleared because their indices may now name other tabs.
    m_nHover = m_nPressed = -1;
    RefreshItems();
    return 1;
}

UINT MTabCtrl::GetItemID(int index) const { return IsValid(index) ? m_items[index].id : 0; }

const TabItemInfo* MTabCtrl::GetItemInfo(int index) const { return IsValid(index) ? &m_items[index] : nullptr; }

BOOL MTabCtrl::SetItemText(int index, const std::string& text) {
    if (!IsValid(index)) return 0;
    m_items[index].text = text;
    // A text change does not touch the layout, so RefreshItems is not run.
    Refresh();
    return 1;
}

BOOL MTabCtrl::SetItemVisible(int index, BOOL visible) {
    if (!IsValid(index)) return 0;
    m_items[index].visible = visible ? 1 : 0;
    RefreshItems();
    return 1;
}

BOOL MTabCtrl::GetItemVisible(int index) const { return IsValid(index) ? m_items[index].visible : 0; }

BOOL MTabCtrl::SetItemWidth(int index, int width, BOOL refresh) {
    // Negative sizes are refused; 0 gives the tab back to the default sizing in RefreshItems.
    if (!IsValid(index) || width < 0) return 0;
    m_items[index].width = width;
    // With refresh 0, several sizes can be set before a single RefreshItems call.
    if (refresh) RefreshItems();
    return 1;
}

BOOL MTabCtrl::SetItemHeight(int index, int height, BOOL refresh) {
    if (!IsValid(index) || height < 0) return 0;
    m_items[index].height = height;
    if (refresh) RefreshItems();
    return 1;
}

void MTabCtrl::SetTabType(TAB_TYPE type) {
    m_type = type;
    RefreshItems();
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
    m_padLeft = left;
    m_padRight = right;
    RefreshItems();
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
    m_padTop = top;
    m_padBottom = bottom;
    RefreshItems();
}

void MTabCtrl::SetTabCtrlHeight(int height) {
    // A negative size becomes 0, which makes the whole control the strip.
    m_nStrip = std::max(0, height);
    RefreshItems();
}

// One strip size serves both layouts; it is read as a width only for vertical tabs.
void MTabCtrl::SetTabCtrlWidth(int width) { SetTabCtrlHeight(width); }

void MTabCtrl::SetItemSize(int width, int height) {
    m_itemSize = CSize(width, height);
    RefreshItems();
}

MControl* MTabCtrl::CreatePanel(const char* class_name, UINT id, CRect rect) {
    return quorvi::CreateControl(kControlList, this, *this, class_name, id, rect, nullptr, 0, 1);
}

int MTabCtrl::IndexAt(CPoint point) const {
    // A point outside the strip never hits a tab, even where a tab rect runs past it.
    if (!GetStripRect().PtInRect(point)) return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i].visible && m_items[i].rect.PtInRect(point)) return i;
    return -1;
}

void MTabCtrl::SetTabTooltip(int index, const std::string& text) {
    if (IsValid(index)) m_items[index].tooltip = text;
}

void MTabCtrl::ClearTabTooltip() {
    for (TabItemInfo& item : m_items) item.tooltip.clear();
    // The tooltip on screen is cleared only if it belongs to this control.
    if (m_pManager && m_pManager->GetTooltipCtrlID() == m_uID) m_pManager->ClearTooltip();
}

void MTabCtrl::SetHover(int index) {
    if (index == m_nHover) return;
    // Only the hover state 1 is changed here, so a pressed tab keeps state 2 while the mouse
    // crosses other tabs.
    if (IsValid(m_nHover) && m_items[m_nHover].state == 1) m_items[m_nHover].state = 0;
    m_nHover = index;
    if (IsValid(index) && m_items[index].state == 0) m_items[index].state = 1;
    if (m_pManager) {
        // Entering a tab with a tooltip shows it over that tab; entering one without, or leaving
        // all tabs, removes this control's tooltip.
        if (IsValid(index) && !m_items[index].tooltip.empty()) m_pManager->SetTooltip(m_items[index].tooltip, m_items[index].rect, m_uID);
        else if (m_pManager->GetTooltipCtrlID() == m_uID) m_pManager->ClearTooltip();
    }
    UpdateControl(0);
}

BOOL MTabCtrl::OnControlMouseMove(UINT, CPoint point) {
    // A disabled control never hovers, and -1 clears any hover.
    const int index = m_bEnabled ? IndexAt(point) : -1;
    SetHover(index);
    SetCursorEx(index >= 0 ? "hand" : "arrow");
    // Moves over empty strip area are not consumed.
    return index >= 0 ? 1 : 0;
}

BOOL MTabCtrl::OnControlLButtonDown(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    m_nPressed = index;
    // State 2 draws the pressed frame until the release.
    m_items[index].state = 2;
    UpdateControl(0);
    SendMessage(QN_PARTPRESSED, WPARAM(index), 0);
    return 1;
}

BOOL MTabCtrl::OnControlLButtonUp(UINT, CPoint point) {
    // m_nPressed is cleared in every case, so a release acts at most once per press.
    const int pressed = std::exchange(m_nPressed, -1);
    if (!IsValid(pressed)) return 0;
    // The tab goes back to hover or normal depending on whether the mouse is still over it.
    m_items[pressed].state = pressed == m_nHover ? 1 : 0;
    UpdateControl(0);
    // Selection needs the release over the same tab; moving off before releasing cancels it.
    if (IndexAt(point) == pressed) SetSelectItem(pressed);
    return 1;
}

int MTabCtrl::SetSelectItem(int index) {
    // Reselecting the current tab or passing an invalid index does nothing and sends nothing.
    if (index == m_nSelected || !IsValid(index)) return m_nSelected;
    const int previous = m_nSelected;
    m_nPrevSelected = previous;
    m_nSelected = index;
    UpdateControl(0);
    SendMessage(QN_CLICKED, WPARAM(index), 0);
    // A running slide is stopped before another may start, since both use the same timer key.
    if (m_bSliding) StopSlide();
    ShowPages();
    // A slide runs only with animation on and a previous valid selection, so the first selection
    // appears at once.
    if (m_bAnimate && IsValid(previous)) StartSlide(previous, index);
    // With an update rect set, that area is repainted as well.
    if (!m_updateRect.IsRectEmpty()) UpdateControl(m_updateRect, 0, 1);
    return previous;
}

void MTabCtrl::ShowPages() {
    MControl* shown = IsValid(m_nSelected) ? m_items[m_nSelected].page : nullptr;
    for (const TabItemInfo& item : m_items)
        if (item.page && item.page != shown) item.page->SetVisible(0);
    if (shown) shown->SetVisible(1);
}

void MTabCtrl::StartSlide(int from, int to) {
    // Only MPanel pages can slide; any other page simply appears.
    auto* page = dynamic_cast<MPanel*>(m_items[to].page);
    if (!page || !m_pManager) return;
    // Moving to a higher index gives positive offsets, and moving to a lower one negative offsets.
    m_nSlideSign = to > from ? 1 : -1;
    m_nSlide = 0;
    m_bSliding = 1;
    // Runs the first step at once, so the page starts fully offset instead of showing in place
    // until the first tick.
    OnControlTimer();
    m_pManager->SetTimer(this, kSlideTimerKey, kSlideIntervalMs);
}

void MTabCtrl::StopSlide() {
    if (m_pManager) m_pManager->KillTimer(this, kSlideTimerKey);
    m_bSliding = 0;
    // Puts the selected page's offset back to zero so it rests where it belongs.
    if (IsValid(m_nSelected))
        if (auto* page = dynamic_cast<MPanel*>(m_items[m_nSelected].page)) page->SetSlideOffset(CPoint());
}

BOOL MTabCtrl::OnControlTimer() {
    if (!m_bSliding || !IsValid(m_nSelected)) return 0;
    auto* page = dynamic_cast<MPanel*>(m_items[m_nSelected].page);
    if (!page) {
        StopSlide();
        return 0;
    }
    const bool vertical = m_type == TAB_TYPE_VERTICAL;
    const int extent = vertical ? page->GetRect().Height() : page->GetRect().Width();
    // left is how much of the slide remains; the page is offset by that amount, which shrinks each
    // tick.
    const int left = extent - m_nSlide;
    if (left <= 0) {
        StopSlide();
        return 1;
    }
    // Going forwards the page comes in from the far side, going back from the near side.
    const int shift = m_nSlideSign * left;
    page->SetSlideOffset(vertical ? CPoint(0, shift) : CPoint(shift, 0));
    // Each tick advances by extent / kSlideSteps, at least 1 pixel; a page 300 wide is offset 300,
    // 270, down to 30, and the eleventh call ends the slide.
    m_nSlide += std::max(1, extent / kSlideSteps);
    UpdateControl(0);
    return 1;
}

LRESULT MTabCtrl::OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    // Messages from pages are passed straight to the parent; without a parent they yield 0.
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wparam, lparam) : 0;
}

LRESULT MTabCtrl::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    return ForwardChildUpdate(*this, rect, reset, control);
}

void MTabCtrl::DrawControl(DrawContext& dc, CRect) {
    const CRect strip = GetStripRect();
    // Drawing is clipped to the strip, so tabs never paint over the pages.
    ClipScope scope(dc, strip);
    const bool vertical = m_type == TAB_TYPE_VERTICAL;
    StringFormat centred;
    centred.h_align = 1;
    centred.v_align = 4;
    const Font font = GetCaptionFont();
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItemInfo& item = m_items[i];
        if (!item.visible || item.rect.IsRectEmpty()) continue;
        const bool selected = i == m_nSelected;
        // The selected tab always draws the pressed frame; other tabs draw their own state.
        const int frame = selected || item.state == 2 ? 2 : item.state;
        CRect text_box = item.rect;
        StringFormat format = centred;
        if (item.image && item.image->image) {
            // The frame index is capped at frame_count - 1, so a one-frame image looks the same in
            // every state.
            dc.DrawImage(*item.image->image, 0, item.rect, item.image->FrameRect(std::min(frame, item.frame_count - 1)));
            // The text goes in a band kTextBand high at the bottom of the tab, or fills the whole
            // tab if the tab is shorter.
            text_box.top = std::max(item.rect.top, item.rect.bottom - kTextBand);
            // The band under the glyph holds two short lines, a little inside the item: a long name wraps
            // instead of running into the item's neighbours or out of the bar.
            text_box = text_box.Deflate(kTextInset, 0);
            format.no_wrap = false;
        } else {
            // A plain tab gets the hover wash, and the selected one an accent bar on its left edge
            // (vertical) or bottom edge (horizontal).
            if (frame == 1) dc.FillRect(item.rect, kHoverBack);
            if (selected) {
                const CRect marker = vertical ? CRect(item.rect.left, item.rect.top, item.rect.left + kMarker, item.rect.bottom)
                                              : CRect(item.rect.left, item.rect.bottom - kMarker, item.rect.right, item.rect.bottom);
                dc.FillRect(marker, plain_look::kAccent);
            }
        }
        // Disabled text colour across the whole control, accent for the selected tab, otherwise
        // the control's text colour.
        const Argb colour = !m_bEnabled ? kDisabledTextColour : selected ? plain_look::kAccent : m_textColor;
        DrawString(dc, item.text, font, text_box, colour, format);
    }
}

}  // namespace quorvi
