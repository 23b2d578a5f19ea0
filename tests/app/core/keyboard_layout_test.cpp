/*
 * Tests reading keyboard layout XML into LayoutState. The shipped layouts for both models are
 * checked in full and through the product description. Small files assembled in scratch folders
 * pin down page flags, firmware offers, the key matrix, row,col parsing, range checks with
 * warnings naming file and line, and reading in file order. Several tests reuse one LayoutState
 * across reads, which shows which fields a later read replaces and which it keeps.
 */
#include "app/core/keyboard_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using quorvi::CRect;
using testing::ScratchFolder;

// Bits of a light mode's attribute, as the shipped-layout test checks them against each mode.
constexpr int kUserLight = 0x100, kMusic = 0x200, kScreen = 0x400, kAreas = 0x800;

// The parameter is the base name of a shipped layout file, and the same name with ".png" is its
// picture.
class ShippedLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLayoutTest, DescribesAFullKeyboardConsistently) {
    LayoutState state;
    ASSERT_TRUE(ReadLayoutFile(LayoutFilePath(TASTREL_PROGRAM_DIR, GetParam()), state));
    EXPECT_TRUE(state.HasPage(kPageKeyAssignment | kPageMacros | kPageLighting));
    ASSERT_TRUE(state.picture.present);
    const CRect picture(0, 0, state.picture.width, state.picture.height);
    EXPECT_EQ(state.picture.image, std::string(GetParam()) + ".png");
    // The view sits inside the pages' area of the 1280 x 720 main window.
    EXPECT_EQ(state.picture.ViewRect().Intersect(CRect(80, 50, 1279, 719)), state.picture.ViewRect());

    EXPECT_GE(state.keys.size(), 105u);
    // Each set gathers one value over all keys, so a failed insert reveals a duplicate.
    std::set<int> codes, indices, cells;
    for (const KeyItem& key : state.keys) {
        SCOPED_TRACE(key.desc);
        EXPECT_TRUE(codes.insert(key.code).second) << "codes are unique";
        EXPECT_TRUE(indices.insert(key.key_index).second) << "light indices are unique";
        EXPECT_LT(key.key_index, kLightIndexCount);
        ASSERT_GE(key.row, 0) << "every key has a grid cell";
        EXPECT_LT(key.row, state.row_count);
        EXPECT_LT(key.col, state.col_count);
        // A cell's number is row * kKeyMatrixColumns + col, the same numbering key_matrix uses:
        // the later test places 3,12 in cell 108 and 3,7 in cell 103, which implies 32 columns.
        EXPECT_TRUE(cells.insert(key.row * kKeyMatrixColumns + key.col).second) << "cells are unique";
        EXPECT_FALSE(key.rect.IsRectEmpty());
        EXPECT_EQ(key.rect.Intersect(picture), key.rect) << "keys lie on the picture";
        EXPECT_FALSE(key.name.empty() && key.icon.empty()) << "a key shows a name or an icon";
        EXPECT_EQ(state.LightIndex(key.code), key.key_index);
        // The matrix holds only the low byte of a code, so this comparison masks the code to
        // match.
        EXPECT_EQ(state.KeyAt(key.row, key.col), key.code & 0xFF);
    }
    // Codes a full keyboard must carry, each exactly once.
    for (int code : {0x1B, 0x41, 0x5A, 0x20, 0x0D, 0x70, 0x7B, 0x2C, 0x60, 0x6B, 0xA0, 0xA5, 0x26}) {
        EXPECT_EQ(codes.count(code), 1u) << "key code " << code;
    }

    std::set<int> modes;
    int musicCombined = 0;
    for (const LightModeTemplate& mode : state.light_modes) {
        EXPECT_TRUE(modes.insert(mode.mode).second);
        // std::stoi throws on a name with no leading number, which fails the test as well as a
        // name of 0 or less does.
        EXPECT_GT(std::stoi(mode.name), 0) << "names are text numbers";
        // Counts the modes that combine the music bit with another bit. The check below separately
        // requires a mode whose attribute is music alone.
        if ((mode.attribute & kMusic) && mode.attribute != kMusic) ++musicCombined;
    }
    const auto has_mode_with = [&state](int attribute) {
        return std::any_of(state.light_modes.begin(), state.light_modes.end(),
                           [&](const LightModeTemplate& m) { return (m.attribute & attribute) != 0; });
    };
    for (int attribute : {kUserLight, kMusic, kAreas}) EXPECT_TRUE(has_mode_with(attribute)) << "a mode with attribute " << attribute;
    // Screen sync streams per-key colours, which only the older keyboard of the output family takes.
    EXPECT_EQ(has_mode_with(kScreen), std::string(GetParam()) == "tastrel_k0");
    EXPECT_TRUE(std::any_of(state.light_modes.begin(), state.light_modes.end(),
                            [](const LightModeTemplate& m) { return m.attribute == kMusic; }));
    EXPECT_GE(musicCombined, 1);
    // The default mode must be one of the listed modes.
    EXPECT_EQ(modes.count(state.default_mode), 1u);
    // The default brightness may not exceed the maximum.
    EXPECT_GE(state.brightness_max, state.default_brightness);
}

// Runs the shipped-layout test once for each model's file.
INSTANTIATE_TEST_SUITE_P(Models, ShippedLayoutTest, ::testing::Values("tastrel_k1", "tastrel_k0"));

// Device type 201 must select the first model and 101 the earlier one through the shipped product
// description. The same state is reused, so the second load has to withdraw the firmware offer
// that the first one made.
TEST(ShippedLayout, LoadsThroughTheProductDescription) {
    ProductDescription product = LoadProductDescription(TASTREL_PROGRAM_DIR);
    LayoutState state;
    LayoutLoadResult result = LoadLayout(TASTREL_PROGRAM_DIR, product.keyboards, 201, state);
    EXPECT_TRUE(result.file_loaded);
    EXPECT_EQ(result.keyboard_name, "TastrelK1");
    EXPECT_TRUE(state.HasFirmwareUpdate());
    EXPECT_FALSE(state.firmware_url.empty());
    result = LoadLayout(TASTREL_PROGRAM_DIR, product.keyboards, 101, state);
    EXPECT_EQ(result.keyboard_name, "TastrelK0");
    EXPECT_FALSE(state.HasFirmwareUpdate()) << "the earlier model ships no firmware tool";
}

// A layout file assembled from parts, for the cases below.
std::string Layout(const std::string& inside) { return "<device.info>" + inside + "</device.info>"; }
// The second key's code "42" is read as hexadecimal, 0x42, as the lookups in
// KeysFillTheMatrixLookupsAndRectangles show, and its rectangle gives no height.
const std::string kKeyboard =
    R"(<Keyboard xpos="10" ypos="20" width="300" height="100" image="k.png" row_count="6" col_count="22"><KeyItems>
         <key code="0x41" name="A" key_index="5" row_col="3,12" rect="10#20#30#40"/>
         <key code="42" name="B" key_index="6" row_col="3,7" rect="1#2#3"/>
       </KeyItems></Keyboard>)";

// Without a menu element all pages are on (127). An empty menu leaves 65, macro="1" adds 2 and
// light_mode="1" adds 4, so 65 + 2 + 4 = 71. light_mode="2" turns nothing on.
TEST(LayoutFile, MenuSetsThePageFlags) {
    struct Case {
        const char* menu;
        int flags;
    } cases[] = {{"", 127},
                 {R"(<menu macro="1"/>)", 67},
                 {R"(<menu macro="1" light_mode="1"/>)", 71},
                 {R"(<menu light_mode="2"/>)", 65},
                 {R"(<menu/>)", 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ScratchFolder folder;
        LayoutState state;
        ASSERT_TRUE(ReadLayoutFile(folder.Write("l.xml", Layout(c.menu + kKeyboard)), state));
        EXPECT_EQ(state.page_flags, c.flags);
    }
}

// An update is offered only when both version and file are non-empty. A url with an empty file
// still offers none.
TEST(LayoutFile, FirmwareUpdateNeedsVersionAndFile) {
    struct Case {
        const char* firmware;
        bool offered;
    } cases[] = {{R"(<firmware version="105" file="tool.exe" url="u"/>)", true},
                 {R"(<firmware version="105" file="" url="u"/>)", false},
                 {R"(<firmware version="" file="tool.exe"/>)", false}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        LayoutState state;
        ASSERT_TRUE(ReadLayoutFile(folder.Write("l.xml", Layout(c.firmware)), state));
        EXPECT_EQ(state.HasFirmwareUpdate(), c.offered) << c.firmware;
    }
}

// A rect is read as x#y#width#height and kept as left, top, right, bottom, so 10#20#30#40 becomes
// (10, 20, 40, 60). The picture's xpos, ypos, width and height give the view (10, 20, 310, 120)
// the same way.
TEST(LayoutFile, KeysFillTheMatrixLookupsAndRectangles) {
    ScratchFolder folder;
    LayoutState state;
    ASSERT_TRUE(ReadLayoutFile(folder.Write("l.xml", Layout(kKeyboard)), state));
    EXPECT_EQ(state.key_matrix[108], 0x41) << "3,12 is cell 108";
    EXPECT_EQ(state.key_matrix[103], 0x42) << "3,7 is cell 103";
    // Of the 256 cells only the two keys' cells are filled.
    EXPECT_EQ(std::count(state.key_matrix.begin(), state.key_matrix.end(), kNoKey), 256 - 2);
    ASSERT_EQ(state.keys.size(), 2u);
    EXPECT_EQ(state.keys[0].rect, CRect(10, 20, 40, 60));
    EXPECT_EQ(state.keys[1].rect, CRect(1, 2, 4, 2)) << "a missing height counts as 0";
    EXPECT_EQ(state.LightIndex(0x41), 5);
    EXPECT_EQ(state.hardware_index_by_code.at(0x42), 6);
    EXPECT_EQ(state.picture.ViewRect(), CRect(10, 20, 310, 120));
    EXPECT_EQ(state.row_count, 6);
    EXPECT_EQ(state.col_count, 22);
}

// Accepted cells have a row from 0 to 7 and a column from 0 to 31, matching the 8 x 32 = 256
// matrix cells. A leading zero is allowed, while a sign, another separator, a missing part or
// letters give no cell.
TEST(LayoutFile, RowColTexts) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> cell;
    } cases[] = {{"2,5", std::pair(2, 5)},  {"2,15", std::pair(2, 15)}, {"7,31", std::pair(7, 31)},
                 {"0,05", std::pair(0, 5)}, {"8,0", std::nullopt},      {"2,32", std::nullopt},
                 {"2,99", std::nullopt},    {"", std::nullopt},         {"5", std::nullopt},
                 {"25", std::nullopt},      {"2;5", std::nullopt},      {"a,1", std::nullopt},
                 {"2,x", std::nullopt},     {"2,123", std::nullopt},    {"-1,5", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseRowCol(c.text), c.cell) << c.text;
}

TEST(LayoutFile, OutOfRangeRectanglesSkipTheKeyWithAWarningNamingFileAndLine) {
    ScratchFolder folder;
    const std::string path = folder.Write("l.xml", Layout(R"(
<Keyboard xpos="10" ypos="20" width="300" height="100"><KeyItems>
  <key code="0x41" key_index="1" row_col="1,1" rect="2147483647#0#1#0"/>
  <key code="0x42" key_index="2" row_col="1,2" rect="0#2147483647#0#1"/>
  <key code="0x43" key_index="3" row_col="1,3" rect="10#10#-5#5"/>
  <key code="0x44" key_index="4" row_col="1,4" rect="32768#0#1#1"/>
  <key code="0x45" key_index="5" row_col="1,5" rect="0#-32768#1#1"/>
  <key code="0x46" key_index="6" row_col="1,6" rect="0#0#32768#1"/>
  <key code="0x47" key_index="7" row_col="1,7" rect="-32767#32767#32767#32767"/>
</KeyItems></Keyboard>)"));
    LayoutState state;
    LayoutWarnings warnings;
    ASSERT_TRUE(ReadLayoutFile(path, state, &warnings));
    ASSERT_EQ(state.keys.size(), 1u) << "only the key inside the range is kept";
    // right = -32767 + 32767 = 0 and bottom = 32767 + 32767 = 65534.
    EXPECT_EQ(state.keys[0].rect, CRect(-32767, 32767, 0, 65534));
    EXPECT_EQ(state.LightIndex(0x41), std::nullopt) << "a skipped key leaves no trace";
    EXPECT_EQ(state.KeyAt(1, 1), kNoKey);
    ASSERT_EQ(warnings.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(warnings[i].rfind(path + ":" + std::to_string(i + 3) + ": key rectangle", 0), 0u) << warnings[i];
    }
}

TEST(LayoutFile, AnOutOfRangePictureKeepsTheEarlierOne) {
    ScratchFolder folder;
    LayoutState state;
    ASSERT_TRUE(ReadLayoutFile(folder.Write("a.xml", Layout(kKeyboard)), state));
    for (const char* picture : {R"(xpos="2147483647" ypos="0" width="1" height="1")",
                                R"(xpos="0" ypos="0" width="-1" height="1")",
                                R"(xpos="0" ypos="-40000" width="1" height="1")",
                                R"(xpos="0" ypos="0" width="1" height="99999")"}) {
        SCOPED_TRACE(picture);
        LayoutWarnings warnings;
        const std::string path = folder.Write("b.xml", Layout(std::string("\n<Keyboard ") + picture + "/>"));
        ASSERT_TRUE(ReadLayoutFile(path, state, &warnings));
        EXPECT_EQ(state.picture.ViewRect(), CRect(10, 20, 310, 120));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(path + ":2: keyboard picture", 0), 0u) << warnings[0];
    }
}

// Keys whose cell or light index is unusable stay in keys but get no matrix cell or no light
// lookup. A light index of -4 or 110 falls outside the colour table, while 109 is inside it. Only
// one cell gets filled, hence 255 empty cells.
TEST(LayoutFile, KeysOutsideTheMatrixOrColourTableAreKeptButNotPlaced) {
    ScratchFolder folder;
    LayoutState state;
    ASSERT_TRUE(ReadLayoutFile(folder.Write("l.xml", Layout(R"(<Keyboard><KeyItems>
        <key code="0x41" key_index="1" row_col="9,40"/>
        <key code="0x42" key_index="-4" row_col=""/>
        <key code="0x43" key_index="110"/>
        <key code="0x141" key_index="109" row_col="1,1"/>
      </KeyItems></Keyboard>)")), state));
    ASSERT_EQ(state.keys.size(), 4u);
    EXPECT_EQ(state.keys[0].row, -1);
    EXPECT_EQ(std::count(state.key_matrix.begin(), state.key_matrix.end(), kNoKey), 255);
    EXPECT_EQ(state.KeyAt(1, 1), 0x41) << "only the low byte of a large code goes into the matrix";
    EXPECT_EQ(state.LightIndex(0x141), 109) << "large codes keep their full value in the lookups";
    EXPECT_EQ(state.LightIndex(0x41), 1);
    EXPECT_EQ(state.LightIndex(0x42), std::nullopt);
    EXPECT_EQ(state.LightIndex(0x43), std::nullopt);
}

// The first file sets light settings and keys. The second has neither a light nor a keyboard
// element: its light settings survive, but the keys, their lookups, the row count and the matrix
// are reset, and the picture stays.
TEST(LayoutFile, AbsentLightKeepsTheModesAndEveryLoadClearsTheKeys) {
    ScratchFolder folder;
    LayoutState state;
    ASSERT_TRUE(ReadLayoutFile(folder.Write("a.xml", Layout(R"(<light rgb_keyboard="1" default_mode="2" default_brightness="4"
        default_speed="3" brightness_max="5" speed_max="6"><info name="401" mode="1" attribute="65"/>
        <info name="402" mode="2" attribute="0x43"/></light>)" + kKeyboard)), state));
    EXPECT_TRUE(state.rgb_keyboard);
    EXPECT_EQ(state.brightness_max, 5);
    ASSERT_EQ(state.light_modes.size(), 2u);
    // Read as decimal, "0x43" stops before the x and gives 0.
    EXPECT_EQ(state.light_modes[1].attribute, 0) << "attributes are decimal";

    ASSERT_TRUE(ReadLayoutFile(folder.Write("b.xml", Layout(R"(<menu macro="1"/>)")), state));
    EXPECT_EQ(state.light_modes.size(), 2u);
    EXPECT_EQ(state.default_mode, 2);
    EXPECT_TRUE(state.keys.empty());
    EXPECT_TRUE(state.light_index_by_code.empty());
    EXPECT_EQ(state.row_count, 0);
    EXPECT_EQ(std::count(state.key_matrix.begin(), state.key_matrix.end(), kNoKey), 256);
    EXPECT_TRUE(state.picture.present) << "the views keep their picture when the file has none";
}

TEST(LayoutFile, ElementsAreReadInFileOrder) {
    ScratchFolder folder;
    LayoutState state;
    // Keyboard ahead of light: reading light first passes the keyboard by.
    ASSERT_TRUE(ReadLayoutFile(folder.Write("l.xml", Layout(kKeyboard + R"(<light default_mode="7"/>)")), state));
    EXPECT_EQ(state.default_mode, 7);
    EXPECT_TRUE(state.keys.empty());
}

// Both K1 and K1b have type 201, and the first entry wins. Once k1.xml is deleted, a reload
// reports no file but still switches the name. It clears the firmware url while keeping the
// firmware version and keys from the earlier load.
TEST(LoadLayout, MissingFilesKeepTheStateButSwitchTheModel) {
    ScratchFolder folder;
    std::vector<KeyboardEntry> keyboards = {{"K1", 201, "k1"}, {"K1b", 201, "other"}, {"Bad", 300, "../escape"}};
    folder.Write("layouts/k1.xml", Layout(R"(<firmware version="1" file="f" url="http://x/"/>)" + kKeyboard));
    folder.Write("escape.xml", Layout(R"(<menu macro="1"/>)"));
    LayoutState state;
    LayoutLoadResult result = LoadLayout(folder.Path(), keyboards, 201, state);
    EXPECT_TRUE(result.file_loaded);
    EXPECT_EQ(result.keyboard_name, "K1");
    EXPECT_EQ(state.firmware_url, "http://x/");

    // std::remove deletes the file so that the next load finds nothing.
    std::remove(folder.File("layouts/k1.xml").c_str());
    result = LoadLayout(folder.Path(), keyboards, 201, state);
    EXPECT_FALSE(result.file_loaded);
    EXPECT_EQ(result.keyboard_name, "K1") << "the database is still switched";
    EXPECT_EQ(state.firmware_url, "") << "the firmware address is cleared first";
    EXPECT_EQ(state.firmware_version, "1");
    EXPECT_EQ(state.keys.size(), 2u);

    result = LoadLayout(folder.Path(), keyboards, 300, state);
    EXPECT_FALSE(result.file_loaded) << "a layout name may not leave the layouts folder";
    // escape.xml's menu would set 67, so the unchanged 127 shows that it was not read.
    EXPECT_EQ(state.page_flags, 127);

    // With no keyboard entries the result echoes the device type, gives an empty name and loads
    // nothing.
    result = LoadLayout(folder.Path(), {}, 201, state);
    EXPECT_EQ(result.device_type, 201);
    EXPECT_EQ(result.keyboard_name, "");
    EXPECT_FALSE(result.file_loaded);
}

// An empty text, an unclosed root, a root other than device.info and text that is not XML all
// fail, and the page_flags set beforehand survive every attempt.
TEST(LayoutFile, MalformedFilesAreRefusedWithoutChange) {
    ScratchFolder folder;
    LayoutState state;
    state.page_flags = 3;
    for (const char* text : {"", "<device.info>", "<layout/>", "not xml"}) {
        EXPECT_FALSE(ReadLayoutFile(folder.Write("l.xml", text), state)) << text;
    }
    EXPECT_EQ(state.page_flags, 3);
}

}  // namespace
}  // namespace tastrel
