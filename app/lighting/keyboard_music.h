#pragma once
// The music effect that keyboards of the feature family run themselves: every send interval the
// program tells the keyboard how loud the sound is, together with the effect and colour the user chose.
// The settings are written by the UI thread and read on the capture thread.

#include "app/device/hid_device_manager.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace tastrel {

// The loudness of a packet as the keyboard takes it, 0..255: the magnitude of the tenth sample from the
// end in 256ths of full scale, times the sensitivity. Packets of fewer than ten samples give 0.
int KeyboardMusicValue(std::span<const std::int16_t> samples, float sensitivity);

class KeyboardMusic {
public:
    static constexpr int kDefaultEffect = 1;
    static constexpr float kDefaultSensitivity = 1.0f;

    void SetEffect(int effect) { effect_ = effect; }
    void SetSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
    void SetColourIndex(int index) { colour_index_ = index; }

    // The packet's value with the chosen sensitivity.
    int Value(std::span<const std::int16_t> samples) const { return KeyboardMusicValue(samples, sensitivity_); }
    // Sends the packet's value to the keyboard at once (no pacing: the report is small and the interval
    // already spaces them). False when the report did not go out.
    bool Send(HidDeviceManager& manager, std::span<const std::int16_t> samples) const;

private:
    std::atomic<int> effect_{kDefaultEffect};
    std::atomic<float> sensitivity_{kDefaultSensitivity};
    std::atomic<int> colour_index_{0};
};

}  // namespace tastrel
