#pragma once
// A database without any profile gets three, so the profile list is never empty.

#include <string_view>
#include <vector>

#include "app/store/keyboard_db.h"

namespace tastrel {

// When no profile exists: adds "<base_name> 1" with the default configuration rows, then
// "<base_name> 2" and "<base_name> 3", and makes the first active. `base_name` is the profile
// text of the current language. Each step is its own locked operation. Returns the profiles as
// they are afterwards.
std::vector<ProfileRecord> EnsureDefaultProfiles(KeyboardDB& database, std::string_view base_name);

}  // namespace tastrel
