/*
 * Walks every window the window system lists and acts on each one by its exact title. Dialogs and
 * menus get a posted WM_CLOSE. Message boxes get WM_CLOSE with WPARAM 2, but only under
 * MessageBoxes::kCancel. Tips and drop-down lists are only hidden. Posting does not wait, so
 * closed windows may still exist when the call returns.
 */
#include "app/window/auxiliary_windows.h"

#include <string_view>

#include "quorviui/os/window_system.h"

namespace tastrel {
namespace {

using quorvi::WindowSystem;

// Titles must match in full and in case; "CloseWindowTipDlg" is the title that dialog gives
// itself.
constexpr std::string_view kClosedTitles[] = {"CloseWindowTipDlg", "CustomKeyDlg", "WaitDlg", "Menu Window"};
constexpr std::string_view kHiddenTitles[] = {"KeyboardTip Window", "ComboWnd"};
constexpr std::string_view kMessageBoxTitle = "MessageBox";
// What a message box closed from outside answers: its second button.
constexpr quorvi::WPARAM kMessageBoxCancel = 2;

template <std::size_t N>
bool IsOneOf(std::string_view title, const std::string_view (&titles)[N]) {
    for (std::string_view t : titles) {
        if (t == title) return true;
    }
    return false;
}

}  // namespace

void CloseAuxiliaryWindows(MessageBoxes message_boxes) {
    WindowSystem& ws = WindowSystem::Instance();
    for (quorvi::HWND hwnd : ws.GetWindows()) {
        const std::string title = ws.GetWindowText(hwnd);
        if (IsOneOf(title, kClosedTitles)) {
            ws.PostMessage(hwnd, quorvi::WM_CLOSE, 0, 0);
        } else if (title == kMessageBoxTitle && message_boxes == MessageBoxes::kCancel) {
            ws.PostMessage(hwnd, quorvi::WM_CLOSE, kMessageBoxCancel, 0);
        } else if (IsOneOf(title, kHiddenTitles)) {
            ws.ShowWindow(hwnd, quorvi::SW_HIDE);
        }
    }
}

}  // namespace tastrel
