#pragma once
// Collects the texts of a drawing that do not fit their places: wider than the part of their box that
// shows, taller than their box, or cut short with an ellipsis. Listened to while a page is drawn in each
// language, it finds a caption that a translation made too long before a person does.

#include <string>
#include <vector>

#include "quorviui/render/text_observer.h"

namespace tastrel::testing {

class TextFitCheck final : public quorvi::TextObserver {
public:
    void OnText(const quorvi::DrawnText& drawn) override {
        // Rows scrolled out of a list, or a control hidden behind its neighbour's clip, show nothing.
        if (drawn.room.IsRectEmpty()) return;
        std::string fault;
        if (drawn.shortened) {
            fault = "cut short";
        } else if (drawn.size.cx > drawn.room.Width() + kSlack) {
            fault = "wider than its place";
        } else if (drawn.size.cy > drawn.box.Height() + kSlack) {
            // Against the box, not the clip: a list's last row may show only in part.
            fault = "taller than its place";
        }
        if (fault.empty()) return;
        misfits_.push_back("\"" + drawn.text + "\" " + fault + ": " + std::to_string(drawn.size.cx) + "x" +
                           std::to_string(drawn.size.cy) + " in " + std::to_string(drawn.room.Width()) + "x" +
                           std::to_string(drawn.box.Height()) + " at " + std::to_string(drawn.box.left) + "," +
                           std::to_string(drawn.box.top));
    }

    const std::vector<std::string>& Misfits() const { return misfits_; }

private:
    // Sizes are rounded up to whole pixels; a pixel over is antialiasing, not a cut.
    static constexpr int kSlack = 1;
    std::vector<std::string> misfits_;
};

}  // namespace tastrel::testing
