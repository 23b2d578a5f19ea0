#pragma once
// The desktop of the benchmarks of profiles that follow the application in front: a window manager
// that names one of two applications' windows in front, on a connection of the benchmark's own to the
// display of $DISPLAY; and the full tables of letters and digits the profiles remap.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "app/keys/assignment_types.h"
#include "app/store/keyboard_db.h"

namespace tastrel::bench {

class BenchDesktop {
public:
    BenchDesktop() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        game_ = MapWindow("benchgame", "BenchGame");
        editor_ = MapWindow("bencheditor", "BenchEditor");
        XSync(display_, False);
    }
    ~BenchDesktop() {
        if (display_ == nullptr) return;
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False));
        XCloseDisplay(display_);
    }
    BenchDesktop(const BenchDesktop&) = delete;
    BenchDesktop& operator=(const BenchDesktop&) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    // The game's window ("BenchGame") or the editor's comes to the front.
    void Activate(bool game) {
        const unsigned long window = game ? game_ : editor_;
        XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&window), 1);
        XFlush(display_);
    }

private:
    ::Window MapWindow(const char* instance, const char* class_name) {
        const ::Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(class_name)};
        XSetClassHint(display_, window, &hint);
        XMapWindow(display_, window);
        return window;
    }

    Display* display_;
    ::Window game_ = 0;
    ::Window editor_ = 0;
};

// Letters and digits remapped onto each other, differently per profile: 36 keys grabbed per table.
inline void RemapLettersAndDigits(KeyboardDB& database, int profile_id) {
    for (int key = '0'; key <= 'Z'; ++key) {
        if (key > '9' && key < 'A') continue;
        KeyAssignmentRecord row;
        row.profile = profile_id;
        row.key_code = key;
        row.macro_type = kAssignmentKey;
        row.macro_value = 0x04 + (key + profile_id) % 26;
        database.SetKeyAssignment(row);
    }
}

}  // namespace tastrel::bench
