#pragma once
// Fuzz inputs that stand for several files at once keep them one after another, separated by a line
// "#--#". A seed made from real files stays readable that way, and the fuzzer finds the separator by
// itself through its comparison tracing.

#include <string_view>
#include <vector>

namespace tastrel::fuzz {

inline constexpr std::string_view kPartSeparator = "\n#--#\n";

// Exactly `count` parts: missing ones are empty, and the last takes the rest of the input, separators
// and all.
std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count);

}  // namespace tastrel::fuzz
