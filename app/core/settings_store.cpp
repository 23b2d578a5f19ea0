/*
 * Reads and writes single values in the [settings] section of one INI file, and one process-wide
 * mutex serialises every access. Reads decode the file to UTF-8 and look the key up. Writes decode
 * the whole file, replace one value with SetIniValue and write it back atomically, so other keys
 * and sections survive.
 */
#include "app/core/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "app/core/ini_file.h"
#include "app/core/language_text.h"
#include "app/core/number_text.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/xml/file_io.h"
#include "app/xml/text_decoding.h"

namespace tastrel {
namespace {

constexpr std::string_view kSection = "settings";

// Read-modify-write of the file must not interleave between threads.
std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

SettingsStore::SettingsStore(std::string iniPath) : path_(std::move(iniPath)) {}

SettingsStore SettingsStore::ForCurrentDevice() {
    return SettingsStore(SettingsFilePath(ProcessState::Instance().DeviceName()));
}

SettingsStore::Access SettingsStore::ReadText(std::string_view name, std::string& text) const {
    std::lock_guard lock(StoreMutex());
    text.clear();
    if (!Exists(path_)) {
        // The first read creates the store, so later writes have a place to go.
        bool created = CreateFolderTree(FolderOf(path_)) && WriteFileAtomically(path_, "");
        return created ? Access::Usable : Access::Unusable;
    }
    std::optional<std::string> bytes = ReadFileBytes(path_);
    if (!bytes) return Access::Unusable;
    text = FindIniValue(DecodeToUtf8(*bytes), kSection, name).value_or("");
    return Access::Usable;
}

int SettingsStore::ReadSetting(std::string_view name) const {
    std::string text;
    // The access result is ignored: an unusable store leaves the text empty, which reads 0.
    ReadText(name, text);
    return DecimalTextToInt(text);
}

int SettingsStore::ReadLanguageId() const {
    std::string text;
    // A usable store without LCID reads 0 here; only an unusable one falls back to 1046.
    if (ReadText(kSettingLanguage, text) == Access::Unusable) return kLanguagePortugueseBrazil;
    return DecimalTextToInt(text);
}

bool SettingsStore::WriteSetting(std::string_view name, std::string_view text) const {
    std::lock_guard lock(StoreMutex());
    std::string current;
    if (Exists(path_)) {
        std::optional<std::string> bytes = ReadFileBytes(path_);
        if (!bytes) return false;  // never replace a store we could not read: its other values would be lost
        current = DecodeToUtf8(*bytes);
    } else if (!CreateFolderTree(FolderOf(path_))) {
        return false;
    }
    return WriteFileAtomically(path_, SetIniValue(current, kSection, name, text));
}

bool SettingsStore::WriteLanguageId(int languageId) const {
    // For example, 1033 is stored as the text "1033".
    return WriteSetting(kSettingLanguage, std::to_string(languageId));
}

}  // namespace tastrel
