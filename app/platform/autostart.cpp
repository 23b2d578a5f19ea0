/*
 * Writes, reads and deletes one XDG autostart desktop entry. ForDevice derives the entry path from
 * a checked name. Enable checks the program path, builds the entry text with GKeyFile around
 * QuoteExecArgument, and writes it atomically. IsEnabled parses the file back and reads its Hidden
 * and X-GNOME-Autostart-enabled flags, and Disable removes the file.
 */
#include "app/platform/autostart.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app/core/paths.h"
#include "app/platform/glib_handles.h"
#include "app/platform/utf8_text.h"
#include "app/xml/file_io.h"

namespace tastrel {
namespace {

constexpr char kGroup[] = "Desktop Entry";

bool HasControlCharacters(std::string_view text) {
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass, so UTF-8 paths are accepted; only bytes below 0x20 and DEL are
        // refused.
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // Example: "/a/b/x.desktop" gives "/a/b"; a path with no slash gives the current folder.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string EntryText(const std::string& name, const std::string& programPath) {
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> entry(g_key_file_new(), g_key_file_free);
    // The key file writes the general escapes (a backslash becomes "\\") on top of the Exec quoting.
    g_key_file_set_string(entry.get(), kGroup, "Type", "Application");
    g_key_file_set_string(entry.get(), kGroup, "Name", ValidUtf8(name).c_str());
    g_key_file_set_string(entry.get(), kGroup, "Exec", ValidUtf8(QuoteExecArgument(programPath)).c_str());
    g_key_file_set_string(entry.get(), kGroup, "Terminal", "false");
    g_key_file_set_string(entry.get(), kGroup, "X-GNOME-Autostart-enabled", "true");
    GCharPtr text(g_key_file_to_data(entry.get(), nullptr, nullptr));
    return text.get();
}

}  // namespace

std::string QuoteExecArgument(std::string_view argument) {
    std::string escaped;
    // An empty argument starts out needing quotes, so it comes out as a pair of double quotes and
    // still counts as one argument.
    bool needs_quotes = argument.empty();
    for (char c : argument) {
        if (c == '%') {
            escaped += "%%";
            continue;
        }
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) needs_quotes = true;
        // Example: /opt/my app/a$b becomes "/opt/my app/a\$b", quoted because of the space.
        // /opt/a%b becomes /opt/a%%b, with no quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return needs_quotes ? "\"" + escaped + "\"" : escaped;
}

Autostart Autostart::ForDevice(std::string_view deviceName) {
    // A name that would leave the autostart folder gets no entry at all.
    if (!IsPlainFileName(deviceName)) return Autostart(std::string(), std::string());
    return Autostart(AutostartEntryPath(deviceName), std::string(deviceName));
}

bool Autostart::Enable(const std::string& programPath) const {
    if (entry_path_.empty() || programPath.empty() || programPath.front() != '/' ||
        HasControlCharacters(programPath)) {
        return false;
    }
    if (!CreateFolderTree(FolderOf(entry_path_))) return false;
    return WriteFileAtomically(entry_path_, EntryText(name_, programPath));
}

bool Autostart::Disable() const {
    if (entry_path_.empty()) return false;
    // A removal that fails only because the file is already gone still counts as success, so
    // Disable can be repeated.
    return std::remove(entry_path_.c_str()) == 0 || errno == ENOENT;
}

bool Autostart::IsEnabled() const {
    struct stat st {};
    if (entry_path_.empty() || ::stat(entry_path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> entry(g_key_file_new(), g_key_file_free);
    // An entry we cannot parse still exists; the session would try to run it, so it counts.
    if (!g_key_file_load_from_file(entry.get(), entry_path_.c_str(), G_KEY_FILE_NONE, nullptr)) return true;
    auto flag = [&](const char* key, bool fallback) {
        GErrorPtr error;
        const gboolean value = g_key_file_get_boolean(entry.get(), kGroup, key, ErrorOut(error));
        // A missing key, or a value that is not a boolean, sets the error, and then the fallback
        // decides. With no Hidden key the entry counts as shown; with no enabled key it counts as
        // enabled.
        return error ? fallback : value != FALSE;
    };
    return !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true);
}

}  // namespace tastrel
