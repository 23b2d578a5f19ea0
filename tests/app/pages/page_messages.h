#pragma once
// Answering the program's message boxes from a page test: the answer is clicked inside the box's own
// modal loop, as soon as it shows.

#include <memory>

#include "app/window/ui_message_box.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {

// The button a test clicks in the next message box.
enum class BoxAnswer { Only, First, Second };

// The middle of a button in the 380 x 200 box: one wide button, or yes at the left and no at the right.
inline quorvi::CPoint AnswerPoint(BoxAnswer answer) {
    return answer == BoxAnswer::Only    ? quorvi::CPoint{190, 175}
           : answer == BoxAnswer::First ? quorvi::CPoint{120, 175}
                                        : quorvi::CPoint{260, 175};
}

// Clicks `answer` in the next message box that shows. The flag it returns turns true once it did.
inline std::shared_ptr<bool> AnswerNextMessage(BoxAnswer answer) {
    auto answered = std::make_shared<bool>(false);
    WhenWindowShows(CUIMessageBox::kTitle, [answered, answer](quorvi::HWND box) {
        *answered = true;
        ClickIn(box, AnswerPoint(answer));
    });
    return answered;
}

// Clicks `first` in the next message box and `then` in the box that follows it, which may show while
// the first answer is still being handled (a worker's reply can come within the same click). The flag
// it returns turns true once the second box was answered.
inline std::shared_ptr<bool> AnswerNextTwoMessages(BoxAnswer first, BoxAnswer then) {
    auto answered = std::make_shared<bool>(false);
    WhenWindowShows(CUIMessageBox::kTitle, [answered, first, then](quorvi::HWND box) {
        ClickIn(box, AnswerPoint(first));
        // Window handles are never reused, so the next box is any other one with the title.
        quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
        auto id = std::make_shared<quorvi::UINT>(0);
        *id = ws.AddTickTimer(1, [id, box, answered, then](quorvi::UINT) {
            quorvi::WindowSystem& system = quorvi::WindowSystem::Instance();
            for (quorvi::HWND hwnd : system.GetWindows()) {
                if (hwnd == box || system.GetWindowText(hwnd) != CUIMessageBox::kTitle) continue;
                system.RemoveTickTimer(*id);
                *answered = true;
                ClickIn(hwnd, AnswerPoint(then));
                return;
            }
        });
    });
    return answered;
}

}  // namespace tastrel::testing
