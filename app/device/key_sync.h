#pragma once
// The key-sync sequences: everything the keyboard must know about the key assignments, macros and
// built-in functions of the active profile and layer. The caller reads the rows and macros from the store
// and hands them in; pauses go through `sleeper` (the manager's own pacing through the manager's).
// Each returns true when every report went out; failures are not retried beyond the transport's rules.

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "app/device/macro_reports.h"

#include <span>

namespace tastrel {

// Output family (types up to 200): every macro row (in row order) and then every function row goes to
// the keyboard under the next index, then the key map. A macro chunk that fails ends the macro and
// function transfers; the key map is sent all the same, with the keys that got no index left at their
// default.
struct OutputKeySyncResult {
    KeyIndexMap macro_indices;  // key code -> index, rebuilt by every sync
    bool all_sent = false;
};
OutputKeySyncResult SyncKeysOutputFamily(HidDeviceManager& manager, Sleeper& sleeper,
                                         std::span<const KeyAssignmentRecord> rows, const MacroContents& macros,
                                         const KeyIndexMap& hardware_indices);

// Feature family (201..299), one key whose assignment just changed. `row` carries the key code; a key
// without an assignment row comes as a row of type 0. A key that changes kind (remap to macro or back)
// also gives up the slot of its old kind.
bool SyncKeyFeatureFamily(HidDeviceManager& manager, Sleeper& sleeper, const KeyAssignmentRecord& row,
                          const MacroContents& macros);

// Feature family, the whole layer: every occupied slot is freed, then the rows fill macro slots 1..13 and
// remap slots 1..10 in row order; rows past those are not sent.
bool SyncLayerFeatureFamily(HidDeviceManager& manager, Sleeper& sleeper, std::span<const KeyAssignmentRecord> rows,
                            const MacroContents& macros);

}  // namespace tastrel
