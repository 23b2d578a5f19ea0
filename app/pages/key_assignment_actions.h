#pragma once
// What a pressed key does when its assignment launches a program, opens a web page, pastes a text or
// switches the profile. The key monitor's thread only posts the press to the main window; the action is
// performed on the UI thread from the assignment's extra data row, except the paste, which waits for the
// focused program to take the text and so runs on a thread of its own.

#include <functional>
#include <string>
#include <string_view>

#include "app/pages/page_host.h"
#include "app/pages/task_thread.h"

namespace tastrel {

// The address a web-page assignment opens. An address with a scheme ("https://x.org") opens as it is,
// and so does one that names its "www." host; a bare two-part host name ("example.org") gets "www." in
// front, as the product always did. Other names ("docs.example.org", "localhost", "192.168.0.1") are
// left alone: a "www." in front of them names another host. Surrounding blanks go.
std::string WebAddressToOpen(std::string_view typed);

class KeyAssignmentActions {
public:
    // `switch_profile` makes a profile the one in use as the profile list does; false when there is no
    // such profile.
    KeyAssignmentActions(PageHost& host, std::function<bool(int profile_id)> switch_profile);
    ~KeyAssignmentActions();
    KeyAssignmentActions(const KeyAssignmentActions&) = delete;
    KeyAssignmentActions& operator=(const KeyAssignmentActions&) = delete;

    // Lets the software engine post the presses of such keys to the main window from now on.
    void Connect();
    // No press reaches the window any more, and a paste in progress ends. Before the window goes.
    void Disconnect();

    // Performs the assignment of `type` (8..11) whose extra data is row `other_data_id`. Nothing happens
    // when the row is missing or was made for another type: a key must never launch anything but what
    // its owner chose for it.
    void Perform(int type, int other_data_id);
    // Whether no paste is waiting or running.
    bool IsPasteIdle() const { return pastes_.IsIdle(); }

private:
    void Paste(const std::string& text);
    void SwitchProfile(const std::string& param);

    PageHost& host_;
    std::function<bool(int profile_id)> switch_profile_;
    bool connected_ = false;
    TaskThread pastes_;
};

}  // namespace tastrel
