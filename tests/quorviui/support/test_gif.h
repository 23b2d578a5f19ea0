#pragma once
// Animated GIF files for tests: one solid colour per frame, 100 ms each, looping.

#include <string>
#include <vector>

#include "quorviui/base/colour.h"

namespace quorvi::testing {

// A GIF of colours.size() frames of w x h pixels, frame i filled with colours[i].
std::vector<unsigned char> MakeGif(int w, int h, const std::vector<Argb>& colours);
bool WriteGif(const std::string& path, int w, int h, const std::vector<Argb>& colours);

}  // namespace quorvi::testing
