#pragma once
// Unpacks update archives (zip) into a folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace tastrel {

// Turns an archive entry name into a path relative to the target folder that cannot leave it. Archives
// are made on Windows, so both "\" and "/" separate folders. Until nothing changes: a leading drive
// ("D:"), a leading separator, and everything up to and including the first "<sep>..<sep>" are dropped.
// Then empty, "." and ".." parts are dropped, which also catches the leading "../" the first rules
// leave behind. The result uses "/" and is empty when nothing usable remains, and for any name that
// holds a NUL or another control character.
std::string CleanEntryName(std::string_view name);

// Extracts every entry of the archive below `folder` (created when missing), in archive order, creating
// folders as needed and restoring each entry's modification time. A failing entry is left out (and
// nothing half-written of it stays) without stopping the others. False only when the archive cannot be
// opened.
bool Unzip(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace tastrel
