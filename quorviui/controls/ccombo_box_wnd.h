#pragma once
// The drop-down window of a combo box: a tool window of class "ComboWnd" holding the item list. It
// closes when it loses activation or an item is chosen, and deletes itself when its window goes.

#include "quorviui/popup/mpopup_wnd.h"

namespace quorvi {

class CComboBoxList;
class MComboBox;

class CComboBoxWnd : public MPopupWnd {
public:
    static constexpr UINT kListId = 1;
    static constexpr DWORD kStyle = 0x96020000;
    static constexpr ColorRef kBackColor{0x130D09};
    static constexpr ColorRef kBorderColor{0x555028};

    explicit CComboBoxWnd(MComboBox* combo);

    const char* GetWindowClassName() const override { return "ComboWnd"; }
    void InitUI(CRect client) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    BOOL OnNcActivate(BOOL active) override;
    CComboBoxList* GetList() const { return m_pList; }
    // The combo box is going away first; the window must no longer report to it.
    void DetachCombo() { m_pCombo = nullptr; m_pOwner = nullptr; }

protected:
    void OnWindowGone() override;

private:
    MComboBox* m_pCombo;
    CComboBoxList* m_pList = nullptr;
    bool m_bDeactivated = false;
};

}  // namespace quorvi
