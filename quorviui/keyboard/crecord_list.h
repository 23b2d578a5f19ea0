#pragma once
// The records of a macro in three columns: the key's name, "Key Down" or "Key Up", and the delay
// after the record in milliseconds. Rows scroll with the wheel; a press selects a row (notification
// 1 with its index) and a double click, or ShowEdit, opens an edit field over the selected row's
// delay. When that edit ends the typed number becomes the delay and notification 29 reports the
// row in lparam.
//
// The list owns its records; they are guarded by a lock of their own, so a copy of them can be
// taken (GetRecordItems) while the window draws.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quorviui/controls/mitem_list.h"
#include "quorviui/keyboard/in_place_edit.h"

namespace quorvi {

class MImageList;

struct RecordItem {
    std::string name;
    int type = 0;   // kRecordKeyDown or kRecordKeyUp
    int value = 0;  // virtual-key code
    int delay = 0;  // milliseconds after this record
};

inline constexpr int kRecordKeyDown = 2;
inline constexpr int kRecordKeyUp = 3;

class CRecordList : public MItemList {
public:
    static constexpr UINT kDelayFieldId = 3;
    // Delays are typed as digits, at most this many (any such number fits an int).
    static constexpr std::size_t kDelayDigits = 9;
    struct Column {
        int left;  // from the list's left edge
        int width;
    };
    // The first column keeps its text clear of the selected row's edge.
    static constexpr Column kNameColumn{8, 160};
    static constexpr Column kTypeColumn{188, 100};
    static constexpr Column kDelayColumn{308, 120};

    CRecordList(MObject* parent, UINT id, CRect rect, BOOL visible = 1);
    ~CRecordList() override;

    int GetItemCount() const override;
    // Appends a record; returns its row.
    int AddString(const std::string& name, int type, int value, int delay);
    // Sets the delay of the last record; 0 (and nothing changed) when the list is empty.
    BOOL UpdateDelayTime(int delay);
    BOOL DeleteItem(int index);
    void DeleteAllItems();
    // Exchanges two records; nothing for equal indices or an index outside the list.
    BOOL SwapItem(int a, int b);
    // Selects a row without notifying (-1 clears the selection); 0 for a bad index.
    BOOL SetCurSel(int index);
    // Pictures for the second column: entry 0 beside "Key Down", entry 1 beside "Key Up".
    void SetImageList(const MImageList* images);
    // What the second column calls a key-down and a key-up record ("Key Down" and "Key Up" unless set),
    // for an owner that speaks another language.
    void SetTypeTexts(const std::string& down, const std::string& up);
    std::vector<RecordItem> GetRecordItems() const;
    // Opens the delay field over the selected row; 0 when nothing is selected or the window has
    // no edit control.
    BOOL ShowEdit();
    bool IsEditing() const { return m_delayEdit.IsOpen(); }
    // The delay field, while it exists.
    MControlFont* GetDelayField() const { return m_delayEdit.Field(); }

    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint point) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;

protected:
    void DrawItem(DrawContext& dc, const CRect& row, int index) override;

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    bool IsValid(int index) const { return index >= 0 && index < GetItemCount(); }
    void FinishEdit(const InPlaceEdit::Result& edit);

    mutable std::recursive_mutex m_itemsLock;
    std::vector<std::unique_ptr<RecordItem>> m_items;
    const MImageList* m_pImages = nullptr;
    std::string m_strKeyDown = "Key Down";
    std::string m_strKeyUp = "Key Up";
    InPlaceEdit m_delayEdit;
};

}  // namespace quorvi
