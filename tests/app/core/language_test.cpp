/*
 * Tests the language files and the choice of language. It covers the shipped texts for English and
 * Brazilian Portuguese and how .lan files are listed by their numeric names. It checks that texts
 * are read afresh from disk and how default profile and macro names are shown. It maps locale
 * names to Windows language ids and chooses the startup language from the settings store or from
 * the user's locale. Some tests change environment variables or the process-wide language.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/core/language_choice.h"
#include "app/core/language_text.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

// The lookups take the folder with its separator already appended, as the scratch tests do with
// folder.Path() + "/".
const std::string kProgramFolderSlash = std::string(TASTREL_PROGRAM_DIR) + "/";

// Every text number the program shows somewhere.
const int kTextNumbers[] = {
    2,   5,   10,  11,  20,  22,  23,  25,  26,  27,  28,  29,  30,  31,  33,  50,  51,  52,  53,  56,  60,  61,
    65,  82,  83,  85,  86,  87,  89,  90,  91,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
    113, 114, 115, 116, 117, 118, 119, 120, 121, 150, 151, 152, 153, 156, 157, 165, 166, 167, 168, 170, 171, 172,
    175, 176, 177, 202, 206, 207, 209, 220, 222, 223, 227, 228, 230, 231, 232, 233, 234, 235, 236, 252, 270, 271,
    272, 273, 274, 275, 276, 277, 278, 279, 290, 291, 293, 294, 295, 300, 301, 302, 303, 304, 305, 306, 307, 308,
    309, 310, 311, 312, 316, 317, 318, 319, 320, 321, 322, 323, 329, 330, 331, 335, 336, 337, 401, 402, 403, 404,
    405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 540, 541, 542, 543, 544, 546, 701, 702, 703, 704, 705, 706,
    707, 708, 709, 710, 711, 712, 713, 714, 715, 950, 951, 952, 953, 954, 955, 956, 957, 958};

// A missing text yields an empty string, so emptiness marks any listed number that a shipped file
// lacks.
TEST(LanguageFiles, BothLanguagesHaveEveryText) {
    for (int language : {kLanguageEnglish, kLanguagePortugueseBrazil}) {
        for (int number : kTextNumbers) {
            EXPECT_FALSE(LanguageText(kProgramFolderSlash, language, number).empty())
                << "text " << number << " of language " << language;
        }
    }
}

TEST(LanguageFiles, ShippedTextsReadInTheirOwnEncoding) {
    // 1046.lan is UTF-16 as a Windows editor saves it, 1033.lan UTF-8.
    EXPECT_EQ(LanguageText(kProgramFolderSlash, kLanguagePortugueseBrazil, 53), "Ilumina\xC3\xA7\xC3\xA3o");
    EXPECT_EQ(LanguageText(kProgramFolderSlash, kLanguagePortugueseBrazil, 65), "Perfil");
    EXPECT_EQ(LanguageText(kProgramFolderSlash, kLanguageEnglish, 65), "Profile");
    EXPECT_EQ(LanguageText(kProgramFolderSlash, kLanguageEnglish, 331), "Macro");
}

// The list is ordered by language id, and it counts only files whose name before .lan is a
// non-negative number. Text 950 gives the language's name, and a file without it is listed under
// its number.
TEST(LanguageFiles, EachFileIsListedUnderTheNameItGivesItsLanguage) {
    EXPECT_EQ(ListLanguageFiles(kProgramFolderSlash),
              (std::vector<LanguageFile>{{kLanguageEnglish, "English"}, {kLanguagePortugueseBrazil, "Portugu\xC3\xAAs (Brasil)"}}));

    ScratchFolder folder;
    folder.Write("language/2052.lan", "[KB.DIALOG]\r\n65=x\r\n");  // names nothing: shown by its number
    folder.Write("language/1031.lan", "[KB.DIALOG]\r\n950=Deutsch\r\n");
    for (const char* other : {"language/notes.txt", "language/1033.lan.bak", "language/x.lan", "language/-5.lan"}) {
        folder.Write(other, "[KB.DIALOG]\r\n950=Other\r\n");
    }
    EXPECT_EQ(ListLanguageFiles(folder.Path() + "/"), (std::vector<LanguageFile>{{1031, "Deutsch"}, {2052, "2052"}}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(ListLanguageFiles(folder.Path() + "/missing/").empty());
}

TEST(LanguageText, MissingTextsAreEmptyNotTheirNumber) {
    EXPECT_EQ(LanguageText(kProgramFolderSlash, kLanguageEnglish, 99999), "");
    EXPECT_EQ(LanguageText(kProgramFolderSlash, 2052, 65), "") << "no file for that language";
}

// The file is rewritten between lookups and the new value comes back, so no earlier read is
// reused. The 400-character value returns whole.
TEST(LanguageText, IsReadAgainOnEveryLookupAndNeverCut) {
    ScratchFolder folder;
    const std::string slash = folder.Path() + "/";
    const std::string longText(400, 'x');
    folder.Write("language/1033.lan", "[KB.DIALOG]\r\n65=Profile\r\n70=" + longText + "\r\n");
    EXPECT_EQ(LanguageText(slash, kLanguageEnglish, 65), "Profile");
    EXPECT_EQ(LanguageText(slash, kLanguageEnglish, 70), longText);
    folder.Write("language/1033.lan", "[KB.DIALOG]\r\n65=Edited\r\n");
    EXPECT_EQ(LanguageText(slash, kLanguageEnglish, 65), "Edited");
}

TEST(LanguageText, ShortFormUsesTheCurrentLanguage) {
    // The short form reads beside the running executable, where tests keep no language folder.
    ProcessState::Instance().SetLanguageId(kLanguageEnglish);
    EXPECT_EQ(LanguageText(65), LanguageText(ProgramFolderSlash(), kLanguageEnglish, 65));
}

// Only for 1033 and 1046 is a stored name that starts with either language's default word, matched
// with case, given the passed text in its place. The rest of the name stays, so "Profiles" becomes
// "Perfils" and "macro 3" is left alone. Other languages see the name as it is stored.
TEST(LocalisedNames, DefaultNamesShowInTheCurrentLanguage) {
    struct Case {
        const char* stored;
        int language;
        const char* profileShown;
        const char* macroShown;
    } cases[] = {
        {"Profile 2", 1046, "Perfil 2", "Profile 2"},
        {"Profiles", 1046, "Perfils", "Profiles"},
        {"Perfil 1", 1046, "Perfil 1", "Perfil 1"},
        {"Perfil 1", 1033, "Profile 1", "Perfil 1"},
        {"Profile 1", 1033, "Profile 1", "Profile 1"},
        {"Profile 1", 2052, "Profile 1", "Profile 1"},
        {"Macro 3", 1046, "Macro 3", "Makro 3"},
        {"Macro 3", 1033, "Macro 3", "Makro 3"},
        {"Macro 3", 2052, "Macro 3", "Macro 3"},
        {"macro 3", 1033, "macro 3", "macro 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + std::to_string(c.language));
        const char* profileText = c.language == 1033 ? "Profile" : "Perfil";
        EXPECT_EQ(DisplayProfileName(c.stored, c.language, profileText), c.profileShown);
        EXPECT_EQ(DisplayMacroName(c.stored, c.language, "Makro"), c.macroShown);
    }
}

// Language and territory pick the Windows id, and encoding or @modifier suffixes are ignored. "C",
// "POSIX", "C.UTF-8" and the empty name mean 1033, a bare "pt" means 1046, and an unknown locale
// gives 0.
TEST(LanguageChoice, LocaleNamesMapToWindowsLanguageIds) {
    struct Case {
        const char* locale;
        int id;
    } cases[] = {{"en_US.UTF-8", 1033}, {"pt_BR.UTF-8", 1046}, {"pt_PT@euro", 2070}, {"zh_CN.GB2312", 2052},
                 {"de_DE.UTF-8", 1031}, {"en_GB", 2057},        {"C", 1033},          {"POSIX", 1033},
                 {"C.UTF-8", 1033},     {"pt", 1046},           {"xx_YY", 0},         {"", 1033}};
    for (const Case& c : cases) EXPECT_EQ(LanguageIdFromLocale(c.locale), c.id) << c.locale;
}

// LC_ALL is unset at first, so LC_MESSAGES decides over LANG. Once LC_ALL is set, it wins.
TEST(LanguageChoice, TheFirstLocaleVariableSetDecides) {
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", "pt_BR.UTF-8");
    ScopedEnv lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(UserInterfaceLanguageId(), 1046);
    ScopedEnv allSet("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(UserInterfaceLanguageId(), 2052);
}

// Without a usable stored value the user's language is shown when its file exists, otherwise
// Portuguese. The store then holds 1033 for an English user and 1046 for any other, even while
// Chinese is shown. A stored language with a file wins over the user's. One without a file stays
// stored while the user's language is shown.
TEST(LanguageChoice, StartupLanguageFromStoreOrUser) {
    struct Case {
        const char* label;
        const char* stored;  // nullptr: no LCID value
        int user;
        int current;
        int storedAfter;
    } cases[] = {
        {"no value, English user", nullptr, 1033, 1033, 1033},
        {"no value, Brazilian user", nullptr, 1046, 1046, 1046},
        {"no value, Chinese user with a Chinese file", nullptr, 2052, 2052, 1046},
        {"no value, German user without a file", nullptr, 1031, 1046, 1046},
        {"no value, English (GB) user without a file", nullptr, 2057, 1046, 1046},
        {"not a number", "abc", 1033, 1033, 1033},
        {"stored choice wins", "1046", 1033, 1046, 1046},
        {"stored language without a file", "3082", 1033, 1033, 3082},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder folder;
        // Only these three files exist, so 1031, 2057 and 3082 have none.
        for (int language : {1033, 1046, 2052}) folder.Write("program/language/" + std::to_string(language) + ".lan", "[KB.DIALOG]\n");
        SettingsStore store(folder.File("settings.ini"));
        if (c.stored) store.WriteSetting(kSettingLanguage, c.stored);
        EXPECT_EQ(ChooseStartupLanguage(store, c.user, folder.File("program/")), c.current);
        EXPECT_EQ(store.ReadLanguageId(), c.storedAfter);
    }
}

// settings.ini would lie below "blocker", which is a file, so the store cannot be used. The choice
// then falls to Portuguese despite the English user.
TEST(LanguageChoice, AnUnusableStoreMeansPortuguese) {
    ScratchFolder folder;
    folder.Write("blocker", "");
    folder.Write("program/language/1046.lan", "[KB.DIALOG]\n");
    SettingsStore store(folder.File("blocker/settings.ini"));
    EXPECT_EQ(ChooseStartupLanguage(store, kLanguageEnglish, folder.File("program/")), kLanguagePortugueseBrazil);
}

}  // namespace
}  // namespace tastrel
