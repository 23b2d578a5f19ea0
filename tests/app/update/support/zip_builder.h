#pragma once
// Writes real zip archives for the update tests with minizip's zip interface.

#include <filesystem>
#include <string>
#include <vector>

namespace tastrel::testing {

struct ZipEntryDate {
    unsigned year = 2021, month = 6, day = 15, hour = 12, minute = 30, second = 10;  // local time
};

struct ZipEntrySpec {
    std::string name;  // stored exactly as given, separators and all
    std::string data;
    ZipEntryDate date;
    bool compress = true;  // stored entries keep their bytes readable in the archive file
};

// Returns false when the archive could not be written.
bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntrySpec>& entries);

// Reads a whole file as bytes (empty when missing).
std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tastrel::testing
