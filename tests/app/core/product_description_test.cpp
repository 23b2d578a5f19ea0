/*
 * Checks how the product description is read from config.xml in a program folder. The shipped file
 * must give two keyboard models, four connection modes whose ids agree with the generated
 * connection table, and filled-in software links. Missing, empty, malformed or wrongly rooted
 * files must give empty lists and no device name. Small hand-written files in a scratch folder
 * show that models load without a software block, that numbers which do not parse become 0, that
 * each software link is optional, and that device names unfit to name a file are refused.
 */
#include "app/core/product_description.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "generated/product_models.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScratchFolder;

TEST(ShippedProductDescription, NamesTheProductAndBothModels) {
    // TASTREL_PROGRAM_DIR is also the folder the program binary is started from in the process
    // tests, so this reads the config.xml the program itself reads.
    ProductDescription product = LoadProductDescription(TASTREL_PROGRAM_DIR);
    ASSERT_TRUE(product.loaded);
    EXPECT_EQ(ReadDeviceName(TASTREL_PROGRAM_DIR), "Tastrel");

    // Models come back in file order, so indices 0 and 1 follow config.xml.
    ASSERT_EQ(product.keyboards.size(), 2u);
    EXPECT_EQ(product.keyboards[0].name, "TastrelK1");
    EXPECT_EQ(product.keyboards[0].device_type, 201);
    EXPECT_EQ(product.keyboards[0].layout_name, "tastrel_k1");
    EXPECT_EQ(product.keyboards[1].name, "TastrelK0");
    EXPECT_EQ(product.keyboards[1].device_type, 101);

    // The ids are config.xml's to choose; each connection names its own in its interface text, and the
    // generated header the emulator and the tests use says the same.
    const struct {
        int type, mode;
        const char* desc;
    } expected[] = {{201, 0, "Wired"}, {201, 1, "2.4G"}, {201, 2, "Bluetooth"}, {101, 0, "Wired"}};
    // Connection modes are flattened across all models in file order: the three modes of type 201
    // come before the single mode of type 101, and entry i lines up with product::kConnections[i].
    ASSERT_EQ(product.connection_modes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ConnectionModeEntry& mode = product.connection_modes[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(mode.device_type, expected[i].type);
        EXPECT_EQ(mode.mode_value, expected[i].mode);
        EXPECT_EQ(mode.description, expected[i].desc);
        const product::Connection generated = product::kConnections[i];
        EXPECT_EQ(mode.vendor_id, generated.vendor_id);
        EXPECT_EQ(mode.product_id, generated.product_id);
        char interface_text[32];
        // Each id is written as four upper-case hex digits; vid 0x3151 with pid 0x2 gives
        // VID_3151&PID_0002, 17 characters, well inside the 32-byte buffer.
        std::snprintf(interface_text, sizeof interface_text, "VID_%04X&PID_%04X", mode.vendor_id, mode.product_id);
        EXPECT_EQ(mode.hid_interface, interface_text);
        EXPECT_EQ(mode.name, "") << "identities match on ids alone";
    }
    EXPECT_EQ(product.software.version, "1.0.0");
    EXPECT_FALSE(product.software.website_url.empty());
    EXPECT_FALSE(product.software.store_url.empty());
    EXPECT_EQ(product.software.upgrade_url.back(), '/') << "file names are appended to it";
    EXPECT_FALSE(product.software.copyright.empty());
}

// The label becomes the instance's name suffix through the name generator below, so it may only
// hold characters gtest accepts in test names.
struct BrokenConfig {
    const char* label;
    std::optional<std::string> contents;  // nullopt: no file at all
};

class BrokenConfigTest : public ::testing::TestWithParam<BrokenConfig> {};

TEST_P(BrokenConfigTest, GivesEmptyListsAndNoName) {
    ScratchFolder folder;
    if (GetParam().contents) folder.Write("config.xml", *GetParam().contents);
    ProductDescription product = LoadProductDescription(folder.Path());
    // Every failure shape, from no file to a bare config element, must give the same empty result,
    // never a partial one; the wrong_root case shows that a software element outside config is not
    // read.
    EXPECT_TRUE(product.keyboards.empty());
    EXPECT_TRUE(product.connection_modes.empty());
    EXPECT_FALSE(product.software.present);
    EXPECT_EQ(ReadDeviceName(folder.Path()), std::nullopt);
}

// Each case is named by its label, for example
// Files/BrokenConfigTest.GivesEmptyListsAndNoName/not_xml.
INSTANTIATE_TEST_SUITE_P(Files, BrokenConfigTest,
                         ::testing::Values(BrokenConfig{"missing", std::nullopt}, BrokenConfig{"empty", ""},
                                           BrokenConfig{"not_xml", "this is not XML"},
                                           BrokenConfig{"truncated", "<config><device.info><keyboard name=\"K\""},
                                           BrokenConfig{"wrong_root", "<settings><software name=\"X\"/></settings>"},
                                           BrokenConfig{"config_without_anything", "<config/>"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProductDescription, WithoutSoftwareTheModelsStillLoad) {
    ScratchFolder folder;
    // Model A carries one mode with a hex vid and a pid that does not parse, B has no modes, and C
    // has a device type that is not a number; all three still load.
    folder.Write("config.xml", R"(<config><device.info>
        <keyboard name="A" device_type="201" device_info="a"><mode value="1" vid="3151" pid="zz"/></keyboard>
        <keyboard name="B" device_type="201" device_info="b"/>
        <keyboard name="C" device_type="x" device_info="c"/>
      </device.info></config>)");
    ProductDescription product = LoadProductDescription(folder.Path());
    ASSERT_EQ(product.keyboards.size(), 3u);
    EXPECT_EQ(product.keyboards[2].device_type, 0) << "numbers that do not parse count as 0";
    // Only A's mode is listed, since B and C have no mode elements.
    ASSERT_EQ(product.connection_modes.size(), 1u);
    EXPECT_EQ(product.connection_modes[0].vendor_id, 0x3151) << "vid and pid are hexadecimal";
    // The pid zz does not parse as hex and becomes 0; the mode is kept, not dropped.
    EXPECT_EQ(product.connection_modes[0].product_id, 0);
    // A mode takes its layout name from its model's device_info attribute, here a.
    EXPECT_EQ(product.connection_modes[0].layout_name, "a");
    EXPECT_FALSE(product.software.present);
    // With no software element there is no device name, even though models loaded.
    EXPECT_EQ(ReadDeviceName(folder.Path()), std::nullopt);

    // Of two models with the same device type the first in the file counts.
    ASSERT_NE(FindKeyboardForType(product.keyboards, 201), nullptr);
    // A and B both have type 201, and the lookup returns A, the earlier one.
    EXPECT_EQ(FindKeyboardForType(product.keyboards, 201)->name, "A");
    // An unknown type gives nullptr rather than some default model.
    EXPECT_EQ(FindKeyboardForType(product.keyboards, 999), nullptr);
}

TEST(ProductDescription, SoftwareLinksAreEachOptional) {
    ScratchFolder folder;
    folder.Write("config.xml", R"(<config><software name="Varnok" version="2.1"><store url="s"/><copyright info="c"/></software></config>)");
    ProductDescription product = LoadProductDescription(folder.Path());
    EXPECT_TRUE(product.software.present);
    EXPECT_EQ(product.software.version, "2.1");
    // Absent links read as empty strings, while present stays true because the software element
    // itself exists.
    EXPECT_EQ(product.software.website_url, "");
    EXPECT_EQ(product.software.store_url, "s");
    EXPECT_EQ(product.software.upgrade_url, "");
    EXPECT_EQ(product.software.copyright, "c");
    // The device name is the software element's name attribute.
    EXPECT_EQ(ReadDeviceName(folder.Path()), "Varnok");
}

TEST(ProductDescription, DeviceNamesThatCannotNameAFileAreRefused) {
    ScratchFolder folder;
    // Empty, the parent-folder name and anything holding a slash would not name one file inside a
    // folder, so each must give no name.
    for (const char* name : {"", "..", "a/b", "../../etc"}) {
        SCOPED_TRACE(name);
        // The same config.xml is overwritten on each pass, so each name is checked on its own.
        folder.Write("config.xml", std::string("<config><software name=\"") + name + "\"/></config>");
        EXPECT_EQ(ReadDeviceName(folder.Path()), std::nullopt);
    }
}

}  // namespace
}  // namespace tastrel
