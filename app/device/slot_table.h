#pragma once
// Reading the feature family's slot table: which key holds which of the 13 macro/function slots and the
// 10 remap slots. Slots count from 1; key code 0 marks a free slot.

#include "app/device/report_types.h"

#include <optional>

namespace tastrel {

int MacroSlotKey(const SlotTable& table, int slot);
int RemapSlotKey(const SlotTable& table, int slot);

std::optional<int> FindMacroSlot(const SlotTable& table, int key_code);
std::optional<int> FindRemapSlot(const SlotTable& table, int key_code);

// The slot a key's macro or function goes into: the one it already holds, else the first free one,
// else slot 1 (overwriting whatever is there).
int ChooseMacroSlot(const SlotTable& table, int key_code);
int ChooseRemapSlot(const SlotTable& table, int key_code);

}  // namespace tastrel
