/*
 * Makes one folder with a unique name, writes whole files below it, replacing earlier contents,
 * and deletes it with everything inside when destroyed.
 */
#include "fuzz/support/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace tastrel::fuzz {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tastrel-fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the new path; without a folder
    // no target can run, so failure aborts.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("tastrel fuzz: cannot make a scratch folder");
        std::abort();
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The error_code form reports failure in error rather than throwing, so the destructor never
    // throws.
    fs::remove_all(path_, error);
}

fs::path ScratchFolder::Write(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = path_ / relative;
    std::error_code error;
    // A failure here is ignored; the write that follows then leaves no file and the code under
    // test meets a missing file.
    fs::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

}  // namespace tastrel::fuzz
