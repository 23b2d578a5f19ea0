#pragma once
// The colour reports (notification 27) a test dialog received from one control.

#include <vector>

#include "quorviui/core/notifications.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi::testing {

inline std::vector<Notification> ColourNotes(const RecordingDialog& dialog, UINT id) {
    std::vector<Notification> notes;
    for (const Notification& n : dialog.Notifications())
        if (n.id == id && n.code == QN_COLORCHANGED) notes.push_back(n);
    return notes;
}

// Only the colours (lparam) of those reports.
inline std::vector<LPARAM> ReportedColours(const RecordingDialog& dialog, UINT id) {
    std::vector<LPARAM> colours;
    for (const Notification& n : ColourNotes(dialog, id)) colours.push_back(n.lparam);
    return colours;
}

}  // namespace quorvi::testing
