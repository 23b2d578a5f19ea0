/*
 * Unpacks a zip archive into a folder with minizip, one entry at a time. Unzip opens the archive
 * and walks its entries in archive order. For each entry, ExtractCurrentEntry reads the name and
 * date, turns the name into a relative path with CleanEntryName, and either makes a folder or
 * hands the entry to ExtractFile. ExtractFile streams the data through an OutputFile and keeps the
 * file only when the write and minizip's CRC check both succeed. Each step works on minizip's
 * current entry, so the calls must follow the unzGoToFirstFile/unzGoToNextFile order.
 */
#include "app/update/zip_extractor.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <vector>

#include "app/core/paths.h"
#include "app/update/output_file.h"

namespace tastrel {
namespace {

namespace fs = std::filesystem;

// Deleter that lets unique_ptr close the minizip handle on every return path of Unzip.
struct UnzipClose {
    void operator()(void* archive) const { unzClose(archive); }
};
using ZipArchive = std::unique_ptr<void, UnzipClose>;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
// Covers bytes 0x00–0x1F and 0x7F. Bytes from 0x80 up, as in UTF-8 names, pass because the char is
// read as unsigned.
bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// One pass of the name rules; returns whether it changed anything.
bool StripOnce(std::string& name) {
    const std::string before = name;
    // Example: "C:\..\x" loses "C:" here and its leading "\" on the next line, leaving "..\x". The
    // part rules in CleanEntryName then reduce that to "x".
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    if (!name.empty() && IsSeparator(name[0])) name.erase(0, 1);
    std::size_t first = std::string::npos;
    // The earliest of the four separator mixes wins. Erasing first + 4 drops it and everything
    // before it, so "a/../../b" becomes "../b".
    for (const char* climb : {"\\..\\", "\\../", "/../", "/..\\"}) first = std::min(first, name.find(climb));
    if (first != std::string::npos) name.erase(0, first + 4);
    return name != before;
}

// The entry's time is local time without a zone, as the archiver recorded it.
std::time_t EntryTime(const tm_unz& date) {
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    // minizip's tm_year holds the full year, while std::tm counts years from 1900.
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    // -1 lets mktime work out whether summer time applied on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

bool CopyEntryData(void* archive, OutputFile& file) {
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const int read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
        // A negative count is a minizip error; zero marks the end of the entry's data.
        if (read < 0) return false;
        if (read == 0) return true;
        if (!file.Write(std::string_view(buffer.data(), static_cast<std::size_t>(read)))) return false;
    }
}

bool ExtractFile(void* archive, const fs::path& target, std::time_t when) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    OutputFile file;
    // If Create fails, the copy is skipped by short-circuit, but the entry is still closed below.
    bool ok = file.Create(target, /*refuse_link=*/true) && CopyEntryData(archive, file);
    // Closing the entry checks its CRC: a damaged entry is not kept.
    ok = unzCloseCurrentFile(archive) == UNZ_OK && ok;
    if (ok) {
        // The time is set while the file is still open, before Close.
        file.SetTime(when);
        ok = file.Close();
    }
    // Discard removes whatever part of the entry was already written.
    if (!ok) file.Discard();
    return ok;
}

bool ExtractCurrentEntry(void* archive, const fs::path& folder) {
    unz_file_info64 info{};
    // This first call only learns the name's length. The second call fills a zeroed buffer one
    // byte longer, so the name ends with a NUL.
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    std::vector<char> raw_name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, &info, raw_name.data(), static_cast<uLong>(raw_name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        return false;
    }
    const std::string_view name(raw_name.data(), info.size_filename);
    const std::string relative = CleanEntryName(name);
    // An empty cleaned name leaves nothing to extract, so the entry counts as failed.
    if (relative.empty()) return false;

    const fs::path target = folder / relative;
    const std::time_t when = EntryTime(info.tmu_date);
    // A trailing separator on the raw name marks a folder entry. Its time is set with utimensat,
    // and that call's result is not checked.
    if (!name.empty() && IsSeparator(name.back())) {
        if (!CreateFolderTree(target.string())) return false;
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, target.c_str(), times, 0);
        return true;
    }
    // A failure here shows when the file cannot be created.
    CreateFolderTree(target.parent_path().string());
    return ExtractFile(archive, target, when);
}

}  // namespace

std::string CleanEntryName(std::string_view name) {
    // The name is used as a C string later: a NUL would end it early, so "..\0/" would reach the folder
    // above. No archiver writes control characters into a name; an entry that has one is not extracted.
    if (std::any_of(name.begin(), name.end(), IsControlCharacter)) return {};
    std::string stripped(name);
    // The loop repeats until a pass changes nothing, because one pass can expose another drive or
    // separator.
    while (StripOnce(stripped)) {
    }

    std::string cleaned;
    std::size_t start = 0;
    // The <= runs one round past the last separator so the final part is seen. An empty name ends
    // after a single empty part.
    while (start <= stripped.size()) {
        std::size_t end = start;
        while (end < stripped.size() && !IsSeparator(stripped[end])) ++end;
        const std::string_view part = std::string_view(stripped).substr(start, end - start);
        // Dropping "." and ".." here removes the leading ".." parts that StripOnce leaves.
        if (!part.empty() && part != "." && part != "..") {
            if (!cleaned.empty()) cleaned += '/';
            cleaned.append(part);
        }
        start = end + 1;
    }
    return cleaned;
}

bool Unzip(const fs::path& archive_path, const fs::path& folder) {
    const ZipArchive archive(unzOpen64(archive_path.c_str()));
    if (!archive) return false;
    // The folder's creation result is not checked; if it failed, every entry fails to open its
    // target.
    CreateFolderTree(folder.string());
    // Entry failures are ignored. The loop ends when minizip reports no next entry or an error,
    // and the function returns true either way.
    for (int rc = unzGoToFirstFile(archive.get()); rc == UNZ_OK; rc = unzGoToNextFile(archive.get())) {
        ExtractCurrentEntry(archive.get(), folder);
    }
    return true;
}

}  // namespace tastrel
