/*
 * Builds archives entry by entry with minizip and reads or writes whole files as raw bytes; the
 * test fixtures use these to put archive bytes on the test server and to check unpacked files.
 */
#include "tests/app/update/support/zip_builder.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

namespace tastrel::testing {

bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntrySpec>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const ZipEntrySpec& entry : entries) {
        zip_fileinfo info{};
        // The month is stored counting from zero, so the default June, 6, goes in as 5.
        info.tmz_date = {entry.date.second, entry.date.minute, entry.date.hour,
                         entry.date.day,    entry.date.month - 1, entry.date.year};
        const int method = entry.compress ? Z_DEFLATED : 0;
        ok = ok && zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // A failed step skips the remaining steps through ok, but the archive is still closed, and the
    // result is false if any step or the close failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tastrel::testing
