#include "quorviui/os/os_window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace quorvi {
namespace {

SDL_HitTestResult CaptionHitTest(SDL_Window*, const SDL_Point* area, void* data) {
    const auto* test = static_cast<const OsWindow::CaptionTest*>(data);
    if (*test && (*test)(CPoint(area->x, area->y))) return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

}  // namespace

std::unique_ptr<OsWindow> OsWindow::Create(const Options& options) {
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    // SDL takes one window type at most: a tooltip is also kept out of the task bar.
    if (options.tooltip) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP;
    else if (options.tool_window) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
    const int w = std::max(1, options.rect.Width());
    const int h = std::max(1, options.rect.Height());
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), options.rect.left, options.rect.top, w, h, flags);
    if (!window) return nullptr;
    std::unique_ptr<OsWindow> result(new OsWindow);
    result->window_ = window;
    result->id_ = SDL_GetWindowID(window);
    // Each frame is one finished image from the CPU: SDL's software renderer shows it through the
    // window surface (shared memory on X11) without starting a GL driver and its threads.
    result->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (options.visible) result->Show(!options.tooltip);
    return result;
}

OsWindow::~OsWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void OsWindow::Show(bool activate) {
    SDL_ShowWindow(window_);
    if (activate) SDL_RaiseWindow(window_);
}

void OsWindow::Hide() { SDL_HideWindow(window_); }
void OsWindow::Minimize() { SDL_MinimizeWindow(window_); }
void OsWindow::Restore() { SDL_RestoreWindow(window_); }
void OsWindow::Raise() { SDL_RaiseWindow(window_); }
void OsWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
void OsWindow::SetPosition(CPoint screen) { SDL_SetWindowPosition(window_, screen.x, screen.y); }
void OsWindow::SetSize(CSize size) { SDL_SetWindowSize(window_, std::max(1, size.cx), std::max(1, size.cy)); }
void OsWindow::SetOpacity(float opacity) { SDL_SetWindowOpacity(window_, opacity); }

bool OsWindow::SetIcon(const std::uint32_t* pixels, int stride_bytes, CSize size) {
    if (!pixels || size.cx <= 0 || size.cy <= 0) return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), size.cx, size.cy, 32,
                                                           stride_bytes, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return false;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

void OsWindow::SetModalFor(const OsWindow* owner) {
    // Only some window systems know modal relations; where they do not, the owner's input is
    // still blocked by the message loop.
    if (owner) SDL_SetWindowModalFor(window_, owner->window_);
}

namespace {
CRect UsableBounds(int display) {
    SDL_Rect r{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) {
        if (SDL_GetDisplayBounds(0, &r) != 0) return CRect(0, 0, 1024, 768);
    }
    return CRect(r.x, r.y, r.x + r.w, r.y + r.h);
}
}  // namespace

CRect OsWindow::PrimaryWorkArea() { return UsableBounds(0); }

CRect OsWindow::WorkArea() const { return UsableBounds(SDL_GetWindowDisplayIndex(window_)); }

bool OsWindow::SupportsCaptionTest() {
    // Without a window manager (the off-screen and dummy drivers) nobody would carry out the move;
    // the message loop moves those windows itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name(driver);
    return name != "offscreen" && name != "dummy";
}

bool OsWindow::HasKeyboardFocus() const { return SDL_GetKeyboardFocus() == window_; }

bool OsWindow::SetCaptionTest(CaptionTest test) {
    caption_test_ = std::move(test);
    return SDL_SetWindowHitTest(window_, caption_test_ ? CaptionHitTest : nullptr,
                                caption_test_ ? &caption_test_ : nullptr) == 0;
}

bool OsWindow::EnsureTexture(CSize size) {
    if (texture_ && texture_size_ == size) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.cx, size.cy);
    if (!texture_) return false;
    // The window system shows no per-pixel alpha here, so the image is shown opaque.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    texture_size_ = size;
    return true;
}

void OsWindow::Present(const std::uint32_t* pixels, int stride_bytes, CSize size, CRect dirty) {
    if (!pixels || size.cx <= 0 || size.cy <= 0) return;
    const bool fresh = !texture_ || texture_size_ != size;
    if (!EnsureTexture(size)) return;
    CRect upload = fresh ? CRect(0, 0, size.cx, size.cy) : dirty.Intersect(CRect(0, 0, size.cx, size.cy));
    if (!upload.IsRectEmpty()) {
        const SDL_Rect r{upload.left, upload.top, upload.Width(), upload.Height()};
        const auto* first = reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(upload.top) * stride_bytes +
                            std::size_t(upload.left) * 4;
        SDL_UpdateTexture(texture_, &r, first, stride_bytes);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace quorvi
