/*
 * Draws and drives the key-function picker. InitItemInfo takes the fixed items from
 * BuildKeyFuncItems and makes one ItemLook per item, holding the icon from the window's image
 * cache and a caption layout that is shaped lazily and rebuilt when the caption font changes.
 * Mouse input tracks three indices (hovered, pressed and current), and a release over the pressed
 * item sends QN_CLICKED with the item's value and index. Drawing goes through an off-screen cache,
 * which is refilled with the background under the control and all caps whenever the update flag is
 * cleared or the size changes, and is then copied to the window.
 */
#include "quorviui/keyboard/key_func_control.h"

#include <algorithm>
#include <utility>

#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/mrender.h"
#include "quorviui/render/text.h"

namespace quorvi {
namespace {

// Only family, size and style decide whether the cached captions must be reshaped.
bool SameFont(const Font& a, const Font& b) { return a.family == b.family && a.size_px == b.size_px && a.style == b.style; }

// A caption too wide for its cap gets a smaller font, and one of several words ("Scroll Lock" on a
// one-unit key) may also take two lines: the largest size at which either fits is used.
std::unique_ptr<TextLayout> FitCaption(const std::string& text, Font font, CSize cap) {
    constexpr int kInset = 2;
    // A one-unit key 36 pixels wide leaves 32 pixels of room.
    const int room = cap.cx - 2 * kInset;
    // Only a caption that contains a space may be wrapped onto two lines.
    const bool words = text.find(' ') != std::string::npos;
    StringFormat line;
    line.h_align = 1;
    line.v_align = 4;
    StringFormat wrapped = line;
    wrapped.no_wrap = false;
    std::unique_ptr<TextLayout> layout;
    // Each pass tries one pixel smaller. The size is clamped at kMinCaptionPx, and the pass at or
    // below it returns its one-line layout whatever its width, so the loop always ends. Example:
    // "Scroll Lock" at 12 px, too wide for 32 pixels, is first tried wrapped to 32 at 12 px before
    // dropping to 11.
    for (double px = font.size_px;; px -= 1) {
        font.size_px = std::max(px, KeyFuncControl::kMinCaptionPx);
        layout = std::make_unique<TextLayout>(text, font, line);
        if (layout->Size().cx <= room || px <= KeyFuncControl::kMinCaptionPx) return layout;
        if (words) {
            auto two_lines = std::make_unique<TextLayout>(text, font, wrapped, room);
            const CSize size = two_lines->Size();
            // The wrapped layout is taken only when it also fits within the cap's height.
            if (size.cx <= room && size.cy <= cap.cy) return two_lines;
        }
    }
}

}  // namespace

// What an item draws besides its cap: the icon of a media function, the shaped caption of a key.
struct KeyFuncControl::ItemLook {
    const Image* icon = nullptr;  // owned by the window's image cache
    std::unique_ptr<TextLayout> caption;
};

KeyFuncControl::KeyFuncControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

KeyFuncControl::~KeyFuncControl() = default;

void KeyFuncControl::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    LoadIcons();
}

void KeyFuncControl::InitItemInfo() {
    m_items = BuildKeyFuncItems();
    m_looks.clear();
    m_looks.resize(m_items.size());
    // Every item gets a look, so m_looks[i] can be dereferenced for any valid i in LoadIcons,
    // RenderItems and Caption.
    for (auto& look : m_looks) look = std::make_unique<ItemLook>();
    m_nHover = m_nPressed = m_nCurrent = -1;
    // Icons load here when the manager is already set; items built before InitControl get their
    // icons from InitControl instead.
    LoadIcons();
    Refresh();
}

void KeyFuncControl::ClearItems() {
    m_items.clear();
    m_looks.clear();
    m_nHover = m_nPressed = m_nCurrent = -1;
    ClearTooltip();
    Refresh();
}

void KeyFuncControl::LoadIcons() {
    if (!m_pManager) return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].icon.empty()) continue;
        const ImgResInfo* info = m_pManager->AddImgResInfo(m_items[i].icon, 1);
        // A failed load leaves the icon null. A media item has no caption, so only its cap is
        // drawn.
        m_looks[i]->icon = info ? info->image.get() : nullptr;
    }
}

void KeyFuncControl::SetItemCheckByItemData(int value) {
    bool changed = false;
    for (auto& item : m_items) {
        // Value 0 matches nothing, so it clears every check.
        const bool checked = value != 0 && item.value == value;
        // std::exchange returns the old flag, so a refresh happens only when some flag actually
        // changed.
        changed |= std::exchange(item.checked, checked) != checked;
    }
    if (changed) Refresh();
}

BOOL KeyFuncControl::SetItemDesc(int value, const std::string& text) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [value](const KeyFuncItem& item) { return item.value == value; });
    if (it == m_items.end()) return 0;
    it->desc = text;
    // If the described item is under the pointer, its tip is shown again at once with the new
    // text.
    if (int(it - m_items.begin()) == m_nHover) ShowItemTip(m_nHover);
    return 1;
}

BOOL KeyFuncControl::GetCurItemData(int& index, int& value, int& checked, int& media, std::string& desc) const {
    // m_nCurrent is set by a press and reset to -1 by InitItemInfo and ClearItems.
    if (!IsValid(m_nCurrent)) return 0;
    const KeyFuncItem& item = m_items[m_nCurrent];
    index = m_nCurrent;
    value = item.value;
    checked = item.checked ? 1 : 0;
    // media is 1 for items with an icon file, which only the media functions have.
    media = item.icon.empty() ? 0 : 1;
    desc = item.desc;
    return 1;
}

int KeyFuncControl::ItemAt(CPoint point) const {
    if (!m_rect.PtInRect(point)) return -1;
    // Item rectangles are relative to the control, so the point is made local first; the first
    // item whose rectangle holds it wins.
    const CPoint local = point - m_rect.TopLeft();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].rect.PtInRect(local)) return int(i);
    return -1;
}

CRect KeyFuncControl::GetItemRect(int index) const {
    return IsValid(index) ? m_items[index].rect.Offset(m_rect.TopLeft()) : CRect();
}

// ---- input ----

void KeyFuncControl::ShowItemTip(int index) {
    // A key says on its cap what it is; a function's icon gets its description as a tip.
    if (IsValid(index) && !m_items[index].desc.empty() && m_items[index].desc != m_items[index].caption)
        SetTooltip(m_items[index].desc, GetItemRect(index));
    else if (!m_strTooltip.empty())
        ClearTooltip();
}

BOOL KeyFuncControl::OnControlMouseMove(UINT, CPoint point) {
    const int hover = m_bEnabled ? ItemAt(point) : -1;
    // Moves that stay over the same item, or over none, skip the tip update and the repaint.
    if (hover == m_nHover) return hover >= 0 ? 1 : 0;
    m_nHover = hover;
    ShowItemTip(hover);
    Refresh();
    return hover >= 0 ? 1 : 0;
}

BOOL KeyFuncControl::OnControlLButtonDown(UINT, CPoint point) {
    const int index = m_bEnabled ? ItemAt(point) : -1;
    if (index < 0) return 0;
    // A press also makes the item current, and GetCurItemData reports it even if the release lands
    // elsewhere.
    m_nPressed = m_nCurrent = index;
    Refresh();
    return 1;
}

BOOL KeyFuncControl::OnControlLButtonUp(UINT, CPoint point) {
    // The pressed mark is dropped on every release and the control is repainted, so the pressed
    // look goes away even when no click results.
    const int pressed = std::exchange(m_nPressed, -1);
    if (pressed < 0) return 0;
    Refresh();
    // Only a release over the item that was pressed chooses it.
    if (!m_bEnabled || ItemAt(point) != pressed) return 0;
    SendMessage(QN_CLICKED, WPARAM(m_items[pressed].value), LPARAM(pressed));
    return 1;
}

void KeyFuncControl::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Hover and press are dropped so that no stale highlight remains once the control is enabled
    // again; the current item is kept.
    if (!enabled) m_nHover = m_nPressed = -1;
}

// ---- drawing ----

int KeyFuncControl::StateOf(int index) const {
    // The state indexes the skin frames and kPlainCapColors: 0 normal, 1 hover, 2 pressed or
    // checked, 3 disabled. Disabled takes precedence over every other state.
    if (!m_bEnabled) return 3;
    if (index == m_nPressed || m_items[index].checked) return 2;
    return index == m_nHover ? 1 : 0;
}

void KeyFuncControl::DrawControl(DrawContext& dc, CRect) {
    const CSize size = m_rect.Size();
    if (size.cx <= 0 || size.cy <= 0) return;
    // A false m_bUpdate means the cache is stale. The cache first copies what the window already
    // holds under the control, so caps with transparent edges are drawn over the real background.
    if (!m_bUpdate || m_cacheSize != size) {
        UpdateMemDC(dc, size.cx, size.cy);
        DrawContext cache(m_cache);
        cache.Blit(CRect(CPoint(), size), dc.Target(), m_rect.TopLeft());
        RenderItems(cache);
    }
    // Every paint copies the cached picture; the items themselves are rendered only when the cache
    // was rebuilt.
    dc.Blit(m_rect, m_cache, CPoint());
}

void KeyFuncControl::RenderItems(DrawContext& cache) {
    const Argb text = m_bEnabled ? m_textColor : kDisabledTextColour;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const KeyFuncItem& item = m_items[i];
        const int state = StateOf(int(i));
        DrawCap(cache, item.rect, state);
        // An icon is drawn at its natural size, not scaled to the cap, and only items without an
        // icon show a caption.
        if (const Image* icon = m_looks[i]->icon) {
            const CSize natural = icon->Size();
            const CPoint at = item.rect.TopLeft() + MRender::GetOriginPoint(item.rect.Width(), item.rect.Height(),
                                                                            natural.cx, natural.cy, 1, 4);
            cache.DrawImage(*icon, 0, CRect(at, natural), CRect(CPoint(), natural));
        } else if (const TextLayout* caption = Caption(int(i))) {
            // The pressed item's caption is shifted one pixel right and down.
            caption->Draw(cache, item.rect, text, int(i) == m_nPressed ? CPoint(1, 1) : CPoint());
        }
        if (item.checked) DrawCheckMark(cache, item.rect);
    }
}

void KeyFuncControl::DrawCap(DrawContext& cache, const CRect& rect, int state) const {
    if (m_image && m_image->image) {
        const CRect frame = m_image->FrameRect(state);
        // The skin frame is stretched over the cap as a nine-grid with kSkinMargin-pixel borders.
        MRender::DrawImageFrame(cache, *m_image->image, rect, frame.left, frame.top, frame.Width(), frame.Height(),
                                kSkinMargin);
        return;
    }
    // Without a skin, each cap is a rounded rectangle with radius 3, coloured by its state.
    cache.FillRoundRect(rect.left, rect.top, rect.Width(), rect.Height(), 3, kPlainCapColors[state]);
}

void KeyFuncControl::DrawCheckMark(DrawContext& cache, const CRect& rect) const {
    // A small tick in the top-right corner of the cap.
    const double x = rect.right - 9, y = rect.top + 3;
    cache.DrawLine(x, y + 2.5, x + 2, y + 4.5, 1.5, kCheckMarkColor);
    cache.DrawLine(x + 2, y + 4.5, x + 6, y, 1.5, kCheckMarkColor);
}

const TextLayout* KeyFuncControl::Caption(int index) {
    const KeyFuncItem& item = m_items[index];
    if (item.caption.empty()) return nullptr;
    const Font font = GetCaptionFont();
    // A font change discards every item's cached caption, not just this one, because all of them
    // were shaped with the old font.
    if (!SameFont(font, m_lookFont)) {
        for (auto& look : m_looks) look->caption.reset();
        m_lookFont = font;
    }
    ItemLook& look = *m_looks[index];
    // A caption is shaped once per font and reused on later paints.
    if (!look.caption) look.caption = FitCaption(item.caption, font, item.rect.Size());
    return look.caption.get();
}

}  // namespace quorvi
