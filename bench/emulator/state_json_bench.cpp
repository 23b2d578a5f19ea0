// The cost of one state document of `tastrel --emulator --emulator-state`: both emulated models plugged,
// with per-key colours, a streamed frame and a key map, so every array is full.

#include "emulator/emulator_state_json.h"
#include "tests/emulator/raw_reports.h"

#include <benchmark/benchmark.h>

namespace tastrel {
namespace {

using testing::Bytes;
using testing::OpenInterface;
using testing::Output;

void BM_EmulatorStateJson(benchmark::State& state) {
    auto emulator = KeyboardEmulator::CreateWithDefaultUnit();
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    emulator->Plug(k0, 0);
    auto command = OpenInterface(*emulator, testing::kK0Cable, 1);
    auto lighting = OpenInterface(*emulator, testing::kK0Cable, 3);
    command->Write(Output({0, 0xF0, 0xF4, 0x01}));
    for (int chunk = 0; chunk < 8; ++chunk) {
        const auto offset_low = std::uint8_t(60 * chunk);
        const auto offset_high = std::uint8_t(60 * chunk >> 8);
        for (std::uint8_t command_byte : {0x8B, 0x8D, 0xF1}) {
            Bytes report = Output({0, command_byte, 60, offset_low, offset_high});
            for (std::size_t i = 5; i < report.size(); ++i) report[i] = std::uint8_t(i + chunk);
            (command_byte == 0xF1 ? lighting : command)->Write(report);
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = EmulatorStateJson(*emulator);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["document_bytes"] = double(bytes);
}
BENCHMARK(BM_EmulatorStateJson);

}  // namespace
}  // namespace tastrel
