/*
 * Extends the plain list box with a click that needs the press and the release on the same row, a
 * frame from the control's image drawn left of each row's text, a skinned rename field and a drag
 * picture of the selected row. A press records the row under the pointer, and the release sends
 * QN_CLICKED only when it lands on that same row. DrawItem draws the frame and passes the
 * remaining width to the base list's drawing, which GetControlDropBitmap reuses on an off-screen
 * surface.
 */
#include "quorviui/keyboard/dlist_box.h"

#include <utility>

#include "quorviui/core/notifications.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {

DListBox::DListBox(MObject* parent, UINT id, CRect rect, BOOL visible) : MListBox(parent, id, rect, visible) {}

int DListBox::AddString(const std::string& text, LONG data, int image) { return MListBox::AddString(text, data, image); }

void DListBox::SetEditImage(const std::string& path) {
    m_editImage = path;
    // The skin is applied only once the field exists and a path is set; before the first rename
    // the path is only stored, and ShowEdit applies it.
    if (auto* field = dynamic_cast<MControlFont*>(GetControl(kEditorId)); field && !path.empty())
        field->SetImage(path.c_str(), 4);
}

BOOL DListBox::ShowEdit() {
    if (!MListBox::ShowEdit()) return 0;
    // The field exists from the first rename on; it takes the list's edit skin.
    SetEditImage(m_editImage);
    return 1;
}

BOOL DListBox::OnControlLButtonDown(UINT flags, CPoint point) {
    // When disabled, the press records -1, so the release that follows sends nothing.
    m_nPressed = m_bEnabled ? IndexAt(point) : -1;
    return MListBox::OnControlLButtonDown(flags, point);
}

BOOL DListBox::OnControlLButtonUp(UINT, CPoint point) {
    // The pressed row is cleared on every release, so a second release without a new press cannot
    // repeat the click.
    const int pressed = std::exchange(m_nPressed, -1);
    if (pressed < 0 || !m_bEnabled || IndexAt(point) != pressed) return 0;
    SendMessage(QN_CLICKED, WPARAM(pressed), 0);
    return 1;
}

void DListBox::DrawItem(DrawContext& dc, const CRect& row, int index) {
    CRect rest = row;
    if (m_image && m_image->image) {
        // Frame 1 marks the selected row and frame 0 every other row; the text starts right after
        // the frame.
        const CRect frame = m_image->FrameRect(index == m_nSelected ? 1 : 0);
        const CPoint at(row.left + kTextInset, row.top + (row.Height() - frame.Height()) / 2);
        dc.DrawImage(*m_image->image, 0, CRect(at, frame.Size()), frame);
        rest.left = at.x + frame.Width();
    }
    MListBox::DrawItem(dc, rest, index);
}

const Surface* DListBox::GetControlDropBitmap() {
    if (m_nSelected < 0 || m_nSelected >= GetItemCount()) return nullptr;
    // The picture is one row high and as wide as the list, filled with the selection colour before
    // the row is drawn on it.
    const CRect row(CPoint(), CSize(m_rect.Width(), m_nItemHeight));
    m_dropImage = Surface(row.Size());
    DrawContext dc(m_dropImage);
    dc.FillRect(row, m_selectColor);
    DrawItem(dc, row, m_nSelected);
    return &m_dropImage;
}

}  // namespace quorvi
