// One visualizer frame as the thread renders it every 15 ms: decay, the drain of one 10 ms packet of a
// tone, the transform and levels, the bar and background fills and the composition. The frame budget is
// 15 ms; the target is a median under 0.2 ms. Allocations per frame are counted and must stay 0.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "app/lighting/visualizer.h"
#include "tests/app/lighting/allocation_counter.h"

namespace tastrel {
namespace {

constexpr int kRate = 48000;
constexpr std::size_t kPacketFrames = 480;

// One packet of a 1 kHz stereo tone per frame, as a running capture delivers it.
class TonePackets final : public LoopbackSource {
public:
    TonePackets() : bytes_(2 * kPacketFrames * sizeof(float)) {
        std::vector<float> samples(2 * kPacketFrames);
        for (std::size_t i = 0; i < kPacketFrames; ++i) {
            samples[2 * i] = samples[2 * i + 1] =
                static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate));
        }
        std::memcpy(bytes_.data(), samples.data(), bytes_.size());
    }

    bool Start() override { return true; }
    void Stop() override {}
    CaptureFormat Format() const override { return MakeCaptureFormat(SampleType::Float32, kRate, 2); }
    PacketRead ReadPacket(PacketSink& sink) override {
        delivered_ = !delivered_;
        if (!delivered_) return PacketRead::Empty;
        sink.OnPacket({bytes_, kPacketFrames});
        return PacketRead::Packet;
    }
    void SetPacketInterval(int) override {}
    void SetDefaultOutputListener(std::function<void()>) override {}

private:
    std::vector<std::uint8_t> bytes_;
    bool delivered_ = false;
};

// Both the bars and the background in the given scheme: the heaviest pair a user can choose of it.
void BM_VisualizerFrame(benchmark::State& state) {
    Visualizer visualizer(std::make_unique<TonePackets>());
    const int scheme = static_cast<int>(state.range(0));
    visualizer.SetBarScheme(scheme);
    visualizer.SetBackgroundScheme(scheme);
    visualizer.SetBackgroundBrightness(60);
    visualizer.RestartCapture();
    visualizer.RenderFrame();

    const std::size_t before = testing::AllocationsOnThisThread();
    for (auto _ : state) {
        visualizer.RenderFrame();
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(testing::AllocationsOnThisThread() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VisualizerFrame)->Arg(15)->Arg(17)->Arg(19)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tastrel
