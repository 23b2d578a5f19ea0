#pragma once
// What a key assignment (a row of t_key_macro_data) makes of its key, by its macro_type.

namespace tastrel {

inline constexpr int kAssignmentDefault = 0;
inline constexpr int kAssignmentDisabled = 1;
inline constexpr int kAssignmentKey = 2;            // value: HID usage or media code; value 2: modifier bits
inline constexpr int kAssignmentMacro = 3;          // value: macro id
inline constexpr int kAssignmentMouseButton = 5;    // value: mouse code
inline constexpr int kAssignmentKeyboardFunction = 6;
inline constexpr int kAssignmentBuiltinFunction = 7;  // value: 1..15
inline constexpr int kAssignmentLaunchProgram = 8;    // value: t_key_otherdata id, for types 8..11
inline constexpr int kAssignmentOpenWebPage = 9;
inline constexpr int kAssignmentPasteText = 10;
inline constexpr int kAssignmentSwitchProfile = 11;

// Modifier bits of a key combination (macro_value2 of type 2).
inline constexpr int kModifierCtrl = 0x01;
inline constexpr int kModifierShift = 0x02;
inline constexpr int kModifierAlt = 0x04;
inline constexpr int kModifierWindows = 0x08;

// Event types of macro records (t_macrorecord.type).
inline constexpr int kRecordKeyDown = 2;
inline constexpr int kRecordKeyUp = 3;

}  // namespace tastrel
