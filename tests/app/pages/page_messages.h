#pragma once
// Answering the program's message boxes from a page test: the answer is clicked inside the box's own
// modal loop, as soon as it shows.

#include <memory>

#include "app/window/ui_message_box.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {

// The button a test clicks in the next message box.
enum class BoxAnswer { Only, First, Second };

// Clicks `answer` in the next message box that shows. The flag it returns turns true once it did.
inline std::shared_ptr<bool> AnswerNextMessage(BoxAnswer answer) {
    auto answered = std::make_shared<bool>(false);
    // The buttons' middles in the 380 x 200 box: one wide button, or yes at the left and no at the right.
    const quorvi::CPoint point = answer == BoxAnswer::Only    ? quorvi::CPoint{190, 175}
                                 : answer == BoxAnswer::First ? quorvi::CPoint{120, 175}
                                                              : quorvi::CPoint{260, 175};
    WhenWindowShows(CUIMessageBox::kTitle, [answered, point](quorvi::HWND box) {
        *answered = true;
        ClickIn(box, point);
    });
    return answered;
}

}  // namespace tastrel::testing
