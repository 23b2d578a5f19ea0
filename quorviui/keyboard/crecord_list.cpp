/*
 * A list control of recorded key actions, each with a name, a type, a value and a delay. Rows are
 * kept under m_itemsLock, and drawing, copying and editing take a copy or a single field under the
 * lock and work on it outside. Selection and hover indices are adjusted after deletions. A
 * double-click opens an in-place numeric field over the delay cell, and the parsed result is
 * written back by index once OnMessage reports that the field ended.
 */
#include "quorviui/keyboard/crecord_list.h"

#include <charconv>
#include <optional>
#include <utility>

#include "quorviui/controls/medit.h"
#include "quorviui/core/notifications.h"
#include "quorviui/render/mimage_list.h"

namespace quorvi {
namespace {

// The delay typed into the field: its leading digits. A text that does not start with a digit, or
// a number too large for a delay, keeps the delay the record had.
std::optional<int> ParseDelay(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    (void)end;
    // A value past the range of int, such as "99999999999", fails with result_out_of_range and
    // keeps the old delay.
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

CRecordList::CRecordList(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MItemList(parent, id, rect, visible), m_delayEdit(*this, kDelayFieldId) {}

CRecordList::~CRecordList() = default;

int CRecordList::GetItemCount() const {
    // Held so the count agrees with other threads adding or removing records.
    Lock lock(m_itemsLock);
    return int(m_items.size());
}

int CRecordList::AddString(const std::string& name, int type, int value, int delay) {
    int index;
    {
        Lock lock(m_itemsLock);
        m_items.push_back(std::make_unique<RecordItem>(RecordItem{name, type, value, delay}));
        // The index is taken under the lock. RowsChanged and the repaint run after the lock is
        // released.
        index = int(m_items.size()) - 1;
    }
    RowsChanged();
    UpdateControl(0);
    return index;
}

BOOL CRecordList::UpdateDelayTime(int delay) {
    {
        Lock lock(m_itemsLock);
        if (m_items.empty()) return 0;
        // Only the newest record is changed. The row count stays the same, so only a repaint
        // follows.
        m_items.back()->delay = delay;
    }
    UpdateControl(0);
    return 1;
}

BOOL CRecordList::DeleteItem(int index) {
    {
        Lock lock(m_itemsLock);
        if (!IsValid(index)) return 0;
        m_items.erase(m_items.begin() + index);
    }
    // Selecting row 5 and deleting row 2 leaves row 4 selected. Deleting row 5 itself clears the
    // selection. Hover is reset because rows have shifted.
    if (m_nSelected == index) m_nSelected = -1;
    else if (m_nSelected > index) --m_nSelected;
    m_nHover = -1;
    RowsChanged();
    UpdateControl(0);
    return 1;
}

void CRecordList::DeleteAllItems() {
    {
        Lock lock(m_itemsLock);
        m_items.clear();
    }
    m_nSelected = m_nHover = -1;
    RowsChanged();
    UpdateControl(0);
}

BOOL CRecordList::SwapItem(int a, int b) {
    {
        Lock lock(m_itemsLock);
        // Swapping a row with itself returns 0. The selection stays on the same index, not on the
        // record that moved.
        if (a == b || !IsValid(a) || !IsValid(b)) return 0;
        std::swap(m_items[a], m_items[b]);
    }
    UpdateControl(0);
    return 1;
}

BOOL CRecordList::SetCurSel(int index) {
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= GetItemCount()) return 0;
    Select(index);
    EnsureVisible(index);
    return 1;
}

void CRecordList::SetImageList(const MImageList* images) {
    // Only the pointer is stored. The list does not copy the image list and its destructor does
    // not delete it.
    m_pImages = images;
    UpdateControl(0);
}

void CRecordList::SetTypeTexts(const std::string& down, const std::string& up) {
    m_strKeyDown = down;
    m_strKeyUp = up;
    UpdateControl(0);
}

std::vector<RecordItem> CRecordList::GetRecordItems() const {
    Lock lock(m_itemsLock);
    std::vector<RecordItem> items;
    items.reserve(m_items.size());
    // Records are copied under the lock, so the caller gets a snapshot that does not change with
    // later edits.
    for (const auto& item : m_items) items.push_back(*item);
    return items;
}

// ---- delay editing ----

BOOL CRecordList::ShowEdit() {
    // The delay is read under the lock. The field covers the delay column of the selected row:
    // with a row at left 10 and a column at 200, 60 wide, it spans 210 to 270.
    int delay;
    {
        Lock lock(m_itemsLock);
        if (!IsValid(m_nSelected)) return 0;
        delay = m_items[m_nSelected]->delay;
    }
    const CRect row = GetItemRect(m_nSelected);
    const CRect field(row.left + kDelayColumn.left, row.top, row.left + kDelayColumn.left + kDelayColumn.width, row.bottom);
    // The row index goes with the field, so the result names the record it belongs to even if the
    // selection moves.
    if (!m_delayEdit.Open(field, std::to_string(delay), m_nSelected)) return 0;
    // The digit-only mode and the kDelayDigits length limit are applied only when the field is an
    // MEdit.
    if (auto* edit = dynamic_cast<MEdit*>(m_delayEdit.Field())) {
        edit->SetNumberOnly(1);
        edit->SetLimitText(kDelayDigits);
    }
    return 1;
}

void CRecordList::FinishEdit(const InPlaceEdit::Result& edit) {
    {
        Lock lock(m_itemsLock);
        // The record may have gone while its delay was edited.
        if (!IsValid(edit.index)) return;
        // Text that does not parse leaves the delay unchanged, and QN_EDITEND is still sent with
        // the row index in LPARAM.
        if (const std::optional<int> delay = ParseDelay(edit.text)) m_items[edit.index]->delay = *delay;
    }
    UpdateControl(0);
    SendMessage(QN_EDITEND, 0, LPARAM(edit.index));
}

LRESULT CRecordList::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    std::optional<InPlaceEdit::Result> ended;
    // The field's own notifications are consumed here. `ended` is filled only when editing
    // finished with a result.
    if (m_delayEdit.Take(id, code, ended)) {
        if (ended) FinishEdit(*ended);
        return 0;
    }
    return MItemList::OnMessage(id, code, wparam, lparam);
}

// ---- mouse ----

BOOL CRecordList::OnControlLButtonDown(UINT, CPoint point) {
    // A disabled list, or a press outside every row, returns 0 and sends nothing. QN_PRESSED
    // carries the row index in WPARAM.
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    Select(index);
    SendMessage(QN_PRESSED, WPARAM(index), 0);
    return 1;
}

BOOL CRecordList::OnControlLButtonDblClk(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    // Selecting first gives ShowEdit the clicked row to edit.
    Select(index);
    return ShowEdit();
}

// ---- drawing ----

void CRecordList::DrawItem(DrawContext& dc, const CRect& row, int index) {
    RecordItem item;
    {
        Lock lock(m_itemsLock);
        if (!IsValid(index)) return;
        // The record is copied so drawing runs without holding the lock.
        item = *m_items[index];
    }
    const Font font = GetCaptionFont();
    const Argb colour = m_bEnabled ? m_textColor : kDisabledTextColour;
    StringFormat format;
    format.v_align = 4;
    format.end_ellipsis = true;
    auto cell = [&](const Column& column) {
        return CRect(row.left + column.left, row.top, row.left + column.left + column.width, row.bottom);
    };
    DrawString(dc, item.name, font, cell(kNameColumn), colour, format);
    CRect type_cell = cell(kTypeColumn);
    // The icon index is the type's offset from kRecordKeyDown. Other types and indices past the
    // image count draw no icon.
    const int image = item.type - kRecordKeyDown;
    if (m_pImages && (item.type == kRecordKeyDown || item.type == kRecordKeyUp) && image < m_pImages->GetImageCount()) {
        // In a 30-px row the icon is 22 px square, inset 4 px from the top, and the type text
        // moves 26 px right.
        const int size = row.Height() - 8;
        m_pImages->DrawItemIcon(dc, CRect(CPoint(type_cell.left, row.top + 4), CSize(size, size)), image);
        type_cell.left += size + 4;
    }
    // Types other than key down and key up draw an empty type text.
    const std::string none;
    const std::string& type_text = item.type == kRecordKeyDown ? m_strKeyDown : item.type == kRecordKeyUp ? m_strKeyUp : none;
    DrawString(dc, type_text, font, type_cell, colour, format);
    DrawString(dc, std::to_string(item.delay), font, cell(kDelayColumn), colour, format);
}

}  // namespace quorvi
