/*
 * Builds user-facing key names from virtual keys in three variants that share one fallback. Each
 * variant first checks its own fixed tables; LayoutName then turns the virtual key into a Linux
 * input code, uses an English name for keys that type no character, and otherwise asks the layout
 * what the key types. The variants differ in whether generic modifiers become left-hand keys and
 * in which fixed tables apply. The overloads without a layout use KeyLayout::Current.
 */
#include "app/keys/key_names.h"

#include <linux/input-event-codes.h>

#include <utility>

#include "app/keys/input_codes.h"
#include "app/keys/key_codes.h"

namespace tastrel {
namespace {

// Keys that type no character, by input code.
constexpr std::pair<int, const char*> kFunctionKeyNames[] = {
    {KEY_ESC, "Esc"}, {KEY_BACKSPACE, "Backspace"}, {KEY_TAB, "Tab"}, {KEY_ENTER, "Enter"},
    {KEY_SPACE, "Space"}, {KEY_CAPSLOCK, "Caps Lock"},
    {KEY_LEFTCTRL, "Ctrl"}, {KEY_RIGHTCTRL, "Right Ctrl"}, {KEY_LEFTSHIFT, "Shift"},
    {KEY_RIGHTSHIFT, "Right Shift"}, {KEY_LEFTALT, "Alt"}, {KEY_RIGHTALT, "Right Alt"},
    {KEY_LEFTMETA, "Left Windows"}, {KEY_RIGHTMETA, "Right Windows"}, {KEY_COMPOSE, "Application"},
    {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"}, {KEY_F6, "F6"},
    {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {KEY_F11, "F11"}, {KEY_F12, "F12"},
    {KEY_F13, "F13"}, {KEY_F14, "F14"}, {KEY_F15, "F15"}, {KEY_F16, "F16"}, {KEY_F17, "F17"},
    {KEY_F18, "F18"}, {KEY_F19, "F19"}, {KEY_F20, "F20"}, {KEY_F21, "F21"}, {KEY_F22, "F22"},
    {KEY_F23, "F23"}, {KEY_F24, "F24"},
    {KEY_SYSRQ, "Prnt Scrn"}, {KEY_SCROLLLOCK, "Scroll Lock"}, {KEY_PAUSE, "Pause"},
    {KEY_INSERT, "Insert"}, {KEY_HOME, "Home"}, {KEY_PAGEUP, "Page Up"}, {KEY_DELETE, "Delete"},
    {KEY_END, "End"}, {KEY_PAGEDOWN, "Page Down"},
    {KEY_RIGHT, "Right"}, {KEY_LEFT, "Left"}, {KEY_DOWN, "Down"}, {KEY_UP, "Up"},
    {KEY_NUMLOCK, "Num Lock"}, {KEY_KPSLASH, "Num /"}, {KEY_KPASTERISK, "Num *"}, {KEY_KPMINUS, "Num -"},
    {KEY_KPPLUS, "Num +"}, {KEY_KPENTER, "Num Enter"}, {KEY_KPDOT, "Num Del"},
    {KEY_KP0, "Num 0"}, {KEY_KP1, "Num 1"}, {KEY_KP2, "Num 2"}, {KEY_KP3, "Num 3"}, {KEY_KP4, "Num 4"},
    {KEY_KP5, "Num 5"}, {KEY_KP6, "Num 6"}, {KEY_KP7, "Num 7"}, {KEY_KP8, "Num 8"}, {KEY_KP9, "Num 9"},
};

// Names that replace the layout's whatever the layout, by virtual key.
constexpr std::pair<int, const char*> kFixedNames[] = {
    {19, "Pause"}, {44, "Print Screen"}, {91, "Windows"}, {92, "RWindows"}, {93, "Application"},
    {144, "Num Lock"}, {160, "Shift"}, {161, "RShift"}, {162, "Ctrl"}, {163, "RCtrl"}, {164, "Alt"},
    {165, "RAlt"}, {166, "Web-Backward"}, {167, "Web-Forward"}, {168, "Web-Refresh"}, {169, "Web-Stop"},
    {170, "Web-Search"}, {171, "Web-Favorites"}, {172, "Web-Home"}, {173, "Vol Mute"}, {174, "Vol Down"},
    {175, "Vol Up"}, {176, "Next Track"}, {177, "Prev Track"}, {178, "Stop"}, {179, "Play/Pause"},
    {180, "EMail"}, {181, "Multimedia"}, {182, "My Computer"}, {183, "Calculator"},
};
// Single-key capture keeps the layout's text for the media and browser keys, which come after this.
constexpr int kLastRawInputFixedName = 165;

// The assignment dialog's names: both characters of each punctuation key, then the fixed keys.
constexpr std::pair<int, const char*> kAssignmentPunctuation[] = {
    {186, ";:"}, {187, "=+"}, {188, "<,"}, {189, "-_"}, {190, ">."}, {191, "?/"}, {192, "`~"},
    {219, "[{"}, {220, "\\||"}, {221, "]}"}, {222, "'\""},
};
// Modifiers and media keys are absent here, so in the assignment variant they fall through to
// kFunctionKeyNames ("Shift", "Right Shift") or to the layout's text.
constexpr std::pair<int, const char*> kAssignmentFixedNames[] = {
    {19, "Pause"}, {44, "Print Screen"}, {91, "Windows"}, {92, "RWindows"}, {93, "Application"},
    {144, "Num Lock"},
};
// These are the virtual keys of F13..F24, which have no entry in kFunctionKeyNames.
constexpr int kFirstF13 = 124;
constexpr int kLastF24 = 135;

// This is a linear scan returning the first match. A nullptr result lets callers fall through to
// the next source of names.
template <std::size_t N>
const char* Find(const std::pair<int, const char*> (&table)[N], int key) {
    for (const auto& [code, name] : table) {
        if (code == key) return name;
    }
    return nullptr;
}

// What the layout calls the key (generic modifiers are looked up as their left-hand keys).
std::string LayoutName(int virtual_key, KeyLayout& layout) {
    // Code 0 means no physical key, so the name is empty and the layout is never asked.
    const int input_code = VirtualKeyToInputCode(virtual_key);
    if (input_code == 0) return "";
    // Fixed English names take precedence over the layout, so Enter or Num 1 read the same on
    // every layout.
    if (const char* name = Find(kFunctionKeyNames, input_code)) return name;
    return layout.KeyText(input_code);
}

}  // namespace

std::string KeyDisplayName(int virtual_key, KeyLayout& layout) {
    // Mapping 16 to 160 first lets a generic Shift find "Shift" in kFixedNames.
    const int key = LeftHandModifier(virtual_key);
    if (const char* name = Find(kFixedNames, key)) return name;
    return LayoutName(key, layout);
}

std::string AssignmentKeyName(int virtual_key, KeyLayout& layout) {
    // For example, 124 - 111 = 13 gives "F13", and 135 gives "F24".
    if (virtual_key >= kFirstF13 && virtual_key <= kLastF24) return "F" + std::to_string(virtual_key - 111);
    if (const char* name = Find(kAssignmentPunctuation, virtual_key)) return name;
    if (const char* name = Find(kAssignmentFixedNames, virtual_key)) return name;
    return LayoutName(virtual_key, layout);
}

std::string RawInputKeyName(int virtual_key, KeyLayout& layout) {
    const int key = LeftHandModifier(virtual_key);
    // Only entries up to 165 apply, so a media key such as 173 skips "Vol Mute" and takes the
    // layout's text.
    if (key <= kLastRawInputFixedName) {
        if (const char* name = Find(kFixedNames, key)) return name;
    }
    return LayoutName(key, layout);
}

// These overloads use the process-wide layout, which the first call may create.
std::string KeyDisplayName(int virtual_key) { return KeyDisplayName(virtual_key, KeyLayout::Current()); }
std::string AssignmentKeyName(int virtual_key) { return AssignmentKeyName(virtual_key, KeyLayout::Current()); }
std::string RawInputKeyName(int virtual_key) { return RawInputKeyName(virtual_key, KeyLayout::Current()); }

}  // namespace tastrel
