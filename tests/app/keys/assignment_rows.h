#pragma once
// Key assignment rows as the engine tests store them.

#include "app/store/store_records.h"

namespace tastrel::testing {

inline KeyAssignmentRecord AssignmentRow(int profile, int key_code, int type, int value, int modifiers = 0) {
    KeyAssignmentRecord row;
    row.profile = profile;
    row.key_code = key_code;
    row.macro_type = type;
    row.macro_value = value;
    row.macro_value2 = modifiers;
    return row;
}

}  // namespace tastrel::testing
