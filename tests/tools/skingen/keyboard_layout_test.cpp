/*
 * Tests the keyboard-layout reader on XML built in memory, and on disk for the UTF-16 and
 * missing-file cases. Each result splits its outcome into an optional picture, errors and
 * warnings. Unusable keys give warnings and are dropped. Unsafe image names and impossible sizes
 * give an error and no picture. A missing Keyboard element or image gives neither. The last test
 * pins LeadingInt, which parses every number in a key rectangle.
 */
#include "tools/skingen/keyboard_layout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace tastrel::skingen {
namespace {

// Puts a menu element before Keyboard inside device.info, so the reader must find Keyboard among
// sibling elements rather than as the first child.
std::string Layout(const std::string& keyboard_attributes, const std::string& keys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device.info><menu macro=\"1\"/>"
           "<Keyboard xpos=\"120\" ypos=\"70\" " + keyboard_attributes + "><KeyItems>" + keys +
           "</KeyItems></Keyboard></device.info>";
}

const std::string kPicture = "width=\"300\" height=\"120\" image=\"kb.png\"";

TEST(KeyboardLayout, ReadsPictureAndKeys) {
    const LayoutReadResult read = ParseKeyboardLayout(Layout(
        kPicture, "<key code=\"0x1B\" name=\"Esc\" rect=\"10#20#30#40\"/>"
                  "<key code=\"0xAD\" name=\"\" icon=\"icon/icon_vol_mute.png\" rect=\"50#20#42#42\"/>"));
    ASSERT_TRUE(read.errors.empty());
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_TRUE(read.picture);
    EXPECT_EQ(read.picture->image, "kb.png");
    EXPECT_EQ(read.picture->width, 300);
    EXPECT_EQ(read.picture->height, 120);
    ASSERT_EQ(read.picture->keys.size(), 2u);
    EXPECT_EQ(read.picture->keys[0], (LayoutKey{"Esc", "", 10, 20, 30, 40}));
    EXPECT_EQ(read.picture->keys[1], (LayoutKey{"", "icon/icon_vol_mute.png", 50, 20, 42, 42}));
}

// Keys whose rectangle cannot be drawn are left out with a warning; the rest of the picture stays.
TEST(KeyboardLayout, KeysWithUnusableRectanglesAreLeftOut) {
    struct Case {
        const char* rect;
        bool drawn;
        bool warned;
    };
    // A rect is left#top#width#height, matching LayoutKey's order (10, 20, 30, 40). A wrong field
    // count, an empty string, or a zero or negative width drops the key with a warning. A key
    // partly outside the 300-wide picture is kept but warned about: 290 + 30 = 320 > 300, and -4
    // starts left of 0.
    const Case cases[] = {
        {"10#20#30#40", true, false},
        {" 10#20x#30#40", true, false},  // numbers read like the program reads them
        {"10#20#30", false, true},
        {"10#20#30#40#50", false, true},
        {"", false, true},
        {"10#20#0#40", false, true},
        {"10#20#-5#40", false, true},
        {"290#20#30#40", true, true},  // reaches past the right edge: clipped
        {"-4#20#30#40", true, true},
    };
    for (const Case& c : cases) {
        const LayoutReadResult read =
            ParseKeyboardLayout(Layout(kPicture, std::string("<key name=\"K\" rect=\"") + c.rect + "\"/>"));
        // Key problems never remove the picture or add errors; only the key count and the warnings
        // change.
        ASSERT_TRUE(read.picture) << c.rect;
        EXPECT_TRUE(read.errors.empty()) << c.rect;
        EXPECT_EQ(read.picture->keys.size(), c.drawn ? 1u : 0u) << c.rect;
        EXPECT_EQ(read.warnings.size(), c.warned ? 1u : 0u) << c.rect;
    }
}

// The image name is joined to the skin folder, so it must not lead anywhere else; a picture that
// cannot be drawn is an error rather than a silently missing file.
TEST(KeyboardLayout, RefusesUnsafeNamesAndImpossibleSizes) {
    // Refused cases: image names with a separator of either kind or "..", a non-PNG extension, a
    // zero or unparsable dimension, and a width of 5000. Each must yield exactly one error.
    const char* refused[] = {
        "width=\"300\" height=\"120\" image=\"../evil.png\"",
        "width=\"300\" height=\"120\" image=\"sub/kb.png\"",
        "width=\"300\" height=\"120\" image=\"sub\\kb.png\"",
        "width=\"300\" height=\"120\" image=\"..\"",
        "width=\"300\" height=\"120\" image=\"kb.gif\"",
        "width=\"0\" height=\"120\" image=\"kb.png\"",
        "width=\"300\" height=\"x\" image=\"kb.png\"",
        "width=\"5000\" height=\"120\" image=\"kb.png\"",
    };
    for (const char* attributes : refused) {
        const LayoutReadResult read = ParseKeyboardLayout(Layout(attributes, "<key name=\"K\" rect=\"1#1#9#9\"/>"));
        EXPECT_FALSE(read.picture) << attributes;
        EXPECT_EQ(read.errors.size(), 1u) << attributes;
    }
    // The PNG extension check ignores case.
    EXPECT_TRUE(ParseKeyboardLayout(Layout("width=\"300\" height=\"120\" image=\"KB.PNG\"", "")).picture);
}

TEST(KeyboardLayout, LayoutsWithoutAPictureAreNotErrors) {
    // No picture and no error in three cases: no Keyboard element at all, a Keyboard without an
    // image attribute, and a Keyboard under a root other than device.info.
    for (const std::string& xml : {std::string("<device.info><menu macro=\"1\"/></device.info>"),
                                   Layout("width=\"300\" height=\"120\"", "<key name=\"K\" rect=\"1#1#9#9\"/>"),
                                   std::string("<other><Keyboard image=\"kb.png\"/></other>")}) {
        const LayoutReadResult read = ParseKeyboardLayout(xml);
        EXPECT_FALSE(read.picture) << xml;
        EXPECT_TRUE(read.errors.empty()) << xml;
    }
}

TEST(KeyboardLayout, UnreadableInputIsAnError) {
    // Truncated XML and a file that cannot be opened each yield exactly one error.
    EXPECT_EQ(ParseKeyboardLayout("<device.info><Keyboard").errors.size(), 1u);
    EXPECT_EQ(ReadKeyboardLayout("/nonexistent/layout.xml").errors.size(), 1u);
}

// Layout files may be saved as UTF-16 with a byte order mark.
TEST(KeyboardLayout, ReadsUtf16Files) {
    const std::string utf8 = Layout(kPicture, "<key name=\"Entf\" rect=\"10#20#30#40\"/>");
    // Builds UTF-16LE by hand: the FF FE mark, then each byte followed by a zero byte. This is
    // valid only because the layout text is plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("skingen_utf16_layout_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file, std::ios::binary) << utf16;
    const LayoutReadResult read = ReadKeyboardLayout(file);
    // The file is removed before any assertion can return early and leave it behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(read.picture);
    ASSERT_EQ(read.picture->keys.size(), 1u);
    EXPECT_EQ(read.picture->keys[0].name, "Entf");
}

TEST(KeyboardLayout, LeadingIntReadsLikeTheProgram) {
    // LeadingInt skips leading spaces, accepts a sign and stops at the first non-digit. With no
    // digits it gives 0, and overflow clamps to INT_MAX. "0x10" reads as 0 because hex prefixes
    // are not recognised.
    const std::pair<const char*, int> cases[] = {{"", 0},      {"abc", 0},   {"12abc", 12},
                                                  {"  -7", -7}, {"+3", 3},    {"99999999999", INT_MAX},
                                                  {"0x10", 0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInt(text), value) << text;
}

}  // namespace
}  // namespace tastrel::skingen
