#include "app/device/slot_table.h"

namespace tastrel {
namespace {

constexpr int kFirstMacroEntry = 1;
constexpr int kFirstRemapEntry = kFirstMacroEntry + kMacroSlotCount;

// Slot of the first entry from `first` among `count` that holds `key` (a one-byte key code).
std::optional<int> FindSlot(const SlotTable& table, int first, int count, int key) {
    for (int slot = 1; slot <= count; ++slot) {
        if (table[first + slot - 1] == key) return slot;
    }
    return std::nullopt;
}

// Key codes travel as one byte; key 0 would "find" every free slot, so it holds none.
std::optional<int> FindKey(const SlotTable& table, int first, int count, int key_code) {
    const int key = key_code & 0xFF;
    if (key == 0) return std::nullopt;
    return FindSlot(table, first, count, key);
}

int ChooseSlot(const SlotTable& table, int first, int count, int key_code) {
    if (auto held = FindKey(table, first, count, key_code)) return *held;
    return FindSlot(table, first, count, 0).value_or(1);
}

}  // namespace

int MacroSlotKey(const SlotTable& table, int slot) {
    return slot >= 1 && slot <= kMacroSlotCount ? table[kFirstMacroEntry + slot - 1] : 0;
}

int RemapSlotKey(const SlotTable& table, int slot) {
    return slot >= 1 && slot <= kRemapSlotCount ? table[kFirstRemapEntry + slot - 1] : 0;
}

std::optional<int> FindMacroSlot(const SlotTable& table, int key_code) {
    return FindKey(table, kFirstMacroEntry, kMacroSlotCount, key_code);
}

std::optional<int> FindRemapSlot(const SlotTable& table, int key_code) {
    return FindKey(table, kFirstRemapEntry, kRemapSlotCount, key_code);
}

int ChooseMacroSlot(const SlotTable& table, int key_code) {
    return ChooseSlot(table, kFirstMacroEntry, kMacroSlotCount, key_code);
}

int ChooseRemapSlot(const SlotTable& table, int key_code) {
    return ChooseSlot(table, kFirstRemapEntry, kRemapSlotCount, key_code);
}

}  // namespace tastrel
