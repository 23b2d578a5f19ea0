/*
 * Holds the process-wide KeyboardDB behind its own mutex, and implements opening, creating,
 * closing and deleting the database file along with the Transaction scope. The open, close, delete
 * and accessor methods take the object's recursive mutex_. A Transaction holds that mutex for its
 * whole life, so it shuts out other threads while its own thread's operations still run.
 */
#include "app/store/keyboard_db.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "app/store/database_file.h"
#include "app/store/database_schema.h"

namespace tastrel {
namespace {

// FULLMUTEX puts the connection in SQLite's serialized mode, and only kOpenOrCreate may make a new
// file.
constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenOrCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<KeyboardDB>& InstanceSlot() {
    static std::unique_ptr<KeyboardDB> instance;
    return instance;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

KeyboardDB& KeyboardDB::Instance() {
    // The lock makes sure that two threads asking at once create only one object.
    std::lock_guard lock(InstanceMutex());
    auto& instance = InstanceSlot();
    if (!instance) instance = std::make_unique<KeyboardDB>();
    return *instance;
}

std::unique_ptr<KeyboardDB> KeyboardDB::ReplaceInstance(std::unique_ptr<KeyboardDB> replacement) {
    std::lock_guard lock(InstanceMutex());
    if (!replacement) replacement = std::make_unique<KeyboardDB>();
    InstanceSlot().swap(replacement);
    return replacement;
}

KeyboardDB::Transaction::Transaction(KeyboardDB& database)
    : lock_(database.mutex_), savepoint_(&database.database_) {}

KeyboardDB::Transaction::~Transaction() {
    if (savepoint_.IsActive()) savepoint_.Rollback();
}

bool KeyboardDB::Transaction::Commit() { return savepoint_.Commit(); }

bool KeyboardDB::OpenFor(std::string_view data_folder, std::string_view keyboard_name) {
    std::lock_guard lock(mutex_);
    const auto file = DatabaseFilePath(data_folder, keyboard_name);
    if (!file) {
        open_ = false;
        return false;
    }
    // Computed before path_ changes: a connection already open on this file is reused, while
    // another keyboard's file is opened anew.
    const bool already_open = database_.IsOpen() && path_ == *file;
    path_ = *file;
    if (FileExists(path_)) {
        open_ = already_open || database_.Open(path_, kOpenExisting);
    } else {
        // Even with a connection open: it would be to a file someone removed, and every write
        // through it would be lost.
        open_ = CreateDatabase();
    }
    return open_;
}

bool KeyboardDB::CreateDatabase() {
    if (!database_.Open(path_, kOpenOrCreate)) return false;
    bool all_succeeded = true;
    for (const char* statement : kSchemaStatements) {
        // Exec sits on the left so every statement runs even after one fails, and the result is
        // false if any failed.
        all_succeeded = database_.Exec(statement) == SQLITE_OK && all_succeeded;
    }
    return all_succeeded;
}

bool KeyboardDB::Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
    return database_.Close();
}

bool KeyboardDB::Delete(std::string_view data_folder, std::string_view keyboard_name) {
    std::lock_guard lock(mutex_);
    const auto file = DatabaseFilePath(data_folder, keyboard_name);
    if (!file) return false;
    // The connection is closed only when it belongs to this file, so deleting another keyboard's
    // database leaves the open one in use.
    if (database_.IsOpen() && path_ == *file) {
        database_.Close();
        open_ = false;
    }
    return RemoveDatabaseFiles(*file);
}

bool KeyboardDB::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::string KeyboardDB::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void KeyboardDB::SetDeviceType(int device_type) {
    std::lock_guard lock(mutex_);
    device_type_ = device_type;
}

int KeyboardDB::GetDeviceType() const {
    std::lock_guard lock(mutex_);
    return device_type_;
}

}  // namespace tastrel
