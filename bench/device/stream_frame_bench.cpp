// The software cost of one frame of the per-key colour stream of music and screen sync: building the
// colour buffer and its reports and sending them through the device manager to the emulated keyboard,
// with the protocol's pauses taken out. The first frame of a run carries the stream switch too, seven
// reports in all; later frames are the six colour chunks. The last variant keeps the state file of
// `tastrel --emulator --emulator-state` beside the stream, as end-to-end tests run it.

#include "app/device/colour_stream.h"
#include "emulator/emulator_state_file.h"
#include "emulator/keyboard_emulator.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace tastrel {
namespace {

class NoPause : public Sleeper {
public:
    void SleepMs(int) override {}
};

struct StreamSetup {
    StreamSetup() {
        const KeyboardModel model = TastrelK0Model();
        const int unit = emulator->AddKeyboard(model);
        emulator->Plug(unit, 0);
        const ConnectionIdentity& cable = model.connections.front();
        manager.AddFilter({cable.vendor_id, cable.product_id, "", model.device_type, cable.mode, ""});
        manager.Refresh();
        for (int index = 0; index < 110; ++index) {
            colours.push_back({index, quorvi::ColorRef::FromRgb(std::uint8_t(index), std::uint8_t(2 * index), 0x80)});
        }
    }

    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    NoPause no_pause;
    HidDeviceManager manager{emulator, &no_pause};
    std::vector<KeyColour> colours;
};

void BM_StreamFrameWithSwitch(benchmark::State& state) {
    StreamSetup setup;
    for (auto _ : state) {
        ColourStream stream;  // a fresh run: the switch goes out before the frame
        benchmark::DoNotOptimize(stream.SendFrame(setup.manager, setup.no_pause, BuildStreamBuffer(setup.colours)));
    }
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_StreamFrameWithSwitch);

void BM_StreamFrame(benchmark::State& state) {
    StreamSetup setup;
    ColourStream stream;
    stream.SendFrame(setup.manager, setup.no_pause, BuildStreamBuffer(setup.colours));
    for (auto _ : state) {
        benchmark::DoNotOptimize(stream.SendFrame(setup.manager, setup.no_pause, BuildStreamBuffer(setup.colours)));
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_StreamFrame);

// Every report now also tells the state file's thread of a change; that thread writes the file up to
// 20 times a second meanwhile.
void BM_StreamFrameWithStateFile(benchmark::State& state) {
    StreamSetup setup;
    std::string pattern = (std::filesystem::temp_directory_path() / "tastrel-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        EmulatorStateFile file(setup.emulator, (folder / "state.json").string());
        ColourStream stream;
        stream.SendFrame(setup.manager, setup.no_pause, BuildStreamBuffer(setup.colours));
        for (auto _ : state) {
            benchmark::DoNotOptimize(stream.SendFrame(setup.manager, setup.no_pause, BuildStreamBuffer(setup.colours)));
        }
        state.counters["file_writes"] = double(file.WriteCount());
    }
    state.SetItemsProcessed(state.iterations() * 6);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_StreamFrameWithStateFile);

}  // namespace
}  // namespace tastrel
