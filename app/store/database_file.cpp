/*
 * Turns a keyboard name into its database path under the data folder, and deletes that file with
 * its companions.
 */
#include "app/store/database_file.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace tastrel {

bool IsSafeKeyboardName(std::string_view keyboard_name) {
    return keyboard_name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           keyboard_name.find("..") == std::string_view::npos;
}

std::optional<std::string> DatabaseFilePath(std::string_view data_folder,
                                            std::string_view keyboard_name) {
    if (!IsSafeKeyboardName(keyboard_name)) return std::nullopt;
    std::string path(data_folder);
    // Example: data and K1 give data/db/K1_data_v1.db, and an empty folder gives a relative path.
    if (!path.empty() && path.back() != '/') path += '/';
    path += "db/";
    path += keyboard_name;
    path += "_data_v1.db";
    return path;
}

bool RemoveDatabaseFiles(const std::string& path) {
    bool all_gone = true;
    for (const char* suffix : std::array{"", "-wal", "-shm", "-journal"}) {
        std::error_code error;
        std::filesystem::remove(path + suffix, error);
        // std::filesystem::remove reports no error for a missing file, so a missing companion
        // counts as gone.
        if (error) all_gone = false;
    }
    return all_gone;
}

}  // namespace tastrel
