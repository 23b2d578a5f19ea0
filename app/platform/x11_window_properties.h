#pragma once
// What the window manager and the windows themselves say about the desktop's top-level windows:
// which one is in front (_NET_ACTIVE_WINDOW), which client windows exist (_NET_CLIENT_LIST), and per
// window its application (WM_CLASS, _NET_WM_PID, the title) and icon (_NET_WM_ICON). Reads only;
// every read is a round trip on the caller's connection, made from the thread that owns it. A window
// that disappears meanwhile reads as having no properties; the connection records the error.

#include <string>
#include <vector>

#include "app/platform/window_application.h"

typedef struct _XDisplay Display;

namespace tastrel {

class X11WindowProperties {
public:
    explicit X11WindowProperties(Display* display);

    // 0 when no window is in front or no window manager says which.
    unsigned long ActiveWindow() const;
    // The property on the root window that names the window in front, to recognise its changes.
    unsigned long ActiveWindowAtom() const { return net_active_window_; }
    // The window manager's client windows, in the order they were mapped.
    std::vector<unsigned long> ClientWindows() const;

    // The window's application. The process id and executable are read only for a window whose
    // WM_CLIENT_MACHINE is this machine (or that names none): a window shown here from another
    // machine carries a process id of that machine.
    WindowApplication ApplicationOf(unsigned long window) const;
    // The icon closest to `wanted_size` (see ChooseWindowIcon); empty when the window has none.
    WindowIcon IconOf(unsigned long window, int wanted_size) const;

    // The client window inside a top-level window (a window manager's frame holds it): the window
    // itself or the nearest of its descendants carrying WM_STATE, else (no window manager) carrying
    // WM_CLASS, else `top`.
    unsigned long ClientWindowIn(unsigned long top) const;

private:
    std::vector<unsigned long> ReadCardinals(unsigned long window, unsigned long property, unsigned long type,
                                             long max_items) const;
    bool HasProperty(unsigned long window, unsigned long property) const;
    unsigned long FirstDescendantWith(unsigned long top, unsigned long property) const;
    std::string TitleOf(unsigned long window) const;
    bool IsOnThisMachine(unsigned long window) const;

    Display* display_;
    unsigned long root_;
    unsigned long net_active_window_;
    unsigned long net_client_list_;
    unsigned long net_wm_pid_;
    unsigned long net_wm_name_;
    unsigned long net_wm_icon_;
    unsigned long utf8_string_;
    unsigned long wm_state_;
    std::string host_name_;
};

}  // namespace tastrel
