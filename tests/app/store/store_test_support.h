#pragma once
// Shared pieces of the store tests: a throw-away folder laid out like the per-user data folder,
// a KeyboardDB opened in it, and direct SQLite access for checking files behind the store's back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/store/keyboard_db.h"

namespace tastrel::testing {

// A fresh folder under the test temp directory, removed again at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "tastrel-store-XXXXXX";
        path_ = mkdtemp(pattern.data());
        path_ += '/';
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends in '/', like the per-user data folder.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `sql` on its own connection and returns every value of every row as text.
inline std::vector<std::string> QueryColumn(const std::string& path, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** texts, char**) {
                for (int i = 0; i < columns; ++i) {
                    static_cast<std::vector<std::string>*>(out)->push_back(texts[i] ? texts[i] : "");
                }
                return 0;
            },
            &values, nullptr);
    }
    sqlite3_close(db);
    return values;
}

inline void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << error;
}

// A database for keyboard "K1" in a fresh data folder.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.File("db"));
        ASSERT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
    }

    std::string DatabasePath() const { return folder_.File("db/K1_data_v1.db"); }

    static constexpr const char* kKeyboard = "K1";
    TempFolder folder_;
    KeyboardDB db_;
};

}  // namespace tastrel::testing
