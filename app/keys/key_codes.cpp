#include "app/keys/key_codes.h"

#include <array>
#include <utility>

namespace tastrel {
namespace {

// A run of consecutive virtual keys that map onto consecutive usages.
struct KeyRun {
    int first_key;
    int last_key;
    int first_usage;
};

constexpr KeyRun kKeyRuns[] = {
    {65, 90, 0x04},    // A..Z
    {49, 57, 0x1E},    // 1..9
    {48, 48, 39},      // 0
    {112, 123, 58},    // F1..F12
    {124, 135, 104},   // F13..F24
    {97, 105, 89},     // keypad 1..9
    {136, 139, 136},   // passed through unchanged
};

// Keys whose usages follow no run, as (virtual key, usage or media code).
constexpr std::pair<int, int> kSingleKeys[] = {
    {13, 40}, {27, 41}, {8, 42}, {9, 43}, {32, 44},                    // Enter Esc Backspace Tab Space
    {189, 45}, {187, 46}, {219, 47}, {221, 48}, {220, 49},             // - = [ ] backslash
    {186, 51}, {222, 52}, {192, 53}, {188, 54}, {190, 55}, {191, 56},  // ; ' ` , . /
    {20, 57},                                                          // Caps Lock
    {44, 70}, {145, 71}, {19, 72},                                     // Print Screen, Scroll Lock, Pause
    {45, 73}, {36, 74}, {33, 75}, {46, 76}, {35, 77}, {34, 78},        // Ins Home PgUp Del End PgDn
    {39, 79}, {37, 80}, {40, 81}, {38, 82},                            // Right Left Down Up
    {144, 83},                                                         // Num Lock
    {111, 84}, {106, 85}, {109, 86}, {107, 87}, {108, 88},             // keypad / * - + Enter
    {96, 98}, {110, 99},                                               // keypad 0 and decimal
    {226, 100}, {93, 101},                                             // extra key by left Shift, Application
    {162, 224}, {160, 225}, {164, 226}, {91, 227},                     // left Ctrl Shift Alt Windows
    {163, 228}, {161, 229}, {165, 230}, {92, 231},                     // right Ctrl Shift Alt Windows
    {254, 175},
    {173, 235}, {174, 233}, {175, 234},                                // mute, volume down, volume up
    {176, 239}, {177, 237}, {178, 236}, {179, 238},                    // next, previous, stop, play/pause
    {166, 243}, {167, 244}, {168, 246}, {169, 245},                    // browser back forward refresh stop
    {170, 247}, {171, 248}, {172, 241},                                // browser search favourites home
    {180, 240}, {181, 232}, {182, 249}, {183, 242},                    // mail, media select, computer, calc
};

constexpr int kNonUsHashUsage = 50;

constexpr std::array<std::uint8_t, 256> BuildUsageTable() {
    std::array<std::uint8_t, 256> table{};
    for (const KeyRun& run : kKeyRuns) {
        for (int key = run.first_key; key <= run.last_key; ++key) {
            table[key] = static_cast<std::uint8_t>(run.first_usage + (key - run.first_key));
        }
    }
    for (const auto& [key, usage] : kSingleKeys) table[key] = static_cast<std::uint8_t>(usage);
    return table;
}

constexpr std::array<std::uint8_t, 256> kUsageByVirtualKey = BuildUsageTable();

// Consumer usages of the media codes 232..249, in code order.
constexpr std::array<std::uint16_t, kLastMediaCode - kFirstMediaCode + 1> kConsumerUsages = {
    0x183, 0xEA, 0xE9, 0xE2, 0xB7, 0xB6, 0xCD, 0xB5, 0x18A,
    0x223, 0x192, 0x224, 0x225, 0x226, 0x227, 0x221, 0x22A, 0x194,
};

// Mouse codes and their button bits: left, right, middle, button 4, button 5.
constexpr std::pair<int, int> kMouseButtonBits[] = {{1, 0}, {3, 1}, {2, 2}, {8, 3}, {7, 4}};
constexpr std::pair<int, int> kMouseVirtualKeyBits[] = {
    {kVkLeftButton, 0}, {kVkRightButton, 1}, {kVkMiddleButton, 2}, {kVkBackButton, 3}, {kVkForwardButton, 4}};

template <std::size_t N>
std::optional<int> FindButtonBit(const std::pair<int, int> (&table)[N], int code) {
    for (const auto& [entry, bit] : table) {
        if (entry == code) return bit;
    }
    return std::nullopt;
}

// Keypad scan codes and the keypad virtual key each stands for (7 8 9 4 5 6 1 2 3 0 decimal).
constexpr std::pair<int, int> kKeypadScanCodes[] = {
    {71, 103}, {72, 104}, {73, 105}, {75, 100}, {76, 101}, {77, 102},
    {79, 97},  {80, 98},  {81, 99},  {82, 96},  {83, 110},
};

constexpr int kEnterScanCode = 28;
constexpr int kVkKeypadEnter = 108;

}  // namespace

int VirtualKeyToUsage(int virtual_key) {
    if (virtual_key == kVkNonUsHash) return kNonUsHashUsage;
    if (virtual_key < 0 || virtual_key >= static_cast<int>(kUsageByVirtualKey.size())) return 0;
    return kUsageByVirtualKey[virtual_key];
}

std::optional<std::uint16_t> MediaCodeToConsumerUsage(int media_code) {
    if (!IsMediaCode(media_code)) return std::nullopt;
    return kConsumerUsages[media_code - kFirstMediaCode];
}

std::optional<int> MouseCodeToButtonBit(int mouse_code) { return FindButtonBit(kMouseButtonBits, mouse_code); }

std::optional<int> MouseVirtualKeyToButtonBit(int virtual_key) {
    return FindButtonBit(kMouseVirtualKeyBits, virtual_key);
}

int LeftHandModifier(int virtual_key) {
    switch (virtual_key) {
        case kVkShift: return kVkLeftShift;
        case kVkControl: return kVkLeftControl;
        case kVkMenu: return kVkLeftMenu;
        default: return virtual_key;
    }
}

int NormalizeKeypadKey(int virtual_key, int scan_code, bool extended) {
    if (extended) return scan_code == kEnterScanCode ? kVkKeypadEnter : virtual_key;
    for (const auto& [scan, keypad_key] : kKeypadScanCodes) {
        if (scan == scan_code) return keypad_key;
    }
    return virtual_key;
}

}  // namespace tastrel
