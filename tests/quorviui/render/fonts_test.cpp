#include <gtest/gtest.h>

#include <filesystem>

#include "quorviui/render/font_collection.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

TEST(Fonts, InstalledFamiliesAndTheirStandInsAreFound) {
    FontCollection fonts;
    // "Arial" is served by Liberation Sans, "Open Sans" is installed as itself.
    for (const char* name : {"Arial", "Open Sans", "Liberation Sans"}) {
        const FontFamily* family = fonts.FindTempFont(name);
        ASSERT_NE(family, nullptr) << name;
        EXPECT_EQ(family->name, name);
    }
    EXPECT_EQ(fonts.FindTempFont("No Such Family Anywhere"), nullptr);
    EXPECT_EQ(fonts.FindTempFont(""), nullptr);
}

TEST(Fonts, PrivateFontFileIsMappedUnderTheGivenName) {
    testing::HeadlessUi ui;
    const std::filesystem::path source = "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "fonts-open-sans is not installed";
    const std::string copy = ui.ProgramFolder() + "Private.ttf";
    std::filesystem::copy_file(source, copy);
    FontCollection fonts;
    const FontFamily* family = fonts.AddTempFont("Brand", copy);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->name, "Open Sans Semibold");
    EXPECT_EQ(fonts.FindTempFont("Brand"), family);
    EXPECT_EQ(fonts.Resolve("Brand"), "Open Sans Semibold");
    EXPECT_EQ(fonts.Resolve("Other"), "Other");
    EXPECT_EQ(fonts.AddTempFont("Broken", ui.ProgramFolder() + "missing.ttf"), nullptr);
    EXPECT_EQ(fonts.AddMemoryFont(copy), 1);
    fonts.ClearTempFont();
    EXPECT_EQ(fonts.Resolve("Brand"), "Brand");
}

}  // namespace
}  // namespace quorvi
