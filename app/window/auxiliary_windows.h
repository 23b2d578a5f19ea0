#pragma once
// The program's other windows, found by their titles: the close-behaviour question, the key editor, the
// wait square, menus and message boxes, and the tips and drop-down lists that only hide. UI thread only.

namespace tastrel {

enum class MessageBoxes { kKeep, kCancel };

// Asks the dialogs and menus to close (message boxes too, answering them with the cancel button, when
// `message_boxes` says so) and hides the keyboard tips and open drop-down lists.
void CloseAuxiliaryWindows(MessageBoxes message_boxes);

}  // namespace tastrel
