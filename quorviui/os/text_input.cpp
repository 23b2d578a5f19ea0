#include "quorviui/os/text_input.h"

#include <SDL.h>

#include "quorviui/os/window_system.h"

namespace quorvi::text_input {
namespace {

SDL_Rect ToSdl(CRect r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

}  // namespace

void Begin(HWND hwnd, CRect caret) {
    // Text input stays switched on between edits (the window system's default), so characters keep
    // reaching the window; starting it again only brings an input method back after End.
    SDL_StartTextInput();
    MoveCaret(hwnd, caret);
}

void MoveCaret(HWND hwnd, CRect caret) {
    if (!WindowSystem::Instance().IsWindow(hwnd)) return;
    SDL_Rect rect = ToSdl(caret);
    SDL_SetTextInputRect(&rect);
}

void End() {
    // Cancels a composition in progress without switching character input off.
    SDL_StopTextInput();
    SDL_StartTextInput();
}

}  // namespace quorvi::text_input
