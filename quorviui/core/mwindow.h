#pragma once
// A thin wrapper around a top-level window: creation, the window procedure that hands messages to
// OnWindowMessage, the modal loop, and the window operations (each does nothing and returns 0 when
// the window is missing or already gone).

#include <string>

#include "quorviui/os/messages.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

class MWindow : public WindowProcedure {
public:
    // Style of the short Create overloads: a borderless popup.
    static constexpr DWORD kDefaultStyle = 0x80B;

    MWindow() = default;
    ~MWindow() override;
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    virtual const char* GetWindowClassName() const { return "QuorviClient"; }
    virtual const char* GetSuperClassName() const { return nullptr; }
    virtual BOOL ShowWindow(int cmd);
    // Unhandled messages go to the window system's default handling.
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    // Called by the modal loop before a message is dispatched; non-zero swallows it.
    virtual BOOL PreTranslateMessage(const MSG& msg);
    virtual BOOL OnInitDialog() { return 1; }
    // Called after the window is gone; the object may delete itself here.
    virtual void OnDestroyMessage(HWND) {}

    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) final;

    HWND Create(HWND parent);
    HWND Create(HWND parent, CRect rect);
    HWND Create(HWND parent, const char* name, DWORD style, DWORD ex_style, CRect rect);
    // Runs the window modally; the result is the wparam of the WM_CLOSE posted to it (0 when it
    // closed otherwise, -1 without a window).
    UINT ShowModal(int cmd_show);
    void CenterWindow(MWindow* over = nullptr);
    void BringToTop();

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetParentHwnd() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyExStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL GetClientRect(CRect& rect) const;
    BOOL GetWindowRect(CRect& rect) const;
    BOOL SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL InvalidateRect(CRect rect, BOOL erase);
    HWND SetCapture();
    BOOL ReleaseCapture();
    HWND SetFocus();
    std::uintptr_t SetTimer(std::uintptr_t id, UINT elapse_ms);
    BOOL KillTimer(std::uintptr_t id);
    BOOL ClientToScreen(CPoint& point) const;
    BOOL ClientToScreen(CRect& rect) const;
    BOOL ScreenToClient(CPoint& point) const;
    BOOL ScreenToClient(CRect& rect) const;
    BOOL SetWindowPos(HWND insert_after, int x, int y, int cx, int cy, UINT flags);
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = 1);
    BOOL MoveWindow(CRect rect, BOOL repaint = 1);
    BOOL DestroyWindow();
    LRESULT SendMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    BOOL PostMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    // Sets the window icon from an icon resource of the program.
    BOOL SetIcon(UINT resource_id);

protected:
    HWND m_hParent = 0;
    HWND m_hWnd = 0;
};

}  // namespace quorvi
