#pragma once
// A file being written by the update code: downloads and unpacked archive entries.

#include <ctime>
#include <filesystem>
#include <string_view>

namespace tastrel {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file, or empties it when present. With `refuse_link` a symbolic link in its place is
    // not followed (and the call fails), so nothing is written outside the folder the name points into.
    bool Create(const std::filesystem::path& path, bool refuse_link);
    bool IsOpen() const { return fd_ >= 0; }

    // Writes all of `bytes`, resuming after interruptions.
    bool Write(std::string_view bytes);
    // Sets the file's access and modification time.
    bool SetTime(std::time_t when);
    // Closes the file; false when the last writes could not be completed.
    bool Close();
    // Closes and removes what was written, so a half-written file is never taken for a whole one.
    void Discard();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace tastrel
