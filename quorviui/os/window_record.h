#pragma once
// The window system's record of one window and of a message sent from another thread. Private to
// the window system's own source files.
//
// A record is changed on the UI thread only. InvalidateRect, which any thread may call, reads the
// rectangle and the paint state: those fields change only while windows_mutex_ is held.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "quorviui/os/os_window.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

struct WindowSystem::Window {
    HWND hwnd = 0;
    WindowProcedure* procedure = nullptr;
    std::unique_ptr<OsWindow> os;
    HWND owner = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    std::string title;
    CRect rect;          // screen coordinates; guarded (StoreRect)
    CRect restore_rect;  // before maximising
    bool destroying = false;
    CRect update;        // client coordinates; guarded, as are has_update and last_paint
    bool has_update = false;
    std::uint64_t last_paint = 0;
    std::uint64_t presents = 0;
    DWORD tracking = 0;
    UINT hover_ms = HOVER_DEFAULT_MS;
    std::uint64_t hover_due = 0;
    bool mouse_inside = false;
    CPoint last_mouse;   // client coordinates
    bool moving = false;
    CPoint move_start;   // screen
    CPoint move_origin;  // window origin when the move began
    std::vector<std::string> dropped;  // files of a drop in progress
};

struct WindowSystem::SentMessage {
    MSG msg;
    std::promise<LRESULT> result;
};

}  // namespace quorvi
