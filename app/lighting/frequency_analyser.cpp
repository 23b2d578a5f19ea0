#include "app/lighting/frequency_analyser.h"

#include "app/lighting/level_smoothing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tastrel {
namespace {

constexpr std::size_t kHalfWindow = kSampleWindowSize / 2;
constexpr int kShownBins = kPictureColumns / 4;
constexpr int kColumnsPerBin = 4;
constexpr std::size_t kFloatsPerGroup = 4;
constexpr float kWeightOffset = 0.04f;
constexpr float kWeightSlope = 0.5f;

float ReadFloat(std::span<const std::uint8_t> packet, std::size_t index) {
    float value = 0.0f;
    // Packet memory carries no alignment promise, so the float is copied out rather than cast.
    if ((index + 1) * sizeof(float) <= packet.size()) std::memcpy(&value, packet.data() + index * sizeof(float), sizeof value);
    return value;
}

}  // namespace

FrequencyAnalyser::FrequencyAnalyser() {
    for (std::size_t i = 0; i < kHalfWindow; ++i) {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / kHalfWindow;
        window_tables_[0][i] = static_cast<float>(0.5 * (1.0 - std::cos(x)));
        window_tables_[1][i] = static_cast<float>(0.54 - 0.46 * std::cos(x));
        window_tables_[2][i] = static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
        weights_[i] = kWeightOffset + kWeightSlope * static_cast<float>(i) / static_cast<float>(kHalfWindow);
    }
}

void FrequencyAnalyser::ClearLevels() {
    bin_levels_.fill(0.0f);
    displayed_.fill(0.0f);
}

void FrequencyAnalyser::ClearWindow() {
    window_.fill(0.0f);
}

void FrequencyAnalyser::Decay() {
    for (float& level : bin_levels_) level = level * static_cast<float>(settings_.decay_percent) / 100.0f;
}

void FrequencyAnalyser::FeedPacket(std::span<const std::uint8_t> packet, std::size_t frames) {
    const std::size_t groups = (frames + kFloatsPerGroup - 1) / kFloatsPerGroup;
    if (groups == 0) return;
    // Each group shifts the window by two; groups older than the last 256 would be shifted out again
    // within this packet, so only the newest 256 are computed.
    const std::size_t fresh = std::min(groups, kHalfWindow);
    const std::size_t kept = kSampleWindowSize - 2 * fresh;
    std::memmove(window_.data(), window_.data() + 2 * fresh, kept * sizeof(float));

    const float scale = 0.25f * 2.0f * static_cast<float>(settings_.gain);
    float* out = window_.data() + kept;
    for (std::size_t group = groups - fresh; group < groups; ++group) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < kFloatsPerGroup; ++k) sum += ReadFloat(packet, kFloatsPerGroup * group + k);
        const float value = sum * scale;
        *out++ = value;
        *out++ = value;
    }
}

void FrequencyAnalyser::Analyse() {
    ApplyWindow();
    fft_.Transform(windowed_, bins_);
    // The DC term says nothing about the music; bin 1 stands in for it.
    bins_[0] = bins_[2];
    WeightBins();
    UpdateLevels();

    const int width = settings_.smoothing_width;
    if (settings_.smoothing == Smoothing::BlockAverage) SmoothBlocks(bin_levels_, width);
    else if (settings_.smoothing == Smoothing::MovingAverage) SmoothMovingAverage(bin_levels_, width);

    for (std::size_t j = 0; j < displayed_.size(); ++j) {
        displayed_[j] += (bin_levels_[j] - displayed_[j]) * settings_.output_smoothing;
    }
}

void FrequencyAnalyser::ApplyWindow() {
    windowed_ = window_;
    const int type = static_cast<int>(settings_.window);
    if (type < 1 || type > 3) return;
    // Only the older half of the window is tapered; the newest values go in unweighted.
    const auto& table = window_tables_[type - 1];
    for (std::size_t i = 0; i < kHalfWindow; ++i) windowed_[i] *= table[i];
}

void FrequencyAnalyser::WeightBins() {
    // Low notes carry far more energy than high ones; the rising weight evens the bars out.
    for (std::size_t j = 0; j < kHalfWindow; ++j) bins_[j] *= weights_[j];
}

void FrequencyAnalyser::UpdateLevels() {
    for (int bin = 0; bin < kShownBins; ++bin) {
        const float re = bins_[2 * bin];
        const float im = bins_[2 * bin + 1];
        const float magnitude = std::sqrt(re * re + im * im);
        const float value = std::min(1.0f, 0.5f * std::log10(1.1f * magnitude) + 0.9f * magnitude);
        float& level = bin_levels_[kColumnsPerBin * bin];
        if (value > level) level = value;
        if (level < 0.0f) level = 0.0f;
        std::fill_n(&level + 1, kColumnsPerBin - 1, level);
    }
}

}  // namespace tastrel
