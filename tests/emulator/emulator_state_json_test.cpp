/*
 * Checks the exact text EmulatorStateJson produces: a format number and then one object per unit
 * in unit order, carrying its model, connections, firmware version and every piece of firmware
 * state. The fixture builds a feature-family and an output-family keyboard through real reports,
 * so the expected strings also pin down how those reports end up in the state. A second test has
 * Python's json module read the document back unchanged.
 */
#include "emulator/emulator_state_json.h"

#include "tests/app/store/store_test_support.h"
#include "tests/emulator/python_json.h"
#include "tests/emulator/raw_reports.h"

#include <gtest/gtest.h>

#include <map>

namespace tastrel {
namespace {

using testing::Bytes;
using testing::Feature;
using testing::OpenInterface;
using testing::Output;

// 110 colours, black but for `painted`.
std::string ColourArray(const std::map<int, std::string>& painted = {}) {
    // Entries are kEmulatedKeyCount quoted hex strings in index order, joined by commas with no
    // spaces, matching the writer's compact output.
    std::string text = "[";
    for (int index = 0; index < kEmulatedKeyCount; ++index) {
        if (index > 0) text += ',';
        const auto colour = painted.find(index);
        text += '"' + (colour == painted.end() ? std::string("#000000") : colour->second) + '"';
    }
    return text + "]";
}

// A feature-family keyboard by cable and Bluetooth and an output-family keyboard by cable, each given
// a little of everything its firmware keeps.
class EmulatorStateJsonTest : public ::testing::Test {
protected:
    // Plugs k1 by cable (mode 0) and Bluetooth (mode 2) and k0 by cable, then sends each report
    // the expected text depends on; dropping one changes that text.
    void SetUp() override {
        emulator->Plug(k1, 0);
        emulator->Plug(k1, 2);
        emulator->Plug(k0, 0);
        // 0x0203 appears as firmware_version 515 in the expected text.
        emulator->SetFirmwareVersion(k1, 0x0203);

        auto feature = OpenInterface(*emulator, testing::kK1Cable, 1);
        feature->SendFeatureReport(Feature({7, 0xF7, 2, 5, 1, 2, 0, 1}));
        feature->Write(Output({0, 0x8B, 4, 0, 0, 0xAB, 0xCD, 0xEF, 0xFF}));
        feature->Write(Output({0, 0x8B, 4, 0xA4, 0x01, 0x11, 0x22, 0x33, 0xFF}));
        feature->SendFeatureReport(Feature({7, 0xFA, 1, 3, 0x2A, 1, 0x05, 1}));
        for (const Bytes& report : testing::SlotBlockReports(2, 0x2B)) feature->SendFeatureReport(report);
        feature->SendFeatureReport(Feature({7, 0x23, 0x45, 0x67, 0x89, 2, 3, 200}));

        auto output = OpenInterface(*emulator, testing::kK0Cable, 1);
        auto lighting = OpenInterface(*emulator, testing::kK0Cable, 3);
        // This output report is the reset signature, which is why k0 shows factory_resets 1.
        output->Write(Output({0, 0xFF, 0xFE, 0xAA, 0xFF}));
        Bytes key_map = Output({0, 0x8D, 6, 60, 0, 0x2C, 0x20, 3, 0x40, 1, 0x33});  // indices 30, 31, 32
        output->Write(key_map);
        output->Write(Output({0, 0x8E, 6, 0, 0, 4, 1, 2, 0xE3, 100, 0x80, 0xE3, 0x2C, 0x01}));
        output->Write(Output({0, 0x88, 0, 7}));
        output->Write(Output({0, 0x89, 0, 0x23, 0x10, 0x20, 0x30, 4}));
        output->Write(Output({0, 0xF0, 0xF4, 0x01}));
        Bytes last_chunk = Output({0, 0xF1, 30, 0x2C, 0x01});
        last_chunk[5 + 27] = 0xAB;  // index 109, red
        lighting->Write(last_chunk);
    }

    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
};

// The expected strings fix the order of every field, so reordering fields in EmulatorStateJson
// fails here even with the same data.
TEST_F(EmulatorStateJsonTest, CarriesEveryUnitsConnectionsAndFirmwareState) {
    // music.reports is 1 because SetUp sends k1 a single music report.
    const std::string k1_text =
        R"({"unit":1,"model":"TastrelK1","device_type":201,"family":"feature",)"
        R"("plugged":{"cable":true,"receiver":false,"bluetooth":true},"firmware_version":515,)"
        R"("light":{"mode":3,"brightness":0,"speed":2,"direction":1,"colour":"#FF0000","colourful":true,)"
        R"("colour_index":5,"user_slot":1},)"
        R"("key_colours":)" + ColourArray({{0, "#ABCDEF"}, {105, "#112233"}}) + "," +
        R"("key_map":[],"macros":[],)"
        R"("macro_slots":[{"slot":2,"key":43,"repeat":1,"events":[{"usage":4,"pressed":true,"delay_ms":10},)"
        R"({"usage":4,"pressed":false,"delay_ms":10}]}],)"
        R"("remap_slots":[{"slot":3,"key":42,"value":5}],)"
        R"("music":{"mode":2,"colour_index":3,"level":200,"reports":1},)"
        R"("stream":{"on":false,"frames":0,"colours":)" + ColourArray() + "}," +
        R"("factory_resets":0})";
    // k0's key_map shows a kind the writer has no name for printed as its hex byte, and
    // stream.frames 1 comes from the one whole frame sent in SetUp.
    const std::string k0_text =
        R"({"unit":2,"model":"TastrelK0","device_type":101,"family":"output",)"
        R"("plugged":{"cable":true,"receiver":false,"bluetooth":false},"firmware_version":258,)"
        R"("light":{"mode":7,"brightness":4,"speed":3,"direction":2,"colour":"#102030","colourful":false,)"
        R"("colour_index":0,"user_slot":0},)"
        R"("key_colours":)" + ColourArray() + "," +
        R"("key_map":[{"index":30,"kind":"remap","value":44},{"index":31,"kind":"macro","value":3},)"
        R"({"index":32,"kind":"0x33","value":1}],)"
        R"("macros":[{"index":4,"repeat":1,"events":[{"usage":227,"pressed":true,"delay_ms":100},)"
        R"({"usage":227,"pressed":false,"delay_ms":300}]}],)"
        R"("macro_slots":[],"remap_slots":[],)"
        R"("music":{"mode":0,"colour_index":0,"level":0,"reports":0},)"
        R"("stream":{"on":true,"frames":1,"colours":)" + ColourArray({{109, "#AB0000"}}) + "}," +
        R"("factory_resets":1})";

    // The document ends with a newline after its closing brace.
    EXPECT_EQ(EmulatorStateJson(*emulator), R"({"format":1,"units":[)" + k1_text + "," + k0_text + "]}\n");
}

// Python must read the document and give back the same text, newline included.
TEST_F(EmulatorStateJsonTest, PythonReadsTheDocument) {
    testing::TempFolder folder;
    const std::string path = folder.File("state.json");
    const std::string json = EmulatorStateJson(*emulator);
    testing::WriteFile(path, json);
    EXPECT_EQ(testing::PythonJsonRoundTrip({path}), json);
}

// With no units the array is empty, but the format field and trailing newline remain.
TEST(EmulatorStateJson, AnEmptyBusHasNoUnits) {
    EXPECT_EQ(EmulatorStateJson(*KeyboardEmulator::Create()), "{\"format\":1,\"units\":[]}\n");
}

}  // namespace
}  // namespace tastrel
