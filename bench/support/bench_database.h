#pragma once
// A user database in a fresh temporary folder, opened as the program opens it, and removed again with
// its folder at the end of the benchmark.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/store/keyboard_db.h"

namespace tastrel::bench {

class BenchDatabase {
public:
    BenchDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tastrel-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder_ / "db");
        db_.OpenFor(folder_.string() + "/", "Bench");
    }
    ~BenchDatabase() {
        db_.Close();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    KeyboardDB& db() { return db_; }
    // A file beside the database, removed with it.
    std::filesystem::path File(const std::string& name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
    KeyboardDB db_;
};

}  // namespace tastrel::bench
