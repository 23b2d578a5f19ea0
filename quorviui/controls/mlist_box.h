#pragma once
// A scrolling list of text rows, each with a data value and an optional icon from an image list.
// A left press selects a row (notification 1 with its index), a double click sends 3, a right
// click 5, and the wheel scrolls. With the in-place editor on, ShowEdit opens an edit field over
// the selected row; when it closes, the row takes the text and notification 29 carries its index.

#include <string>
#include <vector>

#include "quorviui/controls/mitem_list.h"

namespace quorvi {

class MEdit;
class MImageList;

struct ListBoxItem {
    std::string text;
    LONG data = 0;
    int image = -1;
};

class MListBox : public MItemList {
public:
    static constexpr UINT kEditorId = 3;
    static constexpr int kTextInset = 8;

    MListBox(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    int GetItemCount() const override { return int(m_items.size()); }
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint point) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;

    // Each returns the new row's index.
    int AddString(const std::string& text, int image = -1);
    int AddString(const std::string& text, LONG data, int image);
    // Inserts before `index` (-1 or the count appends); -1 for an index out of range.
    int InsertString(int index, const std::string& text, int image = -1, LONG data = 0);
    BOOL DeleteItem(int index);
    void DeleteAllItems();
    BOOL ModifyItemString(int index, const std::string& text);
    BOOL SetItemData(int index, LONG data);
    LONG GetItemData(int index) const;
    std::string GetItemText(int index) const;
    // The first row with this text / data, or -1.
    int FindString(const std::string& text) const;
    int FindItemData(LONG data) const;
    // Selects a row without notifying (-1 clears the selection); 0 for a bad index.
    BOOL SetCurSel(int index);
    BOOL SetCurData(LONG data);
    LONG GetCurData() const { return GetItemData(m_nSelected); }
    // Exchanges two rows; the selection stays with the row it was on.
    BOOL SwapItem(int a, int b);
    void SetImageList(const MImageList* images);
    void EnableShowEdit(BOOL enable) { m_bShowEdit = enable ? 1 : 0; }
    // Opens the in-place editor (an MEdit) over the selected row; 0 when editing is off or nothing
    // is selected.
    BOOL ShowEdit();
    int GetEditIndex() const { return m_nEditIndex; }

protected:
    void DrawItem(DrawContext& dc, const CRect& row, int index) override;

private:
    bool IsValid(int index) const { return index >= 0 && index < GetItemCount(); }
    void FinishEdit();

    std::vector<ListBoxItem> m_items;
    const MImageList* m_pImages = nullptr;
    BOOL m_bShowEdit = 0;
    MEdit* m_pEditor = nullptr;
    int m_nEditIndex = -1;
};

}  // namespace quorvi
