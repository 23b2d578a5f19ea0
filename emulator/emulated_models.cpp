#include "emulator/emulated_models.h"

namespace tastrel {
namespace {

constexpr std::uint16_t kVendorId = 0x3151;

}  // namespace

KeyboardModel TastrelK1Model() {
    return KeyboardModel{"TastrelK1", 201, {{0, kVendorId, 0x4015}, {1, kVendorId, 0x4011}, {2, kVendorId, 0x4017}}};
}

KeyboardModel TastrelK0Model() {
    return KeyboardModel{"TastrelK0", 101, {{0, kVendorId, 0x4001}}};
}

}  // namespace tastrel
