#pragma once
// Whole-file reads and crash-safe whole-file writes for the program's documents (XML and INI files).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tastrel {

// Documents the program reads are small; anything larger than this is refused rather than
// pulled into memory.
inline constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// The file's bytes, or nothing when it cannot be read, is not a regular file, or exceeds maxBytes.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes = kMaxDocumentBytes);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so a
// failure at any point leaves an existing file as it was. New files get the usual permissions
// (0666 less the umask).
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tastrel
