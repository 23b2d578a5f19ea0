/*
 * Cuts a fuzz input at each part separator into a fixed number of views that point into the input
 * itself.
 */
#include "fuzz/support/input_parts.h"

namespace tastrel::fuzz {

std::vector<std::string_view> SplitInput(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t end = input.find(kPartSeparator);
        if (end == std::string_view::npos) break;
        parts.push_back(input.substr(0, end));
        input.remove_prefix(end + kPartSeparator.size());
    }
    parts.push_back(input);
    // Pads with empty views; count 4 with one separator gives two parts and then two empty ones.
    parts.resize(count);
    return parts;
}

}  // namespace tastrel::fuzz
