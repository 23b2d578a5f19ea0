/*
 * Works out the program's language. A fixed table maps POSIX locale names to Windows language ids,
 * tried first with the full name and then with the bare language. UserInterfaceLanguageId takes
 * the locale from the environment, and ChooseStartupLanguage combines the stored setting, that
 * language and whether its language file can be read.
 */
#include "app/core/language_choice.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "app/core/language_text.h"

namespace tastrel {
namespace {

struct LocaleLanguage {
    std::string_view locale;  // "ll" or "ll_CC"
    int id;
};

// Language-and-territory entries come first; the bare language gives that language's usual
// Windows default.
constexpr std::array<LocaleLanguage, 40> kLocaleLanguages{{
    {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_IE", 6153}, {"en_NZ", 5129},
    {"pt_BR", 1046}, {"pt_PT", 2070}, {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100},
    {"es_ES", 3082}, {"es_MX", 2058}, {"fr_CA", 3084}, {"de_AT", 3079}, {"de_CH", 2055},
    {"en", 1033},    {"pt", 1046},    {"zh", 2052},    {"es", 3082},    {"fr", 1036},    {"de", 1031},
    {"it", 1040},    {"ja", 1041},    {"ko", 1042},    {"ru", 1049},    {"pl", 1045},    {"nl", 1043},
    {"tr", 1055},    {"cs", 1029},    {"sv", 1053},    {"da", 1030},    {"fi", 1035},    {"nb", 1044},
    {"el", 1032},    {"hu", 1038},    {"uk", 1058},    {"ar", 1025},    {"vi", 1066},
}};

// Id 0 never counts as present; otherwise the file must be readable.
bool LanguageFileExists(const std::string& programFolderSlash, int languageId) {
    return languageId != 0 && ::access(LanguageFilePath(programFolderSlash, languageId).c_str(), R_OK) == 0;
}

}  // namespace

int LanguageIdFromLocale(std::string_view locale) {
    // Drops the codeset and modifier: "pt_BR.UTF-8" becomes "pt_BR" and "de_DE@euro" becomes
    // "de_DE".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return kLanguageEnglish;
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.locale == locale) return entry.id;
    }
    // Fallback to the bare language: "fr_BE" has no entry of its own and gives 1036 through "fr";
    // "xx_YY" gives 0.
    std::string_view language = locale.substr(0, locale.find('_'));
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.locale == language) return entry.id;
    }
    return 0;
}

int UserInterfaceLanguageId() {
    // The first variable that is set and non-empty decides; an empty LC_ALL is skipped.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return LanguageIdFromLocale(value);
    }
    return LanguageIdFromLocale("C");
}

int ChooseStartupLanguage(const SettingsStore& settings, int userLanguageId, const std::string& programFolderSlash) {
    // Only 1033 counts as English here, so an "en_GB" user (2057) gets 1046 as the automatic
    // choice.
    const int automatic = userLanguageId == kLanguageEnglish ? kLanguageEnglish : kLanguagePortugueseBrazil;
    int chosen = settings.ReadLanguageId();
    if (chosen == 0) {
        // The automatic choice is stored, while this run uses the user's language; from the next
        // start on, the stored value is used.
        settings.WriteLanguageId(automatic);
        chosen = userLanguageId;
    }
    // The automatic language is returned without checking for its own file.
    return LanguageFileExists(programFolderSlash, chosen) ? chosen : automatic;
}

}  // namespace tastrel
