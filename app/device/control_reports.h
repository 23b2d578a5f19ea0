#pragma once
// Reports that ask the keyboard something or reset it.

#include "app/device/report_types.h"

namespace tastrel {

// [07 FB 01 00 00 00 00 00]: the keyboard answers the next four feature gets with 7 slot-table bytes each.
FeatureReport BuildSlotTableQuery();

// [07 FD 00 ...]: the next feature get answers [07 major minor ...].
FeatureReport BuildFirmwareVersionQuery();
std::uint16_t ParseFirmwareVersion(const FeatureReport& reply);

// Factory reset, feature family by cable: [07 F0 AA 00 ...].
FeatureReport BuildFeatureResetReport();
// Factory reset, feature family over the air: the request frame [BB AA 99 88 AA AA AA AA AA AA 00 ...]
// and, after the keyboard had time to wipe its settings, the closing frame [BB AA 99 88 00 ...].
FramedPayload BuildResetRequestFrame();
FramedPayload BuildResetEndFrame();
// Factory reset, output family: [00 FF FE AA FF 00 ...].
OutputReport BuildOutputResetReport();

}  // namespace tastrel
