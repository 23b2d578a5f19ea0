#pragma once
// The fifteen built-in functions a key can carry (copy, paste, show desktop, ...). Both keyboard families
// store them as short key sequences, and software playback presses the same keys: the keys are pressed
// in order and released in reverse.

#include <array>
#include <cstdint>
#include <vector>

namespace tastrel {

inline constexpr int kFirstBuiltinFunction = 1;
inline constexpr int kLastBuiltinFunction = 15;

struct FunctionKeyEvent {
    std::uint8_t usage = 0;
    bool pressed = false;

    bool operator==(const FunctionKeyEvent&) const = default;
};

namespace builtin_detail {

constexpr std::uint8_t kLeftCtrl = 0xE0;
constexpr std::uint8_t kLeftAlt = 0xE2;
constexpr std::uint8_t kLeftGui = 0xE3;
constexpr std::uint8_t kSpace = 0x2C;

// Keys of functions 1..15 in press order; a 0 ends a shorter sequence.
constexpr std::array<std::array<std::uint8_t, 3>, kLastBuiltinFunction> kFunctionKeys = {{
    {kLeftCtrl, 0x04, 0},       // 1 select all
    {kLeftCtrl, 0x06, 0},       // 2 copy
    {kLeftCtrl, 0x1B, 0},       // 3 cut
    {kLeftCtrl, 0x19, 0},       // 4 paste
    {kLeftCtrl, 0x1D, 0},       // 5 undo
    {kLeftCtrl, 0x16, 0},       // 6 save
    {kLeftGui, 0x08, 0},        // 7 file manager
    {kLeftGui, 0x0F, 0},        // 8 lock
    {kLeftGui, 0x07, 0},        // 9 show desktop
    {kLeftAlt, 0x2B, 0},        // 10 switch window
    {kLeftGui, 0x10, 0},        // 11 minimise all
    {kLeftCtrl, 0x1A, 0},       // 12 close tab
    {kLeftAlt, kSpace, 0x1B},   // 13 maximise (window menu, X)
    {kLeftAlt, kSpace, 0x11},   // 14 minimise (window menu, N)
    {kLeftAlt, 0x3D, 0},        // 15 close window
}};

}  // namespace builtin_detail

// The press and release events of a function; empty for a value outside 1..15.
inline std::vector<FunctionKeyEvent> BuiltinFunctionEvents(int function_value) {
    std::vector<FunctionKeyEvent> events;
    if (function_value < kFirstBuiltinFunction || function_value > kLastBuiltinFunction) return events;
    const auto& keys = builtin_detail::kFunctionKeys[function_value - kFirstBuiltinFunction];
    std::size_t count = 0;
    while (count < keys.size() && keys[count] != 0) ++count;
    for (std::size_t i = 0; i < count; ++i) events.push_back({keys[i], true});
    for (std::size_t i = count; i > 0; --i) events.push_back({keys[i - 1], false});
    return events;
}

}  // namespace tastrel
