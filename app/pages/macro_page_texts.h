#pragma once
// Texts the parts of the macro page share: the caption of its message boxes and the message for a
// change the database did not take.

namespace tastrel {

// "Macros", as the page is called.
inline constexpr int kMacroMessageCaption = 52;
inline constexpr int kMacroNotStoredText = 901;

}  // namespace tastrel
