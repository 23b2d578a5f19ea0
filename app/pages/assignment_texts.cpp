/*
 * Turns assignment values into the numbers of their language texts, and modifier bits and a key
 * name into the text of a combination. The lookups scan small constant tables. The combination
 * text is built from the modifier text and the key name.
 */
#include "app/pages/assignment_texts.h"

#include <utility>

#include "app/keys/assignment_types.h"

namespace tastrel {
namespace {

constexpr ValueText kTypeTexts[] = {
    {kAssignmentDisabled, 202},      {kAssignmentKey, 869},          {kAssignmentMacro, 206},
    {kAssignmentMouseButton, 207},   {kAssignmentBuiltinFunction, 209}, {kAssignmentLaunchProgram, 870},
    {kAssignmentOpenWebPage, 871},   {kAssignmentPasteText, 872},    {kAssignmentSwitchProfile, 873},
};

constexpr std::pair<int, const char*> kModifierNames[] = {
    {kModifierShift, "Shift"}, {kModifierCtrl, "Ctrl"}, {kModifierWindows, "Win"}, {kModifierAlt, "Alt"}};

}  // namespace

// Linear scan; when a value appears twice, the first entry wins.
std::optional<int> TextOfValue(std::span<const ValueText> table, int value) {
    for (const ValueText& entry : table) {
        if (entry.value == value) return entry.text;
    }
    return std::nullopt;
}

std::optional<int> AssignmentTypeText(int type) { return TextOfValue(kTypeTexts, type); }

std::string ModifierText(int modifier_bits) {
    std::string text;
    // Order follows kModifierNames, so Shift|Alt reads "Shift+ Alt" whatever the bit values.
    for (const auto& [bit, name] : kModifierNames) {
        if ((modifier_bits & bit) == 0) continue;
        text += text.empty() ? name : std::string("+ ") + name;
    }
    return text;
}

std::string CombinationDescription(int modifier_bits, const std::string& key_name) {
    const std::string modifiers = ModifierText(modifier_bits);
    // Modifiers with no key give an empty text rather than a dangling "Shift +".
    if (modifiers.empty() || key_name.empty()) return key_name;
    return modifiers + " + " + key_name;
}

}  // namespace tastrel
