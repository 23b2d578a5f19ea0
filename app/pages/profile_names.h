#pragma once
// The rules for the names users give their profiles: words that may not appear in one, and the name a new
// profile gets.

#include <string>
#include <string_view>
#include <vector>

namespace tastrel {

// True when the name holds one of the blocked words, whatever the case of its letters; also for a name
// with nothing but blanks in it. Such a name is refused.
bool IsRefusedProfileName(std::string_view name);

// "<base> 1", "<base> 2", ...: the first that no entry of `taken` already shows. Empty when the first
// thousand are all taken.
std::string UniqueProfileName(std::string_view base, const std::vector<std::string>& taken);

}  // namespace tastrel
