/*
 * Tests the naming of keys for display, for assignments and for raw input under two layouts: the
 * US one and a German-like one built on top of it. Character keys take their text from the layout,
 * while navigation, function, keypad and modifier keys have fixed names. Punctuation keys in
 * assignment names show both characters on every layout, and unknown virtual keys give an empty
 * name.
 */
#include "app/keys/key_names.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>

namespace tastrel {
namespace {

// A German-like layout: Z and Y swapped, umlauts on the punctuation keys, a dead key left of 1.
class GermanishLayout final : public KeyLayout {
public:
    // Listed input codes give their own text, and every other code falls back to the US layout.
    std::string KeyText(int input_code) override {
        // The static map is built once and shared by every call.
        static const std::map<int, std::string> texts = {
            {KEY_Y, "Z"}, {KEY_Z, "Y"}, {KEY_SEMICOLON, "\u00D6"}, {KEY_APOSTROPHE, "\u00C4"},
            {KEY_GRAVE, "^"}, {KEY_BACKSLASH, "#"}, {KEY_102ND, "<"}, {KEY_MUTE, "XF86AudioMute"},
        };
        const auto it = texts.find(input_code);
        return it != texts.end() ? it->second : us_.KeyText(input_code);
    }

private:
    UsKeyLayout us_;
};

struct NameCase {
    int virtual_key;
    const char* us;
    const char* germanish;
};

// Virtual key 'Y' reads "Z" under the German-like layout, because its input code is KEY_Y and the
// layout gives "Z" for that key. Codes 0, 7 and 1000 have no name and give an empty string.
TEST(KeyDisplayName, CharacterKeysFollowTheLayoutOthersHaveFixedNames) {
    const NameCase cases[] = {
        {'A', "A", "A"}, {'Y', "Y", "Z"}, {'1', "1", "1"}, {186, ";", "\u00D6"}, {220, "\\", "#"},
        {226, "\\", "<"}, {13, "Enter", "Enter"}, {8, "Backspace", "Backspace"}, {32, "Space", "Space"},
        {38, "Up", "Up"},  // a navigation key, not the keypad's 8
        {33, "Page Up", "Page Up"}, {46, "Delete", "Delete"}, {97, "Num 1", "Num 1"}, {110, "Num Del", "Num Del"},
        {108, "Num Enter", "Num Enter"}, {112, "F1", "F1"}, {124, "F13", "F13"},
        {44, "Print Screen", "Print Screen"}, {19, "Pause", "Pause"}, {144, "Num Lock", "Num Lock"},
        {16, "Shift", "Shift"}, {17, "Ctrl", "Ctrl"}, {18, "Alt", "Alt"}, {161, "RShift", "RShift"},
        {91, "Windows", "Windows"}, {93, "Application", "Application"}, {173, "Vol Mute", "Vol Mute"},
        {183, "Calculator", "Calculator"}, {0, "", ""}, {7, "", ""}, {1000, "", ""},
    };
    UsKeyLayout us;
    GermanishLayout germanish;
    for (const NameCase& c : cases) {
        EXPECT_EQ(KeyDisplayName(c.virtual_key, us), c.us) << "virtual key " << c.virtual_key;
        EXPECT_EQ(KeyDisplayName(c.virtual_key, germanish), c.germanish) << "virtual key " << c.virtual_key;
    }
}

// Punctuation pairs are the same under both layouts, while 'Y' still follows the layout. For 173,
// the US layout gives an empty name and the German-like layout gives its own text.
TEST(AssignmentKeyName, PunctuationHasBothCharactersOnEveryLayout) {
    const NameCase cases[] = {
        {186, ";:", ";:"}, {187, "=+", "=+"}, {188, "<,", "<,"}, {189, "-_", "-_"}, {190, ">.", ">."},
        {191, "?/", "?/"}, {192, "`~", "`~"}, {219, "[{", "[{"}, {220, "\\||", "\\||"}, {221, "]}", "]}"},
        {222, "'\"", "'\""}, {124, "F13", "F13"}, {135, "F24", "F24"}, {44, "Print Screen", "Print Screen"},
        {92, "RWindows", "RWindows"}, {'Y', "Y", "Z"}, {160, "Shift", "Shift"},
        {16, "Shift", "Shift"},  // no fixed name, but the layout names the left Shift
        {173, "", "XF86AudioMute"},
    };
    UsKeyLayout us;
    GermanishLayout germanish;
    for (const NameCase& c : cases) {
        EXPECT_EQ(AssignmentKeyName(c.virtual_key, us), c.us) << "virtual key " << c.virtual_key;
        EXPECT_EQ(AssignmentKeyName(c.virtual_key, germanish), c.germanish) << "virtual key " << c.virtual_key;
    }
}

// A media key keeps the layout's own text, while right Alt and generic Shift get fixed names and
// letters still follow the layout.
TEST(RawInputKeyName, MediaKeysKeepTheLayoutsText) {
    GermanishLayout germanish;
    EXPECT_EQ(RawInputKeyName(173, germanish), "XF86AudioMute");
    EXPECT_EQ(RawInputKeyName(165, germanish), "RAlt");
    EXPECT_EQ(RawInputKeyName(16, germanish), "Shift");
    EXPECT_EQ(RawInputKeyName('Y', germanish), "Z");
}

}  // namespace
}  // namespace tastrel
