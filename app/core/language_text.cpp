/*
 * Finds, lists and reads the numbered .lan files in the program's language folder, and adjusts
 * stored profile and macro names for display. A text is looked up under its decimal number in
 * kTextSection through ReadIniValue, which reads the file again on every call. FillIn puts values
 * into the "%s" marks of a text.
 */
#include "app/core/language_text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "app/core/ini_file.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"

namespace tastrel {
namespace {

std::string ReplacePrefix(std::string_view name, std::string_view prefix, std::string_view replacement) {
    if (name.substr(0, prefix.size()) != prefix) return std::string(name);
    return std::string(replacement) + std::string(name.substr(prefix.size()));
}

}  // namespace

// programFolderSlash must end in a slash: id 1046 gives "<folder>/language/1046.lan".
std::string LanguageFilePath(const std::string& programFolderSlash, int languageId) {
    return programFolderSlash + "language/" + std::to_string(languageId) + ".lan";
}

std::vector<LanguageFile> ListLanguageFiles(const std::string& programFolderSlash) {
    std::vector<LanguageFile> languages;
    std::error_code error;
    // With the error_code form, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(programFolderSlash + "language", error)) {
        const std::string stem = entry.path().stem().string();
        int id = 0;
        // The whole stem must be a positive decimal number, so "1046a", "0" and "-5" are skipped.
        const auto [end, failure] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
        if (entry.path().extension() != ".lan" || failure != std::errc() || end != stem.data() + stem.size() || id <= 0 ||
            !entry.is_regular_file(error)) {
            continue;
        }
        std::string name = LanguageText(programFolderSlash, id, kLanguageOwnNameText);
        languages.push_back({id, name.empty() ? stem : std::move(name)});
    }
    // Sorted by id because directory order is unspecified.
    std::sort(languages.begin(), languages.end(), [](const LanguageFile& a, const LanguageFile& b) { return a.id < b.id; });
    return languages;
}

// A missing file, section or key gives an empty text.
std::string LanguageText(const std::string& programFolderSlash, int languageId, int number) {
    return ReadIniValue(LanguageFilePath(programFolderSlash, languageId), kTextSection, std::to_string(number))
        .value_or("");
}

std::string LanguageText(int number) {
    return LanguageText(ProgramFolderSlash(), ProcessState::Instance().LanguageId(), number);
}

// Only a stored name that begins with the other language's word is changed: under 1046, "Profile
// 2" becomes profileText followed by " 2". The prefix match is case-sensitive.
std::string DisplayProfileName(std::string_view storedName, int languageId, std::string_view profileText) {
    if (languageId == kLanguagePortugueseBrazil) return ReplacePrefix(storedName, "Profile", profileText);
    if (languageId == kLanguageEnglish) return ReplacePrefix(storedName, "Perfil", profileText);
    return std::string(storedName);
}

std::string DisplayMacroName(std::string_view storedName, int languageId, std::string_view macroText) {
    if (languageId == kLanguagePortugueseBrazil || languageId == kLanguageEnglish) {
        return ReplacePrefix(storedName, "Macro", macroText);
    }
    return std::string(storedName);
}

// Replaces the "%s" marks in order. The search resumes after the inserted value, so a "%s" inside
// a value is never expanded. Extra values are ignored and extra marks stay. FillIn("%s of %s",
// {"1", "3"}) gives "1 of 3".
std::string FillIn(std::string text, std::initializer_list<std::string> values) {
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t mark = text.find("%s", from);
        if (mark == std::string::npos) break;
        text.replace(mark, 2, value);
        from = mark + value.size();
    }
    return text;
}

}  // namespace tastrel
