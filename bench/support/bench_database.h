#pragma once
// A database file in a fresh folder, as the program opens it, removed again with the object.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/store/keyboard_db.h"

namespace tastrel {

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
    std::filesystem::path File(const std::string& name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
    KeyboardDB db_;
};

}  // namespace tastrel
