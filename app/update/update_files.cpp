/*
 * Screens version texts from the server and builds the addresses, archive and program names and
 * local folders of the update jobs by plain joining of text and paths.
 */
#include "app/update/update_files.h"

#include <algorithm>
#include <cctype>

namespace tastrel {
namespace {

constexpr std::size_t kMaxVersionTextLength = 10;

bool IsVersionCharacter(char c) {
    // The cast keeps std::isalnum defined for bytes above 127 when char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+' || c == '-';
}

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string text;
    text.reserve(a.size() + b.size() + c.size());
    text.append(a).append(b).append(c);
    return text;
}

}  // namespace

std::string UsableVersionText(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // Keeps the span from the first to the last non-blank character; for "  1.2.3\n" the first is
    // at 2 and the last at 6, giving "1.2.3".
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // Ten characters at most, so "1.2.3-beta1", eleven long, is refused.
    if (text.size() > kMaxVersionTextLength || !std::all_of(text.begin(), text.end(), IsVersionCharacter)) {
        return {};
    }
    return std::string(text);
}

std::string VersionTextAddress(std::string_view update_address) { return Concat(update_address, "version"); }

std::string ArchiveAddress(std::string_view update_address, std::string_view archive_name) {
    // Unlike VersionTextAddress, which puts "version" straight after the base, this puts "//"
    // between the base and the archive name.
    return Concat(update_address, "//", archive_name);
}

std::string ProgramArchiveName(std::string_view version) { return Concat("Keyboard-Software-", version, ".zip"); }

std::string ProgramInstallerName(std::string_view version) {
    return Concat("Keyboard-Software-", version, kExecutableSuffix);
}

std::string FirmwareToolArchiveName(std::string_view version) {
    return Concat("FirmwareUpdateTool-", version, ".zip");
}

std::string FirmwareToolName(std::string_view version) {
    return Concat("FirmwareUpdateTool-", version, kExecutableSuffix);
}

std::filesystem::path UpdateTempFolder(const std::filesystem::path& user_data_folder) {
    return user_data_folder / "temp";
}

std::filesystem::path LocalFirmwareUpdaterPath(const std::filesystem::path& program_folder,
                                               std::string_view firmware_file) {
    return program_folder / "firmware" / firmware_file;
}

}  // namespace tastrel
