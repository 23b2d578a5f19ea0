/*
 * Makes texts fit for D-Bus strings: valid text is returned unchanged, other text is rebuilt by
 * GLib, and cutting counts characters on the validated copy.
 */
#include "app/platform/utf8_text.h"

#include <glib.h>

#include "app/platform/glib_handles.h"

namespace tastrel {

std::string ValidUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

std::string CutToCharacters(const std::string& text, std::size_t characters) {
    const std::string valid = ValidUtf8(text);
    const gchar* end = valid.c_str();
    // Each step skips one whole sequence and stops at the terminator; for example, "Gerät" cut to
    // 4 gives "Gerä", which is five bytes.
    for (std::size_t i = 0; i < characters && *end != '\0'; ++i) end = g_utf8_next_char(end);
    return std::string(valid.c_str(), end);
}

}  // namespace tastrel
