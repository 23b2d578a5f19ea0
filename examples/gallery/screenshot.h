#pragma once
// Renders every page of the gallery, with the popups its sections open for the picture, one below
// the other into a PNG file, through the library's own composition (no screen grab).

#include <string>

#include "examples/gallery/gallery_window.h"

namespace gallery {

// `only_page` >= 0 renders that page alone.
bool SaveScreenshot(GalleryWindow& window, const std::string& path, int only_page = -1);

}  // namespace gallery
