#pragma once
// Dispatcher rows of page controls whose handlers only act: they take the notification and answer
// "handled".

#include <functional>
#include <utility>

#include "app/window/control_dispatch.h"

namespace tastrel {

inline ControlHandler Handle(std::function<void()> action) {
    return [action = std::move(action)](const ControlNotice&) -> LRESULT {
        action();
        return 1;
    };
}

inline ControlHandler HandleNotice(std::function<void(const ControlNotice&)> action) {
    return [action = std::move(action)](const ControlNotice& notice) -> LRESULT {
        action(notice);
        return 1;
    };
}

}  // namespace tastrel
