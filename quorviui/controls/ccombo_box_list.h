#pragma once
// The list inside a combo box's drop-down: the combo box's items as rows, the current one
// highlighted. Clicking a row sends notification 2 with its index and lparam 19 to the drop-down's
// owner, the combo box.

#include <string>
#include <vector>

#include "quorviui/controls/mitem_list.h"

namespace quorvi {

struct ComboItem {
    std::string text;
    LONG data = 0;
    std::string icon;  // skin file, empty for none
    Argb colour;       // alpha 0: the list's text colour
};

class CComboBoxList : public MItemList {
public:
    // lparam of the click notification, telling the combo box it comes from its list.
    static constexpr LPARAM kListClick = 19;
    static constexpr int kTextInset = 10;

    CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    int GetItemCount() const override { return int(m_items.size()); }
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    int AddItem(const std::string& text, LONG data = 0, const std::string& icon = {}, Argb colour = Argb());
    void DelAllItems();
    // Highlights row `index` as the current one (-1 for none) and scrolls it into view.
    void SetCurSel(int index);
    const ComboItem* GetItem(int index) const;

protected:
    void DrawItem(DrawContext& dc, const CRect& row, int index) override;

private:
    std::vector<ComboItem> m_items;
    int m_nPressed = -1;
};

}  // namespace quorvi
