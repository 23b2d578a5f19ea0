#pragma once
// A private folder for the files a fuzz target hands to the code under test, made once per process and
// removed when the process ends. It lies in memory (/dev/shm) where the machine has that, so writing the
// input for each run costs next to nothing.

#include <filesystem>
#include <string>
#include <string_view>

namespace tastrel::fuzz {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `bytes` to the file below the folder (creating its folders) and returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace tastrel::fuzz
