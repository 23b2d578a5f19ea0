/*
 * Checks font lookup: a FontCollection finds installed families by name, maps a private font file
 * under an alias, and a PaintManager registers the library's font resource. Font files are placed
 * in the HeadlessUi program folder, which is removed when ui goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "quorviui/core/manager.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/font_collection.h"
#include "quorviui/render/resources.h"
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
    // The test depends on a system font file, so it is skipped, not failed, where the file is
    // absent.
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "fonts-open-sans is not installed";
    const std::string copy = ui.ProgramFolder() + "Private.ttf";
    std::filesystem::copy_file(source, copy);
    FontCollection fonts;
    // AddTempFont loads the copied file and maps the alias "Brand" to the family found in it; the
    // family's name comes from the file, not the alias.
    const FontFamily* family = fonts.AddTempFont("Brand", copy);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->name, "Open Sans Semibold");
    EXPECT_EQ(fonts.FindTempFont("Brand"), family);
    // Resolve turns an alias into the real family name and returns any unknown name unchanged.
    EXPECT_EQ(fonts.Resolve("Brand"), "Open Sans Semibold");
    EXPECT_EQ(fonts.Resolve("Other"), "Other");
    EXPECT_EQ(fonts.AddTempFont("Broken", ui.ProgramFolder() + "missing.ttf"), nullptr);
    EXPECT_EQ(fonts.AddMemoryFont(copy), 1);
    // After ClearTempFont the alias is gone, so Resolve hands "Brand" back unchanged.
    fonts.ClearTempFont();
    EXPECT_EQ(fonts.Resolve("Brand"), "Brand");
}

// The library carries Open Sans Semibold as its font resource 106 and registers it with every
// window, so the family is there even where the system has no such font installed.
TEST(Fonts, LibraryFontResourceServesOpenSansSemibold) {
    testing::HeadlessUi ui;
    const std::string path = Manager::GetFrameworkModule().PathOf(106, "ttf");
    ASSERT_TRUE(FileExists(path)) << path << " was not put beside the library by the build";
    FontCollection probe;
    // A separate collection loads the resource file directly, confirming which family it holds
    // before the paint manager is tested.
    const FontFamily* own = probe.AddTempFont("Resource 106", path);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "Open Sans Semibold");
    auto& dlg = ui.OpenDialog({0, 0, 100, 100});
    PaintManager& pm = dlg.GetPaintManager();
    // AddGDITempFont takes the resource id; afterwards the family can be found by its real name.
    EXPECT_EQ(pm.AddGDITempFont(106), 1);
    const FontFamily* family = pm.FindTempFont("Open Sans Semibold");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->name, "Open Sans Semibold");
}

}  // namespace
}  // namespace quorvi
