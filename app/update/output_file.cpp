/*
 * Wraps a POSIX descriptor for writing: Create opens or truncates the file and keeps its path,
 * Write loops until every byte is out, and Close ends it, while Discard closes and also unlinks
 * the kept path.
 */
#include "app/update/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace tastrel {

bool OutputFile::Create(const std::filesystem::path& path, bool refuse_link) {
    // Any descriptor left open by an earlier Create is closed first, so one object can be used
    // again.
    Close();
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    if (refuse_link) flags |= O_NOFOLLOW;
    fd_ = open(path.c_str(), flags, 0666);
    if (fd_ < 0) return false;
    path_ = path;
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputFile::SetTime(std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    return futimens(fd_, times) == 0;
}

bool OutputFile::Close() {
    if (fd_ < 0) return true;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    return closed;
}

void OutputFile::Discard() {
    Close();
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
}

}  // namespace tastrel
