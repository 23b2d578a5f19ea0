#pragma once
// Another program's window icon as a picture the menus draw: its pixels come straight (not
// premultiplied) and at whatever size the window offered.

#include <memory>

#include "app/platform/window_icon.h"
#include "quorviui/render/image.h"

namespace tastrel {

// The icon scaled to `side` x `side` pixels, keeping its proportions; null for an empty icon.
std::unique_ptr<quorvi::Image> WindowIconPicture(const WindowIcon& icon, int side);

}  // namespace tastrel
