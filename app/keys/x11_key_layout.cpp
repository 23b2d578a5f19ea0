/*
 * Gives the text a key shows in the current X keyboard layout, reading the keymap through XKB and
 * following the server's changes. KeyText takes the lock, drains pending events through
 * TakeChanges, which updates the active group or drops the cached keymap, fetches the keymap again
 * when it is gone, and turns the key's keysym in the active group into text with KeysymText.
 */
#include "app/keys/x11_key_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <utility>

#include "app/keys/input_codes.h"

namespace tastrel {
namespace {

// Dead keys type nothing by themselves; their names show the accent they put on the next letter.
constexpr std::pair<KeySym, const char*> kDeadKeyTexts[] = {
    {XK_dead_grave, "`"},     {XK_dead_acute, "\u00B4"},     {XK_dead_circumflex, "^"},
    {XK_dead_tilde, "~"},     {XK_dead_diaeresis, "\u00A8"}, {XK_dead_abovering, "\u00B0"},
    {XK_dead_cedilla, "\u00B8"}, {XK_dead_caron, "\u02C7"},  {XK_dead_macron, "\u00AF"},
    {XK_dead_breve, "\u02D8"}, {XK_dead_abovedot, "\u02D9"}, {XK_dead_doubleacute, "\u02DD"},
    {XK_dead_ogonek, "\u02DB"},
};

// Turns a keysym into display text: empty for no symbol, the accent for a listed dead key, the
// uppercase character when it encodes to a printable one, and otherwise the keysym's name, so XK_a
// gives A and XK_Return, a control character, gives Return.
std::string KeysymText(KeySym keysym) {
    if (keysym == NoSymbol) return "";
    for (const auto& [dead, text] : kDeadKeyTexts) {
        if (dead == keysym) return text;
    }
    char buffer[8] = {};
    const auto upper = xkb_keysym_to_upper(static_cast<xkb_keysym_t>(keysym));
    const int size = xkb_keysym_to_utf8(upper, buffer, sizeof buffer);
    // A printable character (more than the terminating zero, and not a control character).
    if (size > 1 && static_cast<unsigned char>(buffer[0]) >= 0x20 && buffer[0] != 0x7F) return buffer;
    const char* name = XKeysymToString(keysym);
    return name ? name : "";
}

}  // namespace

// Returns nullptr without a display or the keyboard extension; XkbQueryExtension also checks the
// library version passed in major and minor.
std::unique_ptr<X11KeyLayout> X11KeyLayout::Open() {
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return nullptr;
    int opcode = 0;
    int event_base = 0;
    int error_base = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(connection->Get(), &opcode, &event_base, &error_base, &major, &minor)) return nullptr;
    return std::unique_ptr<X11KeyLayout>(new X11KeyLayout(std::move(connection), event_base));
}

X11KeyLayout::X11KeyLayout(std::unique_ptr<X11Connection> connection, int xkb_event_base)
    : connection_(std::move(connection)), xkb_event_base_(xkb_event_base) {
    Display* display = connection_->Get();
    // Selects keyboard replacement, map changes and state changes on the core keyboard; the group
    // starts from the current state and stays 0 if reading it fails.
    const unsigned events = XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbStateNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, events, events);
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) group_ = state.group;
}

X11KeyLayout::~X11KeyLayout() {
    if (keymap_) XkbFreeKeyboard(keymap_, 0, True);
}

// Drains every pending event: a state notice only updates the group; a core MappingNotify
// refreshes Xlib's mapping and, like any other XKB event, drops the cached keymap; other events
// are ignored.
void X11KeyLayout::TakeChanges() {
    Display* display = connection_->Get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const bool xkb_event = event.type == xkb_event_base_;
        if (xkb_event && reinterpret_cast<const XkbAnyEvent*>(&event)->xkb_type == XkbStateNotify) {
            group_ = reinterpret_cast<const XkbStateNotifyEvent*>(&event)->group;
            continue;
        }
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (!xkb_event) {
            continue;
        }
        // The keymap changed: read it again at the next lookup.
        if (keymap_) XkbFreeKeyboard(keymap_, 0, True);
        keymap_ = nullptr;
    }
}

std::string X11KeyLayout::KeyText(int input_code) {
    std::lock_guard lock(mutex_);
    TakeChanges();
    Display* display = connection_->Get();
    if (!keymap_) keymap_ = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    const int keycode = input_code + kXKeycodeOffset;
    // Input codes at or below zero, or keycodes outside the keymap's range, give empty text.
    if (!keymap_ || input_code <= 0 || keycode < keymap_->min_key_code || keycode > keymap_->max_key_code) return "";
    const int groups = XkbKeyNumGroups(keymap_, keycode);
    // A key without groups has no symbol; otherwise, with active group 2 on a key of two groups, 2
    // % 2 picks group 0 at shift level 0.
    if (groups == 0) return "";
    // A key with fewer groups than the active one wraps around, as the server does by default.
    return KeysymText(XkbKeySymEntry(keymap_, keycode, 0, group_ % groups));
}

}  // namespace tastrel
