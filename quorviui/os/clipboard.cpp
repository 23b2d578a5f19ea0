/*
 * Thin wrappers over SDL's clipboard calls that turn SDL's status codes into bools and copy the
 * text SDL allocates into a std::string.
 */
#include "quorviui/os/clipboard.h"

#include <SDL.h>

namespace quorvi::clipboard {

bool SetText(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

std::string GetText() {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string result(text);
    SDL_free(text);
    return result;
}

bool HasText() { return SDL_HasClipboardText() == SDL_TRUE; }

}  // namespace quorvi::clipboard
