#pragma once
// The words of key assignments: the text of a key combination, the language texts that name each
// assignment type, and those of the values a type offers (mouse buttons, built-in functions, the
// media functions of the key picker).

#include <optional>
#include <span>
#include <string>

namespace tastrel {

// A value of an assignment and the language text that names it.
struct ValueText {
    int value;
    int text;
};

// Mouse codes of mouse-button assignments.
inline constexpr ValueText kMouseButtonTexts[] = {{1, 220}, {2, 222}, {3, 223}, {7, 227}, {8, 228}};
// Built-in functions 1..15.
inline constexpr ValueText kBuiltinFunctionTexts[] = {
    {1, 701},  {2, 702},  {3, 703},  {4, 704},  {5, 705},  {6, 706},  {7, 707}, {8, 708},
    {9, 709},  {10, 710}, {11, 711}, {12, 712}, {13, 713}, {14, 714}, {15, 715},
};
// Media codes of the key picker's media and browser functions.
inline constexpr ValueText kMediaFunctionTexts[] = {
    {232, 272}, {233, 235}, {234, 234}, {235, 236}, {236, 231}, {237, 232}, {238, 230}, {239, 233}, {240, 271},
    {241, 273}, {242, 270}, {243, 276}, {244, 277}, {245, 275}, {246, 274}, {247, 279}, {248, 278}, {249, 252},
};

// The text of `value` in the table; none for a value it does not hold.
std::optional<int> TextOfValue(std::span<const ValueText> table, int value);

// The language text that names an assignment type in the assignment dialog and in key tips; none for a
// type the user cannot choose.
std::optional<int> AssignmentTypeText(int type);

// Modifier bits of a key combination as the assignment dialog writes them: "Shift", then "Ctrl", "Win"
// and "Alt", each after the text before it as "+ Ctrl" (no space in between), so Ctrl and Alt read
// "Ctrl+ Alt". Empty for no bits.
std::string ModifierText(int modifier_bits);

// The description of a key combination: "<modifiers> + <key>" when both are there, otherwise the key's
// name alone (empty without a key).
std::string CombinationDescription(int modifier_bits, const std::string& key_name);

}  // namespace tastrel
