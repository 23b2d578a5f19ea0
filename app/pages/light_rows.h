#pragma once
// The stored light settings as the lighting page keeps them: one row per light mode of the model under the
// shared lighting profile, made from the layout's templates; how the direction buttons and the six area
// groups are written into a row; and which rows a keyboard is offered on its connection.

#include <vector>

#include "app/core/keyboard_layout.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

// Direction values of the up/down pair. Showing a mode checks "up" for 2, so "down" takes the next value,
// which neither report family gives another meaning in these modes.
inline constexpr int kDirectionUp = 2;
inline constexpr int kDirectionDown = 3;

inline constexpr int kAreaCount = 6;

// Adds a row for every light mode of the layout that has none yet: the layout's default brightness and
// speed, colourful, red, inactive. When no row is active afterwards, the layout's default mode (or else the
// first row) becomes the active one. Returns the number of rows added.
int SeedLightRows(KeyboardDB& database, const LayoutState& layout);

// The rows of the shared lighting profile in the order of the layout's light modes; rows of modes the
// layout does not list come last, in the order they were stored.
std::vector<LightRecord> LightRowsInLayoutOrder(KeyboardDB& database, const LayoutState& layout);

// Whether the mode list offers the row. Over the air (connection modes 1 and 2) the plain music mode is
// left out: the keyboard takes no streamed colours there. Screen sync works only on keyboards that take
// the per-key stream, device types below 200.
bool OffersLightMode(const LightRecord& row, int device_type, int connection_mode);

// The value the left/right buttons store: 0 or 1 on keyboards outside the feature family, 1 or 2 on
// device types 200 to 299.
int DirectionOfButtons(int device_type, bool left_checked);
// Whether a stored direction shows as the left button checked, by the same rule.
bool ShowsLeftDirection(int device_type, int direction);

// The colour chosen in area 1..6, as the index of its button (0 when none was chosen). Area 1 lives in the
// low nibble of `reserved`, areas 2 and 3 in direction, 4 and 5 in colorindex, area 6 in the high nibble of
// speed.
int AreaChoice(const LightRecord& light, int area);
void SetAreaChoice(LightRecord& light, int area, int index);

}  // namespace tastrel
