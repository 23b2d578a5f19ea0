#pragma once
// The control dispatcher of a dialog as data: rows of {id range, notification, handler}, tried in order.
// The first row that matches a notification handles it and its answer is the dispatcher's answer; a
// notification no row matches answers 0 (not handled). Each page adds the rows of its own controls.

#include <functional>
#include <optional>
#include <vector>

#include "quorviui/os/messages.h"

namespace tastrel {

using quorvi::LPARAM;
using quorvi::LRESULT;
using quorvi::UINT;
using quorvi::WPARAM;

struct ControlNotice {
    UINT id = 0;
    UINT code = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

using ControlHandler = std::function<LRESULT(const ControlNotice& notice)>;

struct ControlRoute {
    UINT first_id = 0;
    UINT last_id = 0;
    // The notification the row takes; none takes every notification of its ids.
    std::optional<UINT> code;
    ControlHandler handler;
    // A notification that reaches this row from any control, whatever its id, before any other row.
    std::optional<UINT> code_from_any_id;

    // Whether the id is in the range and the notification is the row's (ignores code_from_any_id).
    bool Matches(const ControlNotice& notice) const;
};

class ControlDispatchTable {
public:
    // Rows for one id or a range of ids, with one notification or any.
    void Add(UINT id, std::optional<UINT> code, ControlHandler handler);
    void AddRange(UINT first_id, UINT last_id, std::optional<UINT> code, ControlHandler handler);
    void Add(ControlRoute route);

    LRESULT Dispatch(const ControlNotice& notice) const;
    std::size_t Size() const { return routes_.size(); }

private:
    std::vector<ControlRoute> routes_;
};

// A handler that takes the notification without doing anything (buttons whose click is consumed).
LRESULT IgnoreNotice(const ControlNotice&);

}  // namespace tastrel
