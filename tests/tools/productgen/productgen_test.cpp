/*
 * Tests the product generator: reading USB identities from a config's device.info block, rendering
 * udev rules, modalias lines and a C++ models header from them, and filling line placeholders in
 * templates.
 */
#include <gtest/gtest.h>

#include "tests/app/xml/encoding_samples.h"
#include "tools/productgen/product_texts.h"
#include "tools/productgen/template_fill.h"
#include "tools/productgen/usb_identities.h"

namespace tastrel::productgen {
namespace {

using testing::ScratchFolder;

// Wraps the given markup in a minimal config.xml in a scratch folder and loads it, so each test
// states only its keyboards.
ProductDescription Describe(const std::string& device_info) {
    ScratchFolder folder;
    folder.Write("config.xml", "<config><device.info>" + device_info + "</device.info></config>");
    return LoadProductDescription(folder.Path());
}

TEST(UsbIdentities, EveryConnectionModeOnceInFileOrder) {
    const ProductDescription product = Describe(R"(
        <keyboard name="A" device_type="201" device_info="a">
          <mode value="0" vid="0x1209" pid="0x000C"/>
          <mode value="1" vid="1209" pid="0002"/>
          <mode value="2" vid="0x1209" pid="0x0003"/>
        </keyboard>
        <keyboard name="B" device_type="202" device_info="b">
          <mode value="0" vid="0x1209" pid="0x0004"/>
          <mode value="1" vid="0x1209" pid="0x0002"/>
        </keyboard>)");
    // Mode 1's ids without 0x still read as hexadecimal. B's repeated 0x0002 is dropped, and the
    // first occurrence keeps its place. Only the identity from mode value 2 carries the flag.
    const IdentityList list = CollectIdentities(product);
    EXPECT_TRUE(list.errors.empty());
    EXPECT_EQ(list.identities, (std::vector<UsbIdentity>{{0x1209, 0x000C, false},
                                                         {0x1209, 0x0002, false},
                                                         {0x1209, 0x0003, true},
                                                         {0x1209, 0x0004, false}}))
        << "a receiver shared by two models is listed once";
}

TEST(UsbIdentities, IdsThatCouldOpenSomeoneElsesDeviceAreRefused) {
    const struct {
        const char* modes;
        std::size_t errors;
    } cases[] = {
        {R"(<mode value="0" vid="0x1209"/>)", 1},                   // no pid: 0
        {R"(<mode value="0" vid="zz" pid="0x0001"/>)", 1},          // not hexadecimal: 0
        {R"(<mode value="0" vid="0x11209" pid="0x0001"/>)", 1},     // beyond 16 bits
        {R"(<mode value="0" vid="-0x1209" pid="0x0001"/>)", 1},     // negative
        {R"(<mode value="0" vid="0x1209" pid="0x0001"/><mode value="1" vid="0" pid="0"/>)", 1},
        {"", 1},                                                     // no connection at all
    };
    // Each case wraps its modes in one keyboard, and each expects exactly one error, including the
    // case whose second mode has ids of 0.
    for (const auto& c : cases) {
        const IdentityList list =
            CollectIdentities(Describe(std::string(R"(<keyboard name="A" device_type="201" device_info="a">)") +
                                       c.modes + "</keyboard>"));
        EXPECT_EQ(list.errors.size(), c.errors) << c.modes;
    }
    EXPECT_EQ(CollectIdentities(ProductDescription{}).errors.size(), 1u) << "no config.xml";
}

TEST(ProductTexts, UdevRulesMatchExactlyTheIdsOnTheirBus) {
    const std::vector<UsbIdentity> ids = {{0x1209, 0x000c, false}, {0xABCD, 0x0003, true}};
    // Unflagged ids match the USB vendor and product attributes in lowercase hex. Flagged ids
    // instead match the kernel device name on bus 0005, in uppercase hex.
    EXPECT_EQ(UdevRuleLines(ids, NodeKind::Hidraw),
              (std::vector<std::string>{
                  R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="1209", ATTRS{idProduct}=="000c", TAG+="uaccess")",
                  R"(SUBSYSTEM=="hidraw", KERNELS=="0005:ABCD:0003.*", TAG+="uaccess")"}));
    EXPECT_EQ(UdevRuleLines(ids, NodeKind::InputEvents),
              (std::vector<std::string>{
                  R"(SUBSYSTEM=="input", KERNEL=="event*", ATTRS{idVendor}=="1209", ATTRS{idProduct}=="000c", TAG+="uaccess")",
                  R"(SUBSYSTEM=="input", KERNEL=="event*", KERNELS=="0005:ABCD:0003.*", TAG+="uaccess")"}));
    // usb modaliases use four uppercase digits per id and any device revision. hid modaliases pad
    // each id to eight digits and leave the group as a wildcard.
    EXPECT_EQ(ModaliasLines(ids), (std::vector<std::string>{"<modalias>usb:v1209p000Cd*</modalias>",
                                                            "<modalias>hid:b0005g*v0000ABCDp00000003</modalias>"}));
}

TEST(ProductTexts, HeaderListsEachModelWithItsOwnConnections) {
    const std::string header = ModelsHeader(Describe(R"(
        <keyboard name="K &quot;1&quot;\" device_type="201" device_info="k1">
          <mode value="0" vid="0x1209" pid="0x0001"/><mode value="2" vid="0x1209" pid="0x0003"/>
        </keyboard>
        <keyboard name="Empty" device_type="150" device_info="e"/>
        <keyboard name="K0" device_type="101" device_info="k0"><mode value="0" vid="0x1209" pid="0x0004"/></keyboard>)"));
    // Rows are {name, device type, first connection index, connection count}, in file order. The
    // name's XML entities are decoded, then its quotes and backslash are escaped for C++. A model
    // without modes gets count 0 at the current index.
    EXPECT_NE(header.find("inline constexpr Model kModels[] = {\n"
                          "    {\"K \\\"1\\\"\\\\\", 201, 0, 2},\n"
                          "    {\"Empty\", 150, 2, 0},\n"
                          "    {\"K0\", 101, 2, 1},\n"
                          "};"),
              std::string::npos)
        << header;
    // Connections are {device type, mode, vid, pid}, grouped by model in the order the model rows
    // index them.
    EXPECT_NE(header.find("inline constexpr Connection kConnections[] = {\n"
                          "    {201, 0, 0x1209, 0x0001},\n"
                          "    {201, 2, 0x1209, 0x0003},\n"
                          "    {101, 0, 0x1209, 0x0004},\n"
                          "};"),
              std::string::npos)
        << header;
}

TEST(TemplateFill, PlaceholderLinesBecomeTheirLinesWithTheSameIndent) {
    const PlaceholderLines lines = {{"RULES", {"a", "b"}}, {"NONE", {}}};
    // Only a line holding nothing but a placeholder is replaced, and each new line takes that
    // line's indent. An empty list removes the line together with its CRLF ending. A placeholder
    // inside other text is left alone.
    const FilledText filled = FillTemplate("# head @RULES@ stays\n  @RULES@\n\t@NONE@\r\ntail", lines);
    EXPECT_TRUE(filled.errors.empty());
    EXPECT_EQ(filled.text, "# head @RULES@ stays\n  a\n  b\ntail");

    // A name missing from the map is reported as an error that names it.
    const FilledText unknown = FillTemplate("x\n@RULEZ@\n", lines);
    EXPECT_EQ(unknown.errors, (std::vector<std::string>{"unknown placeholder @RULEZ@"}));
}

}  // namespace
}  // namespace tastrel::productgen
