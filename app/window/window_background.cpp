/*
 * Starts decoding the window background on a thread of its own. The skin path is resolved on the
 * calling thread.
 */
#include "app/window/window_background.h"

#include <system_error>

#include "quorviui/core/manager.h"

namespace tastrel {

std::future<std::unique_ptr<quorvi::Image>> PreloadWindowBackground() {
    try {
        return std::async(std::launch::async, [path = quorvi::Manager::GetSkinFilePath(kWindowBackgroundFile)] {
            return quorvi::Image::FromFile(path);
        });
    } catch (const std::system_error&) {
        // std::async throws this when no thread starts; the default future is then invalid.
        return {};
    }
}

}  // namespace tastrel
