#pragma once
// Every text the user sees is a numbered entry of section "KB.DIALOG" in the language file
// "<program folder>/language/<language id>.lan". The file is read on every lookup, so a change of
// language applies to every text read afterwards.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel {

inline constexpr int kLanguageEnglish = 1033;
inline constexpr int kLanguagePortugueseBrazil = 1046;
inline constexpr std::string_view kTextSection = "KB.DIALOG";

std::string LanguageFilePath(const std::string& programFolderSlash, int languageId);

// Each language file names its language in that language ("English", "Português (Brasil)").
inline constexpr int kLanguageOwnNameText = 950;

struct LanguageFile {
    int id = 0;
    std::string name;  // the file's own name for its language; the id as text when it gives none

    bool operator==(const LanguageFile&) const = default;
};

// Every language file in the program folder's language folder ("<id>.lan"), by id.
std::vector<LanguageFile> ListLanguageFiles(const std::string& programFolderSlash);

// The text, or empty when the file, the section or the number is missing.
std::string LanguageText(const std::string& programFolderSlash, int languageId, int number);
// The same for the running program's folder and current language.
std::string LanguageText(int number);

// A language text whose "%s" marks are filled with the values, in order; marks beyond the values stay.
std::string FillIn(std::string text, std::initializer_list<std::string> values);

// Default profile and macro names are stored in the language current when they were made; these
// show them in the current language. The stored names never change.
//   profiles, language 1046: a name starting "Profile" shows as profileText + the rest;
//   profiles, language 1033: a name starting "Perfil" shows as profileText + the rest;
//   macros, language 1033 or 1046: a name starting "Macro" shows as macroText + the rest.
std::string DisplayProfileName(std::string_view storedName, int languageId, std::string_view profileText);
std::string DisplayMacroName(std::string_view storedName, int languageId, std::string_view macroText);

}  // namespace tastrel
