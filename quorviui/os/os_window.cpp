#include "quorviui/os/os_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace quorvi {
namespace {

SDL_HitTestResult CaptionHitTest(SDL_Window*, const SDL_Point* area, void* data) {
    const auto* test = static_cast<const OsWindow::CaptionTest*>(data);
    if (*test && (*test)(CPoint(area->x, area->y))) return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

// Copies ARGB8888 rows into a surface of `format`. The usual window formats hold the same words (the
// window system ignores the alpha byte), so their rows are copied as they are; others are converted.
bool CopyPixels(int width, int height, const std::uint8_t* from, int from_pitch, std::uint32_t format,
                std::uint8_t* to, int to_pitch) {
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, from, from_pitch, format, to, to_pitch) == 0;
    }
    const std::size_t row_bytes = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(to + std::size_t(y) * to_pitch, from + std::size_t(y) * from_pitch, row_bytes);
    return true;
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
    if (options.visible) result->Show(!options.tooltip);
    return result;
}

OsWindow::~OsWindow() {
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
void OsWindow::TakeInputFocus() { SDL_SetWindowInputFocus(window_); }

bool OsWindow::SetCaptionTest(CaptionTest test) {
    caption_test_ = std::move(test);
    return SDL_SetWindowHitTest(window_, caption_test_ ? CaptionHitTest : nullptr,
                                caption_test_ ? &caption_test_ : nullptr) == 0;
}

// Each frame is one finished image from the CPU. It goes straight into the window surface (shared
// memory on X11), and only its changed rectangle is copied and sent: no GL driver and its threads, no
// extra full-frame copy through a texture.
void OsWindow::Present(const std::uint32_t* pixels, int stride_bytes, CSize size, CRect dirty) {
    if (!pixels || size.cx <= 0 || size.cy <= 0) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    const CSize target_size(target->w, target->h);
    // A new surface (first frame, or the window changed size) holds nothing yet.
    const bool fresh = target != shown_surface_ || target_size != shown_size_;
    const CRect bounds(0, 0, std::min(size.cx, target->w), std::min(size.cy, target->h));
    const CRect upload = fresh ? bounds : dirty.Intersect(bounds);
    if (upload.IsRectEmpty()) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const auto* from = reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(upload.top) * stride_bytes +
                       std::size_t(upload.left) * 4;
    auto* to = static_cast<std::uint8_t*>(target->pixels) + std::size_t(upload.top) * target->pitch +
               std::size_t(upload.left) * target->format->BytesPerPixel;
    const bool copied = CopyPixels(upload.Width(), upload.Height(), from, stride_bytes, target->format->format, to,
                                   target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!copied) return;
    const SDL_Rect rect{upload.left, upload.top, upload.Width(), upload.Height()};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) return;
    shown_surface_ = target;
    shown_size_ = target_size;
}

}  // namespace quorvi
