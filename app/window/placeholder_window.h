#pragma once
// The window the program shows until its main window exists: a plain 1280 x 720 window titled with
// the device name, centred on the screen. Closing it ends the program; a show request from a second
// start brings it back to the front.

#include <SDL.h>

#include <string>

namespace tastrel {

class PlaceholderWindow {
public:
    explicit PlaceholderWindow(std::string title);
    ~PlaceholderWindow();
    PlaceholderWindow(const PlaceholderWindow&) = delete;
    PlaceholderWindow& operator=(const PlaceholderWindow&) = delete;

    // Starts SDL's video and opens the window; false (with the reason on stderr) when it cannot.
    bool Create();
    // Runs the event loop until the window is closed or the program is asked to quit.
    void Run();
    // Safe from any thread: shows the window again, restored and raised, on the loop's next turn.
    void RequestShow();

private:
    void Paint();
    void Show();

    std::string title_;
    bool video_started_ = false;
    SDL_Window* window_ = nullptr;
    Uint32 show_event_ = static_cast<Uint32>(-1);
};

}  // namespace tastrel
