#pragma once
// One top-level window of the window system (an SDL window) and the pixels shown in it. The
// library draws each window into an off-screen ARGB image; Present copies the changed part of that
// image into a streaming texture and shows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "quorviui/base/geometry.h"

struct SDL_Window;
struct SDL_Surface;

namespace quorvi {

class OsWindow {
public:
    struct Options {
        std::string title;
        CRect rect;                 // screen coordinates
        bool tool_window = false;   // kept out of the task bar
        bool tooltip = false;       // a tooltip popup: never focused
        bool visible = false;
    };
    // Asked during a left press whether the point (client coordinates) is a caption the window
    // system may move the window by.
    using CaptionTest = std::function<bool(CPoint)>;

    static std::unique_ptr<OsWindow> Create(const Options& options);
    // The usable area of the primary display.
    static CRect PrimaryWorkArea();
    // Whether the window system lets a window be moved by a caption hit test.
    static bool SupportsCaptionTest();
    ~OsWindow();
    OsWindow(const OsWindow&) = delete;
    OsWindow& operator=(const OsWindow&) = delete;

    std::uint32_t SdlId() const { return id_; }
    SDL_Window* Native() const { return window_; }
    void Show(bool activate);
    void Hide();
    void Minimize();
    void Restore();
    void Raise();
    void SetTitle(const std::string& title);
    void SetPosition(CPoint screen);
    void SetSize(CSize size);
    void SetOpacity(float opacity);
    bool SetIcon(const std::uint32_t* pixels, int stride_bytes, CSize size);
    void SetModalFor(const OsWindow* owner);
    bool HasKeyboardFocus() const;
    // Asks for the keyboard's input focus at the window system.
    void TakeInputFocus();
    // The usable area (screen coordinates) of the display the window is on.
    CRect WorkArea() const;
    bool SetCaptionTest(CaptionTest test);
    // Shows the given ARGB32 (premultiplied, native byte order) pixels; `dirty` limits the upload.
    void Present(const std::uint32_t* pixels, int stride_bytes, CSize size, CRect dirty);

private:
    OsWindow() = default;

    SDL_Window* window_ = nullptr;
    // The window surface the last frame went into, and its size.
    const SDL_Surface* shown_surface_ = nullptr;
    CSize shown_size_;
    std::uint32_t id_ = 0;
    CaptionTest caption_test_;
};

}  // namespace quorvi
