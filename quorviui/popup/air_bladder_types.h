#pragma once
// Where a balloon tip points and when it goes away.

#include "quorviui/os/messages.h"

namespace quorvi {

// The side of the balloon its arrow is on, relative to the point it marks.
enum AIRBLADDER_TYPE : UINT {
    AIRBLADDER_TYPE_TOP_LEFT = 0,   // below the point, arrow near the balloon's left end
    AIRBLADDER_TYPE_TOP = 1,        // below the point, arrow centred
    AIRBLADDER_TYPE_TOP_RIGHT = 2,  // below the point, arrow near the balloon's right end
    AIRBLADDER_TYPE_LEFT = 3,       // right of the point, arrow on the balloon's left edge
    AIRBLADDER_TYPE_STAY = 4,       // as TOP, but it stays until it is hidden
    AIRBLADDER_TYPE_RIGHT = 5,      // left of the point, arrow on the balloon's right edge
};

// When a balloon is shown and what may hide it.
enum AIRBLADDER_MODE : UINT {
    AIRBLADDER_MODE_NONE = 0,      // buttons: no balloon, their text is a plain tooltip
    AIRBLADDER_MODE_HOVER = 1,     // buttons: shown while the pointer is over the button
    AIRBLADDER_MODE_DISABLED = 2,  // buttons: shown while the pointer is over the disabled button
    AIRBLADDER_MODE_DIALOG = 3,    // a dialog's message: hidden after five seconds or on deactivation
    AIRBLADDER_MODE_PRESS = 4,     // buttons: shown when the button is pressed
    AIRBLADDER_MODE_STAY = 5,      // kept when the window loses activation
};

}  // namespace quorvi
