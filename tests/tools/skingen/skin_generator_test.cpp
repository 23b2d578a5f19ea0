/*
 * Runs the skin generator in a fresh temporary tree per test and inspects what lands on disk. The
 * tests cover: every catalogue image plus one keyboard picture per layout, with no .partial
 * leftovers; pictures shared between layouts only when the layouts agree; bad layouts reported
 * without blocking the rest; warnings for key icons the skin lacks; and desktop icons written at
 * each size with an SVG.
 */
#include "tools/skingen/skin_generator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/tools/skingen/pixbuf_reader.h"
#include "tools/skingen/skin_catalogue.h"

namespace tastrel::skingen {
namespace {

namespace fs = std::filesystem;

class SkinGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unique per process: several builds' tests may run at the same time.
        root_ = fs::temp_directory_path() /
                ("skingen_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run that had the same pid and test name, so existence
        // checks see only this run's output.
        fs::remove_all(root_);
        fs::create_directories(root_ / "layouts");
    }
    // Removes the whole tree, including any paths that escaped the skin folder.
    void TearDown() override { fs::remove_all(root_); }

    fs::path WriteLayout(const std::string& file, const std::string& image, const std::string& keys) {
        // Every layout is a 200 × 80 keyboard naming the given image. The returned path is what
        // GenerateSkins takes.
        const fs::path path = root_ / "layouts" / file;
        std::ofstream(path) << "<device.info><Keyboard width=\"200\" height=\"80\" image=\"" << image
                            << "\"><KeyItems>" << keys << "</KeyItems></Keyboard></device.info>";
        return path;
    }
    fs::path SkinDir() const { return root_ / "skins" / "theme1"; }

    fs::path root_;
};

TEST_F(SkinGeneratorTest, WritesTheCatalogueAndOnePicturePerLayout) {
    const fs::path a = WriteLayout("a.xml", "a.png", "<key name=\"Q\" rect=\"10#10#30#30\"/>");
    const fs::path b = WriteLayout("b.xml", "b.png", "<key name=\"W\" rect=\"50#10#30#30\"/>");
    const GenerationReport report = GenerateSkins(SkinDir(), {a, b});
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(report.warnings.empty());
    // The written count covers the catalogue images plus the two keyboard pictures.
    EXPECT_EQ(report.written, int(SkinCatalogue().size()) + 2);
    for (const SkinImage& image : SkinCatalogue()) EXPECT_TRUE(fs::exists(SkinDir() / image.name)) << image.name;
    for (const char* picture : {"keyboard/a.png", "keyboard/b.png"}) {
        // A decoded width of 200 shows the picture has the layout's size; a failed decode would
        // give 0.
        EXPECT_EQ(test::ReadPicture(SkinDir() / picture).width, 200) << picture;
    }
    // Nothing half-written is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(SkinDir())) {
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    }
}

// Two models may share a picture only if it fits both; otherwise one model would show keys its
// picture does not have.
TEST_F(SkinGeneratorTest, SharedPictureMustFitEveryLayoutNamingIt) {
    const std::string keys = "<key name=\"Q\" rect=\"10#10#30#30\"/>";
    const fs::path a = WriteLayout("a.xml", "shared.png", keys);
    const fs::path same = WriteLayout("same.xml", "shared.png", keys);
    // The same image name with identical keys is accepted.
    EXPECT_TRUE(GenerateSkins(SkinDir(), {a, same}).errors.empty());

    // Only the key's left differs (12 instead of 10). The single error must name both the picture
    // and the layout that disagrees.
    const fs::path other = WriteLayout("other.xml", "shared.png", "<key name=\"Q\" rect=\"12#10#30#30\"/>");
    const GenerationReport report = GenerateSkins(SkinDir(), {a, other});
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("shared.png"), std::string::npos);
    EXPECT_NE(report.errors[0].find("other.xml"), std::string::npos);
}

TEST_F(SkinGeneratorTest, BadLayoutsAreReportedWithoutStoppingTheRest) {
    const fs::path escape = WriteLayout("escape.xml", "../../escape.png", "");
    const fs::path broken = root_ / "layouts" / "broken.xml";
    std::ofstream(broken) << "<device.info><Keyboard";
    const fs::path good = WriteLayout("good.xml", "good.png", "<key name=\"Q\" rect=\"10#10#30#30\"/>");
    // Three layouts fail: an image name containing "..", truncated XML and a file that does not
    // exist. The good layout and the catalogue must still be written.
    const GenerationReport report = GenerateSkins(SkinDir(), {escape, broken, good, root_ / "missing.xml"});
    EXPECT_EQ(report.errors.size(), 3u);
    // The escaping name must not be written at either place a joined path could reach.
    EXPECT_FALSE(fs::exists(root_ / "escape.png"));
    EXPECT_FALSE(fs::exists(SkinDir().parent_path() / "escape.png"));
    EXPECT_TRUE(fs::exists(SkinDir() / "keyboard" / "good.png"));
    EXPECT_TRUE(fs::exists(SkinDir() / "btn_apply.png"));
}

TEST_F(SkinGeneratorTest, KeyIconsMissingFromTheSkinFolderAreWarnedAbout) {
    // icon_vol_up.png must be found among the skin's images; only the unknown icon warns, and a
    // warning is not an error.
    const fs::path layout = WriteLayout("a.xml", "a.png",
                                        "<key name=\"\" icon=\"icon/icon_vol_up.png\" rect=\"10#10#30#30\"/>"
                                        "<key name=\"Fn\" icon=\"icon/no_such_icon.png\" rect=\"50#10#30#30\"/>");
    const GenerationReport report = GenerateSkins(SkinDir(), {layout});
    EXPECT_TRUE(report.errors.empty());
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("no_such_icon.png"), std::string::npos);
}

TEST_F(SkinGeneratorTest, DesktopIconsFillTheirThemeFoldersAtTheirSizes) {
    const fs::path theme = root_ / "hicolor";
    // Each size gets NxN/apps/<id>.png, and scalable/apps gets <id>.svg.
    const GenerationReport report = GenerateDesktopIcons(theme, "example.tastrel.Tastrel");
    EXPECT_TRUE(report.errors.empty());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const fs::path file = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                              "example.tastrel.Tastrel.png";
        std::string error;
        const test::Picture picture = test::ReadPicture(file, &error);
        EXPECT_EQ(picture.width, size) << file << ": " << error;
        EXPECT_EQ(picture.height, size) << file;
        // Pixel checks are skipped when the size is wrong, because At does not check bounds.
        if (picture.width != size) continue;
        EXPECT_EQ(test::Picture::Alpha(picture.At(size / 2, size / 2)), 255) << "the tile covers the middle";
        EXPECT_EQ(test::Picture::Alpha(picture.At(0, 0)), 0) << "rounded corners stay clear";
    }
    const std::vector<std::uint8_t> svg = test::ReadBytes(theme / "scalable" / "apps" / "example.tastrel.Tastrel.svg");
    const std::string text(svg.begin(), svg.end());
    // rfind with position 0 only matches at the start, so this tests that the document begins with
    // the XML declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("width=\"256px\" height=\"256px\" viewBox=\"0 0 256 256\""), std::string::npos) << text;
    EXPECT_NE(text.find("</svg>"), std::string::npos) << "a finished document";
    EXPECT_EQ(text.find("<image"), std::string::npos) << "vector paths, not an embedded bitmap";
}

}  // namespace
}  // namespace tastrel::skingen
