/*
 * Keeps the process-wide keyboard layout in a function-local slot guarded by a function-local
 * mutex, and creates it lazily on first use: the display's layout when X11KeyLayout::Open yields
 * one, otherwise the US table. Current and ReplaceCurrent take the same lock, so the slot is never
 * read while it is being swapped. The reference that Current returns outlives the lock, which is
 * why nothing may still use a layout after ReplaceCurrent hands it back.
 */
#include "app/keys/key_layout.h"

#include <linux/input-event-codes.h>

#include <mutex>
#include <utility>

#include "app/keys/x11_key_layout.h"

namespace tastrel {
namespace {

// Letters are upper-case, as KeyText promises, and KEY_102ND gives the same text as KEY_BACKSLASH.
constexpr std::pair<int, const char*> kUsCharacters[] = {
    {KEY_A, "A"}, {KEY_B, "B"}, {KEY_C, "C"}, {KEY_D, "D"}, {KEY_E, "E"}, {KEY_F, "F"}, {KEY_G, "G"},
    {KEY_H, "H"}, {KEY_I, "I"}, {KEY_J, "J"}, {KEY_K, "K"}, {KEY_L, "L"}, {KEY_M, "M"}, {KEY_N, "N"},
    {KEY_O, "O"}, {KEY_P, "P"}, {KEY_Q, "Q"}, {KEY_R, "R"}, {KEY_S, "S"}, {KEY_T, "T"}, {KEY_U, "U"},
    {KEY_V, "V"}, {KEY_W, "W"}, {KEY_X, "X"}, {KEY_Y, "Y"}, {KEY_Z, "Z"},
    {KEY_1, "1"}, {KEY_2, "2"}, {KEY_3, "3"}, {KEY_4, "4"}, {KEY_5, "5"}, {KEY_6, "6"}, {KEY_7, "7"},
    {KEY_8, "8"}, {KEY_9, "9"}, {KEY_0, "0"},
    {KEY_MINUS, "-"}, {KEY_EQUAL, "="}, {KEY_LEFTBRACE, "["}, {KEY_RIGHTBRACE, "]"}, {KEY_BACKSLASH, "\\"},
    {KEY_SEMICOLON, ";"}, {KEY_APOSTROPHE, "'"}, {KEY_GRAVE, "`"}, {KEY_COMMA, ","}, {KEY_DOT, "."},
    {KEY_SLASH, "/"}, {KEY_102ND, "\\"},
};

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

// Function-local statics exist from their first call, whatever order the program's static objects
// start in.
std::unique_ptr<KeyLayout>& CurrentSlot() {
    static std::unique_ptr<KeyLayout> layout;
    return layout;
}

std::unique_ptr<KeyLayout> DefaultLayout() {
    if (std::unique_ptr<KeyLayout> display_layout = X11KeyLayout::Open()) return display_layout;
    return std::make_unique<UsKeyLayout>();
}

}  // namespace

KeyLayout& KeyLayout::Current() {
    std::lock_guard lock(CurrentMutex());
    auto& layout = CurrentSlot();
    // An empty slot, at first use or after ReplaceCurrent(nullptr), makes the default choice again
    // here.
    if (!layout) layout = DefaultLayout();
    return *layout;
}

std::unique_ptr<KeyLayout> KeyLayout::ReplaceCurrent(std::unique_ptr<KeyLayout> replacement) {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot().swap(replacement);
    // After the swap, replacement holds the old layout, which is null if Current never ran.
    return replacement;
}

std::string UsKeyLayout::KeyText(int input_code) {
    for (const auto& [code, text] : kUsCharacters) {
        if (code == input_code) return text;
    }
    // A code outside the table has no US character, which is the empty "nothing on the key"
    // answer.
    return "";
}

}  // namespace tastrel
