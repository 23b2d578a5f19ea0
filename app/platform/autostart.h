#pragma once
// Starting the program with the user's session: an XDG autostart entry,
// "<config home>/autostart/<device name>.desktop", whose Exec line runs the program without arguments.

#include <string>
#include <string_view>

namespace tastrel {

class Autostart {
public:
    // The entry for the device name, which also names it in the session's list of start-up
    // programs. A name that is no plain file name (slashes, "..") gets no entry: every operation fails.
    static Autostart ForDevice(std::string_view deviceName);

    // Writes the entry (atomically, creating the autostart folder) so that it runs programPath, an
    // absolute path. Enabling twice leaves one entry with the same content. False when the path is
    // not absolute, holds control characters, or the entry cannot be written; an existing entry is
    // then left as it was.
    bool Enable(const std::string& programPath) const;
    // Deletes the entry. True when no entry is left (also when there was none).
    bool Disable() const;
    // An entry exists and has not been switched off by the desktop's session settings (Hidden=true,
    // or X-GNOME-Autostart-enabled=false). What it runs is not compared.
    bool IsEnabled() const;

    const std::string& EntryPath() const { return entry_path_; }

private:
    Autostart(std::string entryPath, std::string name) : entry_path_(std::move(entryPath)), name_(std::move(name)) {}

    std::string entry_path_;
    std::string name_;
};

// One argument of a desktop entry's Exec key, quoted by the desktop entry rules when it needs it
// ("%" doubled; reserved characters in double quotes, with `"`, "`", "$" and "\" escaped). This is
// the Exec value before the key file's own escaping of backslashes.
std::string QuoteExecArgument(std::string_view argument);

}  // namespace tastrel
