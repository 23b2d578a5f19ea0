#pragma once
// The list of named entries of the key and macro pages (profiles, macros): each row shows a bullet
// icon (frame 1 on the selected row), an optional picture from an image list and the entry's
// text, and carries a 32-bit item data (the profile or macro id). An entry is renamed in place with
// ShowEdit; the end of the edit is notification 29 with the row in lparam.
//
// Notifications: 1 when a row is pressed and 2 when the press is released over the same row (the
// selection is committed), both with the row in wparam; 3 for a double click and 5 for a right
// click on a row.

#include <string>

#include "quorviui/controls/mlist_box.h"

namespace quorvi {

class DListBox : public MListBox {
public:
    DListBox(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    // Appends an entry with its item data; returns its row.
    int AddString(const std::string& text, LONG data, int image = -1);
    // The skin of the rename field (below the skin folder, four frames).
    void SetEditImage(const std::string& path);
    // Opens the rename field over the selected row; 0 when renaming is off or nothing is selected.
    BOOL ShowEdit();

    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    // A picture of the selected row, for dragging it; null when nothing is selected.
    const Surface* GetControlDropBitmap() override;

protected:
    void DrawItem(DrawContext& dc, const CRect& row, int index) override;

private:
    std::string m_editImage;
    int m_nPressed = -1;
    Surface m_dropImage;
};

}  // namespace quorvi
