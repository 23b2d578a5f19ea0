#pragma once
// Every fixed image of the skin folder: its name, how many state frames it holds side by side,
// and how it is made. The keyboard pictures come from the layout files instead (skin_generator.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/skingen/glyphs.h"

namespace tastrel::skingen {

struct SkinImage {
    std::string name;  // path inside the skin folder, '/'-separated
    int frames = 1;    // equal-width frames side by side (for the GIF: animation frames)
    std::function<std::vector<std::uint8_t>()> encode;  // the file's bytes; empty on failure
};

const std::vector<SkinImage>& SkinCatalogue();
// The pictures the UI library carries as its own numbered resources ("<id>.png" in its resource
// folder) rather than in the program's skin folder.
const std::vector<SkinImage>& LibraryResourceCatalogue();
bool IsCatalogueImage(std::string_view name);

// The glyph of a media icon of the catalogue, so the keyboard pictures can show on a key cap the
// same symbol the layout names as that key's icon; null for any other name.
Glyph FindMediaGlyph(std::string_view icon_name);

}  // namespace tastrel::skingen
