#pragma once
// The short-time frequency levels behind the music picture. Each frame: the previous levels decay, the captured
// sound is pushed into a sliding window, the window is transformed, and the lowest 64 bins become
// levels over four columns each, smoothed across neighbouring columns. Levels rise at once and fall by
// the decay, so bars jump with a beat and sink afterwards.
//
// Everything lives in fixed arrays; no call allocates. Not thread-safe: the visualizer thread owns it.

#include "app/lighting/colour_table.h"
#include "app/lighting/real_fft.h"

#include <array>
#include <cstdint>
#include <span>

namespace tastrel {

enum class WindowType { None = 0, Hann = 1, Hamming = 2, Blackman = 3 };
enum class Smoothing { BlockAverage = 0, MovingAverage = 1, None = 2 };

struct AnalysisSettings {
    int gain = 270;
    int decay_percent = 80;  // share of the previous level kept per frame
    Smoothing smoothing = Smoothing::MovingAverage;
    int smoothing_width = 8;  // columns on each side (moving average) or per block
    WindowType window = WindowType::Hann;
    float output_smoothing = 1.0f;  // how far the displayed level moves towards the analysed one
};

inline constexpr std::size_t kSampleWindowSize = kTransformSize;

class FrequencyAnalyser {
public:
    using Levels = std::array<float, kPictureColumns>;

    FrequencyAnalyser();

    AnalysisSettings& Settings() { return settings_; }

    // Clears the levels; the sample window keeps its contents.
    void ClearLevels();
    // Forgets the captured sound, for when no capture runs.
    void ClearWindow();

    // Step 1 of a frame: every level keeps decay_percent of itself.
    void Decay();
    // Step 2, once per captured packet of 32-bit float samples (interleaved channels): every four floats
    // of the packet, one value for each started group of four frames, become one value that stands
    // twice in the window, scaled by the gain. Floats past the end of the packet count as silence.
    void FeedPacket(std::span<const std::uint8_t> packet, std::size_t frames);
    // Steps 3 to 8: transform the window and update the levels and the displayed levels.
    void Analyse();

    const Levels& BinLevels() const { return bin_levels_; }
    const Levels& Displayed() const { return displayed_; }
    std::span<const float, kSampleWindowSize> Window() const { return window_; }

private:
    void ApplyWindow();
    void WeightBins();
    void UpdateLevels();

    AnalysisSettings settings_;
    RealFft fft_;
    std::array<float, kSampleWindowSize> window_{};
    std::array<float, kSampleWindowSize> windowed_{};
    std::array<float, kSampleWindowSize> bins_{};
    std::array<std::array<float, kSampleWindowSize / 2>, 3> window_tables_{};
    std::array<float, kSampleWindowSize / 2> weights_{};
    Levels bin_levels_{};
    Levels displayed_{};
};

}  // namespace tastrel
