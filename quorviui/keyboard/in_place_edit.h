#pragma once
// The edit field a list opens over one of its rows to change a value in place (an entry's name, a
// record's delay). The field is an edit control created as the list's child on first use and kept,
// hidden, between edits; when its editing ends the list learns which row it was and the text.

#include <optional>
#include <string>

#include "quorviui/controls/mpanel.h"

namespace quorvi {

class InPlaceEdit {
public:
    struct Result {
        int index;
        std::string text;
    };

    InPlaceEdit(MPanel& list, UINT field_id) : m_list(list), m_uFieldId(field_id) {}

    // Opens the field over `rect` (window coordinates, as the list shows it) with `text`, editing
    // row `index`; 0 when the window has no edit control.
    BOOL Open(CRect rect, const std::string& text, int index);
    bool IsOpen() const { return m_nIndex >= 0; }
    int GetIndex() const { return m_nIndex; }
    // Takes a notification of the list's children: true when it came from the field. When it ends
    // the edit, `ended` receives the row and the text and the field is hidden.
    bool Take(UINT id, UINT code, std::optional<Result>& ended);
    MControlFont* Field() const { return m_pField; }

private:
    MPanel& m_list;
    UINT m_uFieldId;
    MControlFont* m_pField = nullptr;  // owned by the list
    int m_nIndex = -1;
};

}  // namespace quorvi
