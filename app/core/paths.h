#pragma once
// Where the program finds its files and keeps the user's. The program folder holds the product files
// and is only read. Per-user data follows the XDG base directory
// conventions: "<data home>/<device name> Files/" with db/ and temp/ below it, and the settings and
// autostart entry below the config home.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel {

// The folder of the running executable, without a trailing slash.
std::string ExecutableFolder();

// Where the product files may be, in the order they are looked for: the executable's own folder (the
// program folder of a build tree) and "../share/tastrel" from it (an installed copy, with bin/ and
// share/tastrel/ below one prefix).
std::vector<std::string> ProductFolderCandidates(const std::string& executableFolder);
// The first candidate that holds config.xml, or nothing.
std::optional<std::string> FindProductFolder(const std::string& executableFolder);

// The program folder, which holds the product files and is only read: the folder FindProductFolder
// gives for the running executable, else the executable's own. Without and with a trailing slash.
std::string ProgramFolder();
std::string ProgramFolderSlash();

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute; no trailing slash.
std::string DataHome();
// $XDG_CONFIG_HOME, or ~/.config likewise.
std::string ConfigHome();

// "<data home>/<device name> Files/" for the process-wide device name; ends in '/'.
std::string UserDataFolder();
std::string UserDataFolder(std::string_view deviceName);

// "<config home>/<device name>/settings.ini".
std::string SettingsFilePath(std::string_view deviceName);
// "<config home>/autostart/<device name>.desktop".
std::string AutostartEntryPath(std::string_view deviceName);

// True for a name that stays one entry inside its folder: not empty, not "." or "..", and without
// slashes or control characters. Names from product files pass this before they become file names.
bool IsPlainFileName(std::string_view name);

// Creates the folder and every missing folder above it. True when the folder exists afterwards as
// a directory (also when it already did); false otherwise.
bool CreateFolderTree(const std::string& path);

}  // namespace tastrel
