#pragma once
// The names of keys shown to the user, by virtual-key code. Keys that type a character are named by what
// they type in the current layout ("A", ";" on a US layout, "Ö" on a German one); the others have fixed
// English names in the style of the Windows key names the product grew up with ("Enter", "Backspace",
// "Page Up", "Num 1"), and a few keys have fixed names whatever the layout. Unknown keys have "".

#include <string>

#include "app/keys/key_layout.h"

namespace tastrel {

// The name in the macro record list and the assignment dialog's key field. Generic modifiers (16, 17,
// 18) are named as their left-hand keys; modifiers, Print Screen, Pause, Num Lock, the Windows and
// Application keys and the media and browser keys have fixed names.
std::string KeyDisplayName(int virtual_key, KeyLayout& layout);
std::string KeyDisplayName(int virtual_key);

// The assignment dialog's variant for its combination text: F13..F24 and the punctuation keys have
// fixed names with both characters ("=+", "[{"), whatever the layout.
std::string AssignmentKeyName(int virtual_key, KeyLayout& layout);
std::string AssignmentKeyName(int virtual_key);

// The variant of single-key capture: as KeyDisplayName, but media and browser keys keep the layout's
// text.
std::string RawInputKeyName(int virtual_key, KeyLayout& layout);
std::string RawInputKeyName(int virtual_key);

}  // namespace tastrel
