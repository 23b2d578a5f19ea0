#pragma once
// How many assignments a profile layer may hold: the keyboard has room for 64 disabled keys, remaps,
// macros and functions (and the reserved type 12) together. Disables, macros and functions beyond
// that are refused; the other types do not take a slot.

#include <algorithm>
#include <vector>

#include "app/keys/assignment_types.h"
#include "app/store/store_records.h"

namespace tastrel {

inline constexpr int kAssignmentLimit = 64;
inline constexpr int kAssignmentReserved = 12;

// Whether an assignment of this type takes one of the layer's slots.
constexpr bool TakesAssignmentSlot(int type) {
    return type == kAssignmentDisabled || type == kAssignmentKey || type == kAssignmentMacro ||
           type == kAssignmentBuiltinFunction || type == kAssignmentReserved;
}

// Whether a new assignment of this type is refused once the layer is full.
constexpr bool IsRefusedWhenFull(int type) {
    return type == kAssignmentDisabled || type == kAssignmentMacro || type == kAssignmentBuiltinFunction;
}

// Whether the layer has no slot left for a new assignment of `type` on the key `key_code`. The key's
// own assignment is replaced by the new one, so it does not count.
inline bool AssignmentLimitReached(const std::vector<KeyAssignmentRecord>& layer_rows, int key_code, int type) {
    if (!IsRefusedWhenFull(type)) return false;
    const auto taken = std::count_if(layer_rows.begin(), layer_rows.end(), [key_code](const KeyAssignmentRecord& row) {
        return row.key_code != key_code && TakesAssignmentSlot(row.macro_type);
    });
    return taken >= kAssignmentLimit;
}

}  // namespace tastrel
