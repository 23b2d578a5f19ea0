/*
 * Shows the busy square. OnInitDialog sets the dark background, makes the window topmost and
 * starts the dialog's timer. InitUI fills the square with a looping GIF control, and CreateOver
 * centres the square on its owner. Each key-down is offered to the optional key handler before the
 * base dialog sees it.
 */
#include "app/window/wait_dlg.h"

#include "app/window/window_style.h"
#include "quorviui/controls/cgif_picture.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr ColorRef kBackground{3355443};  // dark grey
constexpr UINT kTickMs = 10;

}  // namespace

BOOL WaitDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    GetPaintManager().SetBackColor(kBackground, kBackground);
    ModifyExStyle(0, WS_EX_TOPMOST);
    SetWindowPos(0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetMTimer(kTickMs);
    EnableWndDrag(1);
    return 1;
}

void WaitDlg::InitUI(CRect) {
    SetLayeredWindow(1);
    // The control sits at 1..101 inside the 102-pixel square. If creation fails or returns another
    // type, the cast gives null and the square stays empty.
    if (auto* animation = dynamic_cast<CGifPicture*>(CreateControl("CGifPicture", kAnimationId, {1, 1, 101, 101}, nullptr))) {
        animation->SetImage("loading.gif");
        animation->SetRunState(1, 0);
        animation->AddMTimer();
    }
}

LRESULT WaitDlg::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // A handler that returns true swallows the key. With no handler, or a false result, the
    // message goes on to MDialog.
    if (msg == WM_KEYDOWN && key_handler_ && key_handler_(UINT(wparam))) return 0;
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

bool WaitDlg::CreateOver(MWindow& owner) {
    CRect around;
    owner.GetWindowRect(around);
    // For example, an owner at left 100 and 800 wide gives x = 100 + (800 - 102) / 2 = 449.
    const CPoint at(around.left + (around.Width() - kSize) / 2, around.top + (around.Height() - kSize) / 2);
    return Create(owner.GetSafeHwnd(), kTitle, kDialogStyle, WS_EX_TOOLWINDOW, CRect(at, CSize(kSize, kSize))) != 0;
}

}  // namespace tastrel
