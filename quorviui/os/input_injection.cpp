/*
 * Builds SDL events by hand and pushes them onto SDL's queue, so they are translated like real
 * input. Each call first resolves the handle to an SDL window id through WindowSystem, and returns
 * false when the handle has none or a push fails. Long text is split over several events, and a
 * drop is sent as a begin, file and complete sequence.
 */
#include "quorviui/os/input_injection.h"

#include <SDL.h>

#include <cstring>

#include "quorviui/os/keymap.h"
#include "quorviui/os/window_system.h"

namespace quorvi::input {
namespace {

// SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it, and a negative value
// on error; only 1 counts as success.
bool Push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }

Uint32 WindowId(HWND hwnd) { return WindowSystem::Instance().GetNativeId(hwnd); }

bool WindowEvent(HWND hwnd, SDL_WindowEventID id) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = Uint8(id);
    return Push(event);
}

}  // namespace

bool MouseMove(HWND hwnd, CPoint client) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = client.x;
    event.motion.y = client.y;
    return Push(event);
}

bool MouseButtonEvent(HWND hwnd, MouseButton button, bool down, CPoint client, int clicks) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    // Any button other than Left and Right becomes the middle button.
    event.button.button = button == MouseButton::Left ? SDL_BUTTON_LEFT : button == MouseButton::Right ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // clicks is narrowed to a byte, so values above 255 wrap.
    event.button.clicks = Uint8(clicks);
    event.button.x = client.x;
    event.button.y = client.y;
    return Push(event);
}

bool Wheel(HWND hwnd, int steps, CPoint client) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window;
    // Both the integer and float amounts carry steps. Under the normal direction, SDL's positive y
    // means the wheel turned away from the user.
    event.wheel.y = steps;
    event.wheel.preciseY = float(steps);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = client.x;
    event.wheel.mouseY = client.y;
    return Push(event);
}

bool Key(HWND hwnd, UINT vkey, bool down, KeyModifiers modifiers) {
    const Uint32 window = WindowId(hwnd);
    const int scancode = ScancodeFromVirtualKey(vkey);
    // A virtual key with no scancode cannot be synthesised, so a 0 from ScancodeFromVirtualKey
    // fails the call before anything is pushed.
    if (!window || scancode == 0) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    // Only left-hand modifier bits are set, because KeyModifiers does not say which side was held.
    Uint16 mod = 0;
    if (modifiers.shift) mod |= KMOD_LSHIFT;
    if (modifiers.control) mod |= KMOD_LCTRL;
    if (modifiers.alt) mod |= KMOD_LALT;
    event.key.keysym.mod = mod;
    return Push(event);
}

bool Text(HWND hwnd, const std::string& utf8) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    // SDL carries text in chunks of its fixed buffer; split on character boundaries.
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Room is left for the terminator; event{} zeroed the buffer, so the copied chunk stays
        // terminated.
        std::size_t len = std::min<std::size_t>(utf8.size() - pos, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (len > 0 && pos + len < utf8.size() && (static_cast<unsigned char>(utf8[pos + len]) & 0xC0) == 0x80) --len;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window;
        std::memcpy(event.text.text, utf8.data() + pos, len);
        // A failed push ends the call, and chunks already queued stay queued.
        if (!Push(event)) return false;
        pos += len;
    }
    return true;
}

bool Composition(HWND hwnd, const std::string& utf8, int cursor) {
    const Uint32 window = WindowId(hwnd);
    // Composition text must fit one event with its terminator; longer text is refused, not split.
    if (!window || utf8.size() >= SDL_TEXTEDITINGEVENT_TEXT_SIZE) return false;
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = window;
    std::memcpy(event.edit.text, utf8.data(), utf8.size());
    event.edit.start = cursor;
    return Push(event);
}

bool DropFiles(HWND hwnd, const std::vector<std::string>& paths) {
    const Uint32 window = WindowId(hwnd);
    if (!window) return false;
    // Frees the duplicated name when the push fails, since no receiver will get it.
    auto drop_event = [window](Uint32 type, char* file) {
        SDL_Event event{};
        event.type = type;
        event.drop.windowID = window;
        event.drop.file = file;
        if (Push(event)) return true;
        SDL_free(file);
        return false;
    };
    if (!drop_event(SDL_DROPBEGIN, nullptr)) return false;
    for (const std::string& path : paths) {
        // The receiver frees the name with SDL_free, as it does for real drops.
        if (!drop_event(SDL_DROPFILE, SDL_strdup(path.c_str()))) return false;
    }
    return drop_event(SDL_DROPCOMPLETE, nullptr);
}

bool PointerEnter(HWND hwnd) { return WindowEvent(hwnd, SDL_WINDOWEVENT_ENTER); }
bool PointerLeave(HWND hwnd) { return WindowEvent(hwnd, SDL_WINDOWEVENT_LEAVE); }
bool FocusChange(HWND hwnd, bool gained) {
    return WindowEvent(hwnd, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}
bool CloseRequest(HWND hwnd) { return WindowEvent(hwnd, SDL_WINDOWEVENT_CLOSE); }

}  // namespace quorvi::input
