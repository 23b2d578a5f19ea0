/*
 * Reads a whole regular file under a size cap. Writes go through a uniquely named temporary file
 * that is fsynced and then renamed over the target. Both retry on EINTR, and both keep the
 * descriptor in UniqueFd.
 */
#include "app/xml/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "app/xml/unique_fd.h"

namespace tastrel {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop advances past what was written and
        // writes the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string TemporaryNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The pid makes the name unique per process and the counter unique per call, e.g.
    // "a.xml.tmp.4242.0".
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO someone chose as a file would wait for a writer forever; for a
    // regular file it changes nothing.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    // Size and type are checked before any byte is read, and st_size sizes the reservation.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may have grown since fstat; the cap still holds.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;  // grew while reading
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // A path ending in '/' names a folder, so it cannot become the target.
    if (path.empty() || path.back() == '/') return false;
    const std::string temporary = TemporaryNameBeside(path);
    // O_EXCL refuses a leftover file of the same name instead of writing into it.
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) return false;
    bool ok = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // Close runs first, so it runs even after a failed write. Its error also fails the write.
    ok = fd.Close() && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace tastrel
