/*
 * Works out the single loudness value the keyboard's own music effect reacts to, and sends it as a
 * feature report together with the chosen effect and colour.
 */
#include "app/lighting/keyboard_music.h"

#include "app/device/light_reports.h"

#include <algorithm>
#include <cstdlib>

namespace tastrel {
namespace {

constexpr std::size_t kSampleFromEnd = 10;
constexpr int kMaxValue = 255;

}  // namespace

int KeyboardMusicValue(std::span<const std::int16_t> samples, float sensitivity) {
    if (samples.size() < kSampleFromEnd) return 0;
    // Shifting by 8 gives 256ths of full scale. A sample of −12800 has magnitude 12800, which
    // gives 50; with sensitivity 2 the value is 100. A negative sensitivity counts as 0.
    const int level = std::abs(static_cast<int>(samples[samples.size() - kSampleFromEnd])) >> 8;
    // Held before the conversion, so no sensitivity can overflow the integer.
    const float scaled = static_cast<float>(level) * std::max(0.0f, sensitivity);
    return static_cast<int>(std::min(scaled, static_cast<float>(kMaxValue)));
}

bool KeyboardMusic::Send(HidDeviceManager& manager, std::span<const std::int16_t> samples) const {
    const int value = KeyboardMusicValue(samples, sensitivity_);
    return manager.SendFeature(BuildMusicLevelReport(effect_, colour_index_, value), false);
}

}  // namespace tastrel
