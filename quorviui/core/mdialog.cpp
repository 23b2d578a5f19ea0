/*
 * Runs a borderless dialog whose content is drawn and managed by its PaintManager `m_pm`. Window
 * messages come through OnWindowMessage, which calls the dialog's own virtual hook first, then
 * offers the message to `m_pm`, then falls back to default processing. MWindow::Create calls
 * OnInitDialog right after the window exists: it binds `m_pm` to the window and lets InitUI build
 * the controls. OnSize then caches the client rectangle and calls UISize for layout. Closing goes
 * through a posted WM_USERCLOSE, which is turned into a posted WM_CLOSE whose wparam ShowModal
 * returns as the dialog's result.
 */
#include "quorviui/core/mdialog.h"

#include "quorviui/core/control_creation.h"
#include "quorviui/core/mcontrol.h"

namespace quorvi {
namespace {

// GET_X_LPARAM and GET_Y_LPARAM give signed values, so positions left of or above the client area
// stay negative instead of wrapping to large numbers.
CPoint PointOf(LPARAM lparam) { return CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); }

}  // namespace

MDialog::MDialog() = default;

// The window goes first, while the manager and the controls it reports to still exist.
MDialog::~MDialog() { MWindow::DestroyWindow(); }

// The hook's return value is discarded (each case breaks), so every listed message still reaches
// `m_pm` and then default processing. Only WM_ERASEBKGND and WM_USERCLOSE return early.
// WM_ERASEBKGND returns 1 so the background is never erased before the manager paints over it.
LRESULT MDialog::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // The key-state flags, passed only to the mouse handlers.
    const UINT flags = UINT(wparam);
    switch (msg) {
        case WM_CREATE: OnCreate(reinterpret_cast<WindowCreateParams*>(lparam)); break;
        case WM_DESTROY: OnDestroy(); break;
        // WM_SIZE packs the new client width in the low word of lparam and the height in the high
        // word.
        case WM_SIZE: OnSize(UINT(wparam), int(LOWORD(WPARAM(lparam))), int(HIWORD(WPARAM(lparam)))); break;
        case WM_PAINT: OnPaint(); break;
        case WM_CLOSE: OnClose(); break;
        case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lparam)); break;
        case WM_WINDOWPOSCHANGED: OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lparam)); break;
        case WM_NCACTIVATE: OnNcActivate(BOOL(wparam)); break;
        case WM_TIMER: OnTimer(UINT(wparam)); break;
        case WM_MOUSEMOVE: OnMouseMove(flags, PointOf(lparam)); break;
        case WM_LBUTTONDOWN: OnLButtonDown(flags, PointOf(lparam)); break;
        case WM_LBUTTONUP: OnLButtonUp(flags, PointOf(lparam)); break;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, PointOf(lparam)); break;
        case WM_RBUTTONDOWN: OnRButtonDown(flags, PointOf(lparam)); break;
        case WM_RBUTTONUP: OnRButtonUp(flags, PointOf(lparam)); break;
        case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, PointOf(lparam)); break;
        case WM_MOUSEHOVER: OnMouseHover(flags, PointOf(lparam)); break;
        case WM_MOUSELEAVE: OnMouseLeave(); break;
        case WM_ERASEBKGND: return 1;
        case WM_USERCLOSE: return OnUserCloseWindow(wparam, lparam);
        default: break;
    }
    // Any nonzero result from the manager ends processing. A zero result is indistinguishable from
    // "not handled" and falls through to default processing.
    if (const LRESULT handled = m_pm.OnWindowMessage(msg, wparam, lparam)) return handled;
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

// ShowModal's loop skips dispatching any message for which this returns nonzero.
BOOL MDialog::PreTranslateMessage(const MSG& msg) { return m_pm.PreTranslateMessage(msg); }

// `m_pm` must be bound to the window before InitUI runs, so that controls created there attach to
// it. This also primes `m_rcClient` before the first WM_SIZE. Create calls this before it shows
// the window.
BOOL MDialog::OnInitDialog() {
    m_pm.Init(m_hWnd, this);
    GetClientRect(m_rcClient);
    InitUI(m_rcClient);
    return 1;
}

// Runs after WindowProc has already cleared `m_hWnd`, so the saved handle is compared instead.
// PostNcDestroy comes last because a subclass may end the object's life there.
void MDialog::OnDestroyMessage(HWND hwnd) {
    if (hwnd == m_pm.GetPaintWindow()) m_pm.ReleaseData();
    PostNcDestroy();
}

LRESULT MDialog::OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) { return OnMessage(id, code, wparam, lparam); }

// Always returns 0; the repaint itself is left to the manager.
LRESULT MDialog::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    m_pm.OnControlUpdate(rect, reset, control);
    return 0;
}

// The control rectangle is treated as client coordinates. For example, left 10, right 110, bottom
// 40 gives (60,40) for type 1, (110,40) for type 2 and (10,40) for any other type, before
// conversion to screen. Without a window, ClientToScreen fails and the point stays in client
// coordinates.
CPoint MDialog::GetAirBladderPoint(MControl* control, UINT type) {
    if (!control) return CPoint();
    const CRect r = control->GetRect();
    CPoint p(type == 1 ? r.left + r.Width() / 2 : type == 2 ? r.right : r.left, r.bottom);
    ClientToScreen(p);
    return p;
}

void MDialog::OnMinimize() { ShowWindow(SW_MINIMIZE); }
// Toggles: a zoomed window is restored, any other window is maximized.
void MDialog::OnMaximize() { ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE); }
void MDialog::InitUI(CRect) {}
void MDialog::UISize(CRect) {}
LRESULT MDialog::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

// Posting rather than sending lets the current handler return first. The unchanged wparam, such as
// IDOK from DoOK, is what ShowModal reads from the WM_CLOSE as the result.
LRESULT MDialog::OnUserCloseWindow(WPARAM wparam, LPARAM lparam) {
    PostMessage(WM_CLOSE, wparam, lparam);
    return 1;
}

BOOL MDialog::OnCreate(WindowCreateParams*) {
    // No caption or sizing frame: the dialog draws everything itself.
    const DWORD style = GetStyle();
    // The style is written straight through the window system, so the frame refresh that
    // ModifyStyle can request is not done here.
    WindowSystem::Instance().SetStyle(m_hWnd, (style & 0xFF3BFFFF) | 0x06000008);
    return 1;
}

// Nothing is laid out while minimised. UISize is called only when both client sides exceed 1
// pixel, so layout code never sees a collapsed area.
BOOL MDialog::OnSize(UINT type, int, int) {
    if (type == SIZE_MINIMIZED || IsIconic()) return 1;
    // Reapplied on every resize, so translucency settings changed with SetBackTranslucent take
    // effect at the next WM_SIZE.
    SetupBackTranslucent();
    GetClientRect(m_rcClient);
    if (m_rcClient.Width() > 1 && m_rcClient.Height() > 1) UISize(m_rcClient);
    // Invalidated without erase, consistent with WM_ERASEBKGND being swallowed.
    InvalidateRect(m_rcClient, 0);
    return 1;
}

// A constant alpha takes precedence over the colour key. With the defaults (255 and kNoColorKey),
// the extended style is left alone. ModifyExStyle does nothing if the window is already layered.
void MDialog::SetupBackTranslucent() {
    if (m_nAlpha != 255) {
        ModifyExStyle(0, WS_EX_LAYERED);
        WindowSystem::Instance().SetLayeredAlpha(m_hWnd, m_nAlpha);
    } else if (m_colorKey != kNoColorKey) {
        // A colour key needs per-pixel shaping the window system does not offer; the window is
        // marked layered so it is composed whole, and shown opaque.
        ModifyExStyle(0, WS_EX_LAYERED);
    }
}

// These defaults exist for subclasses to override. OnWindowMessage ignores their return values,
// including the 1 returned by OnWindowPosChanging, OnWindowPosChanged and OnClose.
BOOL MDialog::OnMouseMove(UINT, CPoint) { return 0; }
BOOL MDialog::OnMouseLeave() { return 0; }
BOOL MDialog::OnMouseHover(UINT, CPoint) { return 0; }
BOOL MDialog::OnMouseWheel(UINT, int, CPoint) { return 0; }
BOOL MDialog::OnLButtonDown(UINT, CPoint) { return 0; }
BOOL MDialog::OnLButtonUp(UINT, CPoint) { return 0; }
BOOL MDialog::OnLButtonDblClk(UINT, CPoint) { return 0; }
BOOL MDialog::OnRButtonDown(UINT, CPoint) { return 0; }
BOOL MDialog::OnRButtonUp(UINT, CPoint) { return 0; }
BOOL MDialog::OnRButtonDblClk(UINT, CPoint) { return 0; }
BOOL MDialog::OnKeyDown(UINT, UINT, UINT) { return 0; }
BOOL MDialog::OnNcHitTest(CPoint) { return 0; }
BOOL MDialog::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
BOOL MDialog::OnNcActivate(BOOL) { return 0; }
BOOL MDialog::OnWindowPosChanging(WINDOWPOS*) { return 1; }
BOOL MDialog::OnWindowPosChanged(WINDOWPOS*) { return 1; }
BOOL MDialog::OnPaint() { return 0; }
void MDialog::OnTimer(UINT) {}
BOOL MDialog::OnClose() { return 1; }
BOOL MDialog::OnDestroy() { return 0; }
BOOL MDialog::PostNcDestroy() { return 0; }

// Controls and areas go through the same factory and differ only in the list of `m_pm` they are
// registered in.
MControl* MDialog::CreateControl(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    return quorvi::CreateControl(kControlList, this, m_pm, class_name, id, rect, text, visible, enabled);
}

MControl* MDialog::CreateArea(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    return quorvi::CreateControl(kAreaList, this, m_pm, class_name, id, rect, text, visible, enabled);
}

// The show flag is stored either way. The shadow is attached to the manager only when it is being
// shown.
void MDialog::CreateShadow(BOOL show, bool) {
    m_pm.GetShadow().SetShow(show);
    if (show) m_pm.GetShadow().Create(&m_pm);
}

// An empty or null rectangle becomes a 200-pixel-wide box, centred horizontally and ending 2
// pixels above the client bottom, then moved down by `m_nMsgOffset`. For example, client
// (0,0,600,400) gives (200,340,400,398). A client narrower than 200 gives a negative left offset.
void MDialog::SetMessage(const std::string& text, CRect rect, MsgLevel level) {
    if (rect.IsRectEmpty() || rect.IsRectNull()) {
        const CRect client = m_pm.GetClientRect();
        const int left = client.left + (client.Width() - 200) / 2;
        rect = CRect(left, client.bottom - 60, left + 200, client.bottom - 2).Offset(0, m_nMsgOffset);
    }
    m_pm.SetMessage(text, rect, level);
}

}  // namespace quorvi
