#pragma once
// Names and places of everything the update server serves and the update jobs write. The server's
// layout is fixed by what it already serves: a plain version text at "<base>version" and archives named
// after the version they carry.

#include <filesystem>
#include <string>
#include <string_view>

namespace tastrel {

// Suffix of the programs shipped inside update archives. On Linux programs carry no suffix; this is the
// one place that decides it.
inline constexpr std::string_view kExecutableSuffix = "";

// A version text from the server, as the checks keep it: surrounding blanks and line ends removed.
// Empty when the text is unusable: empty, longer than 10 characters, or holding anything besides
// letters, digits and ". _ + -". The text becomes part of file names and addresses, so nothing that
// could name another folder gets through.
std::string UsableVersionText(std::string_view text);

std::string VersionTextAddress(std::string_view update_address);
std::string ArchiveAddress(std::string_view update_address, std::string_view archive_name);

std::string ProgramArchiveName(std::string_view version);
std::string ProgramInstallerName(std::string_view version);
std::string FirmwareToolArchiveName(std::string_view version);
std::string FirmwareToolName(std::string_view version);

// Where downloads are kept and unpacked: "temp" in the per-user data folder.
std::filesystem::path UpdateTempFolder(const std::filesystem::path& user_data_folder);

// The firmware updater shipped with the program, in the program folder's "firmware" folder.
std::filesystem::path LocalFirmwareUpdaterPath(const std::filesystem::path& program_folder,
                                               std::string_view firmware_file);

}  // namespace tastrel
