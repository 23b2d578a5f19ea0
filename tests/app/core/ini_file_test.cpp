/*
 * Checks the INI helpers on three levels: FindIniValue on an in-memory text, ReadIniValue on files
 * written in several encodings, and SetIniValue's edits, which must leave every untouched line as
 * it was.
 */
#include "app/core/ini_file.h"

#include <gtest/gtest.h>

#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScratchFolder;
using testing::Utf16WithBom;

// The sample mixes CRLF and LF endings and puts the same key in another section. It spells the
// section name with blanks and in two cases and repeats the section, so that one text exercises
// every lookup rule in the case table below.
const char* const kText =
    "; comment line\r\n"
    "[Other]\r\n"
    "65=wrong section\r\n"
    "[ kb.dialog ]\r\n"
    "  65 =  Profile  \r\n"
    "87=\"  quoted  \"\r\n"
    "88='single'\r\n"
    "89=\"unbalanced\r\n"
    "90=a=b\r\n"
    "no equals sign\r\n"
    "91=\r\n"
    "[KB.DIALOG]\n"
    "92=second block of the same section\n";

// As the cases show, keys and values are trimmed, one pair of matching quotes is removed, a value
// runs past a second equals sign, and a line without one is no entry. Key 92 shows that a later
// block of the same section is searched as well.
TEST(IniFile, FindsValuesLikeWindowsProfileReading) {
    struct Case {
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"65", "Profile"},        // section and key matched without case, blanks trimmed
        {"87", "  quoted  "},     // matching quotes removed, what is inside kept
        {"88", "single"},
        {"89", "\"unbalanced"},
        {"90", "a=b"},
        {"91", ""},
        {"92", "second block of the same section"},
        {"93", std::nullopt},
        {"no equals sign", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FindIniValue(kText, "KB.DIALOG", c.key), c.value);
    }
    EXPECT_EQ(FindIniValue(kText, "Missing", "65"), std::nullopt);
}

// Each file holds the same entry in a different encoding, and every one must read back as the same
// UTF-8 value. That includes the single-byte accents of the cp1252 file. A missing file gives no
// value rather than failing.
TEST(IniFile, ReadsEveryEncodingAWindowsToolWrites) {
    ScratchFolder folder;
    const std::string text = "[KB.DIALOG]\r\n53=Ilumina\xC3\xA7\xC3\xA3o\r\n";
    const std::string files[] = {
        folder.Write("utf16le.lan", Utf16WithBom(text, false)),
        folder.Write("utf16be.lan", Utf16WithBom(text, true)),
        folder.Write("utf8bom.lan", "\xEF\xBB\xBF" + text),
        folder.Write("utf8.lan", text),
        folder.Write("cp1252.lan", "[KB.DIALOG]\r\n53=Ilumina\xE7\xE3o\r\n"),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadIniValue(file, "KB.DIALOG", "53"), "Ilumina\xC3\xA7\xC3\xA3o");
    }
    EXPECT_EQ(ReadIniValue(folder.File("missing.lan"), "KB.DIALOG", "53"), std::nullopt);
}

TEST(IniFile, SetValueKeepsEverythingElse) {
    const std::string before = "; my notes\n[settings]\nLCID=1033\n\n[other]\nx=1\n";
    // Replacing a key keeps the caller's spelling of it. A new key goes after the section's last
    // entry and before the blank line that ends the section.
    EXPECT_EQ(SetIniValue(before, "settings", "lcid", "1046"), "; my notes\n[settings]\nlcid=1046\n\n[other]\nx=1\n");
    EXPECT_EQ(SetIniValue(before, "settings", "exit_mode", "2"),
              "; my notes\n[settings]\nLCID=1033\nexit_mode=2\n\n[other]\nx=1\n");
    EXPECT_EQ(SetIniValue(before, "new", "k", "v"), before + "\n[new]\nk=v\n");
    EXPECT_EQ(SetIniValue("", "settings", "exit_mode", "1"), "[settings]\nexit_mode=1\n");
    // The CR and the LF in the value each become one space, so the value stays on one line.
    EXPECT_EQ(SetIniValue("", "s", "k", "two\r\nlines"), "[s]\nk=two  lines\n");
}

}  // namespace
}  // namespace tastrel
