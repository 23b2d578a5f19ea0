#pragma once
// The key-function picker: an on-screen board of the media and browser functions and the keys of a
// full keyboard. Clicking an item reports its value (a media code or a HID key usage) to the owner
// with notification 2 (wparam = value, lparam = item index); the item under the pointer is
// highlighted and the item holding the selected key's current assignment carries a check mark.
//
// Keys are drawn with the control's skin image (four frames: normal, hover, pressed or checked,
// disabled; nine-grid) and its caption font and colour; media functions show their icon on the
// same cap.

#include <memory>
#include <string>
#include <vector>

#include "quorviui/core/mcontrol_font.h"
#include "quorviui/keyboard/key_func_items.h"

namespace quorvi {

class KeyFuncControl : public MControlFont {
public:
    static constexpr int kSkinMargin = 8;
    static constexpr Argb kCheckMarkColor{0xFF3CC8FF};
    // Caps drawn without a skin image, by state.
    static constexpr Argb kPlainCapColors[4] = {Argb(0xFF2A3440), Argb(0xFF35506A), Argb(0xFF1E6E8C), Argb(0xFF3A3A3A)};
    // Captions that do not fit their cap wrap and shrink, down to this size.
    static constexpr double kMinCaptionPx = 7;

    KeyFuncControl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);
    ~KeyFuncControl() override;

    void InitControl(PaintManager* manager) override;
    // Builds the fixed items (any previous ones are dropped).
    void InitItemInfo();
    void ClearItems();
    // Checks the item whose value is `value` and clears every other check (0 clears all).
    void SetItemCheckByItemData(int value);
    // Describes the item whose value is `value` (the owner names the media functions in the
    // user's language); 0 when no item has it.
    BOOL SetItemDesc(int value, const std::string& text);
    // The item last pressed: its index, value, check flag and whether it is a media function, and
    // its description. 0 when no item was pressed.
    BOOL GetCurItemData(int& index, int& value, int& checked, int& media, std::string& desc) const;

    const std::vector<KeyFuncItem>& GetItems() const { return m_items; }
    int GetItemCount() const { return int(m_items.size()); }
    int GetHoverItem() const { return m_nHover; }
    int GetCurItem() const { return m_nCurrent; }
    // The item under a window point, or -1.
    int ItemAt(CPoint point) const;
    // An item's rectangle in window coordinates (empty for a bad index).
    CRect GetItemRect(int index) const;

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

private:
    struct ItemLook;

    bool IsValid(int index) const { return index >= 0 && index < int(m_items.size()); }
    int StateOf(int index) const;
    void LoadIcons();
    void ShowItemTip(int index);
    void RenderItems(DrawContext& cache);
    void DrawCap(DrawContext& cache, const CRect& rect, int state) const;
    void DrawCheckMark(DrawContext& cache, const CRect& rect) const;
    // The caption of item `index`, shaped for the current font and shrunk to fit its cap.
    const TextLayout* Caption(int index);

    std::vector<KeyFuncItem> m_items;
    std::vector<std::unique_ptr<ItemLook>> m_looks;
    Font m_lookFont;
    int m_nHover = -1;
    int m_nPressed = -1;
    int m_nCurrent = -1;
};

}  // namespace quorvi
