/*
 * Checks the mapping between virtual keys and scancodes. Letters, digits, function keys, numpad,
 * editing, navigation, OEM and Windows keys must each give a nonzero scancode that maps back to
 * the same key. Left and right modifiers come back as their shared code, unknown values give 0
 * both ways, and ModifierCode combines modifier flags.
 */
#include <gtest/gtest.h>

#include "quorviui/os/keymap.h"
#include "quorviui/os/virtual_keys.h"

namespace quorvi {
namespace {

TEST(Keymap, VirtualKeysSurviveTheRoundTrip) {
    // VK_F1 + 11 and + 12 are F12 and F13, the two keys either side of that boundary, and VK_F1 +
    // 23 is F24, the last function key.
    const UINT keys[] = {'A', 'Z', '0', '1', '9', VK_F1, VK_F4, VK_F1 + 11, VK_F1 + 12, VK_F1 + 23, VK_NUMPAD0,
                         VK_NUMPAD0 + 9, VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE, VK_BACK, VK_LEFT, VK_DOWN, VK_HOME,
                         VK_DELETE, VK_OEM_1, VK_OEM_7, VK_OEM_102, VK_MULTIPLY, VK_DIVIDE, VK_LWIN, VK_APPS};
    for (UINT vk : keys) {
        const int scancode = ScancodeFromVirtualKey(vk);
        ASSERT_NE(scancode, 0) << vk;
        EXPECT_EQ(VirtualKeyFromScancode(scancode), vk) << vk;
    }
}

TEST(Keymap, BothSidesOfAModifierGiveTheSharedCode) {
    const std::pair<UINT, UINT> sides[] = {{VK_LSHIFT, VK_SHIFT}, {VK_RSHIFT, VK_SHIFT},   {VK_LCONTROL, VK_CONTROL},
                                           {VK_RCONTROL, VK_CONTROL}, {VK_LMENU, VK_MENU}, {VK_RMENU, VK_MENU}};
    // Only the side-specific key makes the round trip; the way back yields the generic modifier,
    // so the pair is not checked for equality with itself.
    for (auto [side, shared] : sides) EXPECT_EQ(VirtualKeyFromScancode(ScancodeFromVirtualKey(side)), shared);
    EXPECT_EQ(ScancodeFromVirtualKey(0xFF), 0);
    EXPECT_EQ(VirtualKeyFromScancode(0), 0u);
    EXPECT_EQ(ModifierCode(true, true, false), 0x11u);
    EXPECT_EQ(ModifierCode(false, false, false), 0u);
}

}  // namespace
}  // namespace quorvi
