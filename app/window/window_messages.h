#pragma once
// The window messages the main window accepts, and the ones its own threads post to it. The numbers of
// the first group are fixed: the tray and outside tools send them. The second group is private to this
// program; it lies in the application range, far from every number of the first.

#include "quorviui/os/messages.h"

namespace tastrel {

// The tray icon: lparam carries the mouse message of the click. Its menu commands come as WM_COMMAND.
inline constexpr quorvi::UINT kMsgTrayCallback = 1690;
// An outside request to end the program; only wparam kExitRequestCode is honoured.
inline constexpr quorvi::UINT kMsgExitRequest = 1691;
inline constexpr quorvi::WPARAM kExitRequestCode = 610;

// A pressed key whose assignment launches a program, opens a web page, pastes a text or switches the
// profile: wparam is the id of the assignment's extra data (t_key_otherdata), lparam its type. Posted
// by the key monitor's thread; the key-assignment page performs it.
inline constexpr quorvi::UINT kMsgKeyAssignmentAction = 1092;
// A command of the key menu of the key-assignment page; lparam is the command.
inline constexpr quorvi::UINT kMsgKeyMenuCommand = 1825;

// Sent by the settings page (and by outside tools) after the language changed: every text is set again.
inline constexpr quorvi::UINT kMsgApplyLanguage = 2022;
// The profile list's menu: lparam is the command (605 delete, 606 rename, 607 import, 608 export).
inline constexpr quorvi::UINT kMsgProfileListMenu = 1826;

// Device arrival and removal; wparam is the event. The interface name travels beside the message.
inline constexpr quorvi::UINT WM_DEVICECHANGE = 0x0219;

// Private messages.
inline constexpr quorvi::UINT kMsgPrivateBase = 0x8000;
// From the worker: wparam 0 disables the window, 1 enables it again.
inline constexpr quorvi::UINT kMsgWorkerEnableWindow = kMsgPrivateBase + 1;
// From the worker: a job that showed the wait dialog is over (done or dropped).
inline constexpr quorvi::UINT kMsgWorkerEndWait = kMsgPrivateBase + 2;
// From the worker: device presence was refreshed; the window shows the new state.
inline constexpr quorvi::UINT kMsgPresenceChanged = kMsgPrivateBase + 3;
// From the worker: an update check marked an update button.
inline constexpr quorvi::UINT kMsgUpdateFound = kMsgPrivateBase + 4;
// From a second start of the program: show the window.
inline constexpr quorvi::UINT kMsgShowRequest = kMsgPrivateBase + 5;
// From the worker: the live lighting published a frame of colours (live_colour_relay.h).
inline constexpr quorvi::UINT kMsgLiveColours = kMsgPrivateBase + 6;
// From the worker: a profile's data was sent (job 5); the pages show it.
inline constexpr quorvi::UINT kMsgProfileApplied = kMsgPrivateBase + 7;
// From the keyboard-music capture: the loudness just sent to the keyboard (wparam, 0..255).
inline constexpr quorvi::UINT kMsgKeyboardMusicLevel = kMsgPrivateBase + 8;
// From the worker: an update download's progress in lparam, 0 to 100, or kDownloadStopped (update_work.h)
// when it ended and the program keeps running.
inline constexpr quorvi::UINT kMsgUpdateProgress = kMsgPrivateBase + 9;
// From the watcher of the application in front (and after a macro recording or a dialog ended): the
// profile may follow the application in front now.
inline constexpr quorvi::UINT kMsgFrontApplication = kMsgPrivateBase + 10;
// A tastrelctl request waits for the window; wparam is its id (control_requests.h).
inline constexpr quorvi::UINT kMsgControlRequest = kMsgPrivateBase + 11;
// The first number a page may use for messages of its own: kMsgPageBase + 0x100 * (navigation index).
inline constexpr quorvi::UINT kMsgPageBase = kMsgPrivateBase + 0x1000;

}  // namespace tastrel
