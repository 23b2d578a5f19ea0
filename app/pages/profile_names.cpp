#include "app/pages/profile_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tastrel {
namespace {

// Fourteen words no profile name may hold. They are matched anywhere in the name, so they are chosen
// long or rare enough not to turn up inside ordinary words.
constexpr std::array<std::string_view, 14> kBlockedWords = {
    "fuck", "shit", "bitch", "cunt", "asshole", "dickhead", "nazi", "wtf", "stfu", "porn",
    "操你", "傻逼", "他妈的", "妈的",
};

constexpr int kMostNumberedNames = 1000;

std::string LowerLatin(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsRefusedProfileName(std::string_view name) {
    if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    const std::string lower = LowerLatin(name);
    return std::any_of(kBlockedWords.begin(), kBlockedWords.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::string UniqueProfileName(std::string_view base, const std::vector<std::string>& taken) {
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        std::string name = std::string(base) + ' ' + std::to_string(n);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
    }
    return {};
}

}  // namespace tastrel
