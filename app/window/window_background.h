#pragma once
// The main window's background is the largest picture it shows, and decoding it is a noticeable part of
// start-up. The program decodes it on a thread of its own while the window system starts, and the window
// takes the result when it builds its frame.

#include <future>
#include <memory>

#include "quorviui/render/image.h"

namespace tastrel {

inline constexpr const char* kWindowBackgroundFile = "main_bkg.png";

// Starts decoding the skin's window background. The result is null when the picture cannot be read; the
// future is invalid when no thread could be started.
std::future<std::unique_ptr<quorvi::Image>> PreloadWindowBackground();

}  // namespace tastrel
