#pragma once
// The program's own message box: a caption, a message and one button (OK) or two (yes and no), on the
// prompt background. Callers read 1 for the first button and 2 for the second, or for a box closed any
// other way.

#include <string>

#include "app/window/text_source.h"
#include "quorviui/core/mdialog.h"

namespace tastrel {

inline constexpr int kMessageBoxOneButton = 0;
inline constexpr int kMessageBoxTwoButtons = 4;
inline constexpr int kMessageBoxFirstButton = 1;
inline constexpr int kMessageBoxSecondButton = 2;

class CUIMessageBox final : public quorvi::MDialog {
public:
    static constexpr const char* kTitle = "MessageBox";
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 200;
    enum ControlId : quorvi::UINT { kCaptionId = 31, kMessageId = 32, kFirstButtonId = 33, kSecondButtonId = 34 };

    CUIMessageBox(std::string caption, std::string message, int layout, TextSource texts);

    // Makes the box's window over `owner` (none: the box stands alone), centred on it; false when it cannot.
    bool Open(quorvi::MWindow* owner);

    quorvi::BOOL OnInitDialog() override;
    void InitUI(quorvi::CRect client) override;
    void UISize(quorvi::CRect) override {}
    quorvi::LRESULT OnMessage(quorvi::UINT id, quorvi::UINT code, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

private:
    void AddButton(quorvi::UINT id, quorvi::CRect rect, int text);

    std::string caption_;
    std::string message_;
    int layout_;
    TextSource texts_;
};

// Shows the box modally over `owner` (centred on it) and returns 1 or 2 as above.
int ShowUIMessage(const std::string& message, quorvi::MWindow* owner, const std::string& caption, int layout,
                  const TextSource& texts);

}  // namespace tastrel
