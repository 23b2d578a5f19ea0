// Update archives as a broken or hostile server might send them. Unpacking may put whatever it likes
// below the target folder, but must not create, change, follow or touch anything outside it: the
// folders above keep their times, the file beside the target keeps its bytes, and nothing appears
// anywhere but inside the target.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/update/zip_extractor.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_folder.h"

namespace tastrel::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kOldTime = 1000000000;
constexpr std::string_view kSentinelBytes = "outside the target";

class UnzipFixture {
public:
    // scratch/archive.zip, scratch/a/sentinel, scratch/a/b/out (the target): a climb of one or two
    // levels out of the target lands on something it must not change.
    UnzipFixture() : archive_(folder_.Path() / "archive.zip"), target_(folder_.Path() / "a/b/out") {
        folder_.Write("a/sentinel", kSentinelBytes);
        fs::create_directories(target_);
    }

    void Run(std::string_view input) {
        folder_.Write("archive.zip", input);
        for (const fs::path& above : Above()) SetOldTimes(above);

        Unzip(archive_, target_);

        for (const fs::path& above : Above()) {
            struct stat info {};
            Require(lstat(above.c_str(), &info) == 0 && info.st_mtime == kOldTime, "the times of " + above.string() + " changed");
        }
        std::ifstream sentinel(folder_.Path() / "a/sentinel", std::ios::binary);
        Require(std::string(std::istreambuf_iterator<char>(sentinel), {}) == kSentinelBytes, "the file beside the target changed");
        const std::set<fs::path> known = {archive_, folder_.Path() / "a", folder_.Path() / "a/b",
                                          folder_.Path() / "a/sentinel", target_};
        for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
            Require(!entry.is_symlink(), "a symbolic link at " + entry.path().string());
            const std::string path = entry.path().string();
            Require(known.contains(entry.path()) || path.rfind(target_.string() + "/", 0) == 0,
                    "something outside the target: " + path);
        }
        for (const auto& entry : fs::directory_iterator(target_)) fs::remove_all(entry.path());
    }

private:
    std::vector<fs::path> Above() const { return {folder_.Path(), folder_.Path() / "a", folder_.Path() / "a/b"}; }

    static void SetOldTimes(const fs::path& path) {
        const timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    ScratchFolder folder_;
    fs::path archive_;
    fs::path target_;
};

}  // namespace
}  // namespace tastrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tastrel::fuzz::UnzipFixture fixture;
    fixture.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
