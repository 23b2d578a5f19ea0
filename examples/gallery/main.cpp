// The QuorviUI control gallery.
//
//   gallery                          shows the gallery window
//   gallery --screenshot FILE        renders every page into FILE (PNG) and exits
//   gallery --page N --screenshot F  renders page N (from 0) alone
//   gallery --program-folder DIR     takes the skins from DIR/skins/theme1/

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "examples/gallery/gallery_window.h"
#include "examples/gallery/screenshot.h"
#include "quorviui/core/manager.h"
#include "quorviui/render/resources.h"

namespace {

constexpr quorvi::DWORD kWindowStyle = 0x96020000;

int Usage() {
    std::fprintf(stderr, "usage: gallery [--screenshot FILE [--page N]] [--program-folder DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    std::string program_folder = TASTREL_PROGRAM_DIR;
    int page = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--program-folder") == 0 && i + 1 < argc) program_folder = argv[++i];
        else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) page = std::atoi(argv[++i]);
        else return Usage();
    }
    // A picture needs no screen: without a display the off-screen window system draws it as well.
    if (!screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    quorvi::Manager::SetProgramFolder(program_folder);
    if (!quorvi::FileExists(quorvi::Manager::GetSkinFolder() + "btn_apply.png"))
        std::fprintf(stderr, "gallery: no skins in %s; controls are drawn without them\n", quorvi::Manager::GetSkinFolder().c_str());
    if (!quorvi::Manager::InitGdiplus()) {
        std::fprintf(stderr, "gallery: the window system did not start\n");
        return 1;
    }
    gallery::GalleryWindow window;
    const quorvi::CRect rect(0, 0, gallery::GalleryWindow::kWidth, gallery::GalleryWindow::kHeight);
    if (!window.Create(0, "QuorviUI gallery", kWindowStyle & ~quorvi::WS_VISIBLE, 0, rect)) {
        std::fprintf(stderr, "gallery: cannot open the window\n");
        return 1;
    }
    window.CenterWindow();
    if (!screenshot.empty()) {
        if (!gallery::SaveScreenshot(window, screenshot, page)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", screenshot.c_str());
            return 1;
        }
        std::printf("%s\n", screenshot.c_str());
        return 0;
    }
    window.SetMTimer(10);
    window.ShowModal(quorvi::SW_SHOW);
    return 0;
}
