#include "quorviui/popup/mpopup_wnd.h"

namespace quorvi {

MPopupWnd::MPopupWnd(MObject* owner) : m_pOwner(owner) {
    // A press on a popup's background must not move it.
    m_pm.EnableWndDrag(0);
}

MPopupWnd::~MPopupWnd() {
    // The window goes while this object is still a popup, and must not delete it a second time.
    m_bAutoDelete = false;
    DestroyWindow();
}

void MPopupWnd::CloseWindow() { PostMessage(WM_CLOSE, 0, 0); }

LRESULT MPopupWnd::SendMessageToParent(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    MObject* owner = GetParent();
    return owner ? owner->OnBaseMessage(id, code, wparam, lparam) : 0;
}

BOOL MPopupWnd::OnNcActivate(BOOL active) {
    if (!active && m_bCloseOnDeactivate) CloseWindow();
    return MDialog::OnNcActivate(active);
}

BOOL MPopupWnd::PostNcDestroy() {
    OnWindowGone();
    if (m_bAutoDelete) delete this;
    return 0;
}

}  // namespace quorvi
