#pragma once
// A drop-down combo box: a skinned button showing the current item; a click opens the drop-down
// window below it (above it when there is no room below the work area) with the items, at most
// five rows tall. Choosing an item makes it current and sends notification 2 with its index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/mbutton.h"

namespace quorvi {

class CComboBoxWnd;

class MComboBox : public MButton {
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kMaxRows = 5;
    // Drop-down: rows plus this much, placed this far in from the left, this much narrower.
    static constexpr int kDropDownPadding = 12;
    static constexpr int kDropDownLeftInset = 4;
    static constexpr int kDropDownNarrower = 10;
    // A press this soon after the drop-down closed (it lost activation to the press) only closes it.
    static constexpr std::uint64_t kReopenGuardMs = 250;

    MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);
    ~MComboBox() override;

    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;

    // Items. Adding and inserting return the new index (-1 for an index out of range).
    int AddItem(const std::string& text, LONG data = 0, const std::string& icon = {}, Argb colour = Argb());
    int InsertItem(int index, const std::string& text, LONG data = 0, const std::string& icon = {}, Argb colour = Argb());
    BOOL DeleteItem(int index);
    void DelAllItems();
    BOOL SetItemText(int index, const std::string& text);
    BOOL SetItemData(int index, LONG data);
    LONG GetItemData(int index) const;
    int GetItemCount() const { return int(m_items.size()); }
    const std::vector<ComboItem>& GetItems() const { return m_items; }
    // The first item with this data, or -1.
    int FindData(LONG data) const;
    // Makes the item with this data current; returns its index or -1.
    int SelectData(LONG data);
    // Makes item `index` current (-1: none); 0 for an index out of range. Sends nothing.
    BOOL SetCurSel(int index);
    int GetCurSel() const { return m_nCurSel; }
    // The current item's data, 0 when nothing is selected.
    LONG GetCurData() const { return GetItemData(m_nCurSel); }

    // Look: the skin (four frames), its four nine-grid margins, where the text goes, and the scroll
    // images of the drop-down.
    BOOL SetBackImage(const char* path, int count = kStateCount) { return SetImage(path, count); }
    void SetShowModeMID(int left, int top, int right, int bottom);
    void SetScrollResID(UINT vertical_id, UINT horizontal_id);

    // Opens the drop-down (closing one that is open first); 0 when the window cannot be made.
    BOOL ShowDropDown();
    void CloseDropDown();
    CComboBoxWnd* GetDropDown() const { return m_pDropDown; }
    // Where the drop-down opens now, in screen coordinates.
    CRect GetDropDownRect() const;
    // The drop-down window tells its combo box it has gone (`deactivated`: it lost activation).
    void OnDropDownGone(CComboBoxWnd* drop_down, bool deactivated);

protected:
    void OnPressed() override {}
    void OnClicked() override;
    std::string GetCaptionText() const override;
    StringFormat GetCaptionFormat() const override;
    CRect CaptionBox(const CRect& slot) const override;
    void DrawSkin(DrawContext& cache, const CRect& slot, int frame, int margin) override;

private:
    bool IsValid(int index) const { return index >= 0 && index < GetItemCount(); }

    std::vector<ComboItem> m_items;
    int m_nCurSel = -1;
    int m_margins[4] = {8, 8, 30, 8};
    UINT m_scrollVID = 0;
    UINT m_scrollHID = 0;
    CComboBoxWnd* m_pDropDown = nullptr;
    std::optional<std::uint64_t> m_deactivatedAtMs;
    bool m_bSuppressOpen = false;
};

}  // namespace quorvi
