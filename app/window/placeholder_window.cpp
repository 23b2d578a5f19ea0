/*
 * Opens a plain SDL window filled with one colour and runs its event loop. Create must succeed
 * before Run. RequestShow crosses threads by pushing a registered user event, which the loop turns
 * into Show.
 */
#include "app/window/placeholder_window.h"

#include <cstdio>

namespace tastrel {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The main window's background colour.
constexpr Uint8 kBackgroundRed = 0x09, kBackgroundGreen = 0x0D, kBackgroundBlue = 0x13;

}  // namespace

PlaceholderWindow::PlaceholderWindow(std::string title) : title_(std::move(title)) {}

PlaceholderWindow::~PlaceholderWindow() {
    if (window_) SDL_DestroyWindow(window_);
    // Create sets video_started_ only after SDL_InitSubSystem succeeded, so the subsystem is quit
    // only when it was started.
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlaceholderWindow::Create() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tastrel: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    video_started_ = true;
    // SDL_RegisterEvents returns (Uint32)-1 when no event numbers are left, which equals the
    // initial value, so RequestShow then does nothing.
    show_event_ = SDL_RegisterEvents(1);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        std::fprintf(stderr, "tastrel: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    Paint();
    return true;
}

void PlaceholderWindow::Run() {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) return;
        if (event.type == show_event_) {
            Show();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
            // The surface fill is drawn again on each expose or show, so uncovered or restored
            // areas get the background back.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN) Paint();
        }
    }
}

void PlaceholderWindow::RequestShow() {
    // Before Create, or when registration failed, there is no event type to push, so the request
    // is dropped.
    if (show_event_ == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = show_event_;
    SDL_PushEvent(&event);
}

void PlaceholderWindow::Show() {
    SDL_ShowWindow(window_);
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    Paint();
}

// Fills the window's own surface: no renderer, so no graphics driver is loaded for a plain colour.
void PlaceholderWindow::Paint() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, kBackgroundRed, kBackgroundGreen, kBackgroundBlue));
    SDL_UpdateWindowSurface(window_);
}

}  // namespace tastrel
