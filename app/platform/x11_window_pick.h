#pragma once
// "Pick a window": the pointer turns into a cross over the whole desktop and the next window the user
// clicks with the first button names the application to link. The pointer (and, where it can be had,
// the keyboard) is taken on a connection and a thread of the pick's own, so the click reaches no
// window; another button or Escape gives up.

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/platform/window_application.h"
#include "app/platform/x11_connection.h"

namespace tastrel {

class X11WindowPick {
public:
    // Runs once on the pick's thread: the clicked window's application (IsNone() for a click on the
    // bare desktop), or nullopt when the user gave up or another program held the pointer for a second.
    using DoneHandler = std::function<void(std::optional<WindowApplication>)>;

    // nullptr when there is no display.
    static std::unique_ptr<X11WindowPick> Start(DoneHandler on_done);
    // Gives up a pick still waiting for its click; the handler is not called then. Waits for the
    // pick's thread, so never from inside the handler.
    ~X11WindowPick();
    X11WindowPick(const X11WindowPick&) = delete;
    X11WindowPick& operator=(const X11WindowPick&) = delete;

private:
    X11WindowPick(std::unique_ptr<X11Connection> connection, DoneHandler on_done);

    void Run(std::stop_token stop);
    // nullopt while the pick goes on; the outcome once it ended.
    std::optional<std::optional<WindowApplication>> TakeEvents();

    std::unique_ptr<X11Connection> connection_;
    DoneHandler on_done_;
    unsigned long cursor_ = 0;
    unsigned long pressed_window_ = 0;
    bool pressed_ = false;
    std::jthread thread_;
};

}  // namespace tastrel
