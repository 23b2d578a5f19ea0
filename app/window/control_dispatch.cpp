/*
 * Keeps routing rows in the order they were added and hands each notice to the first row that
 * takes it, trying rows that take a notification from any control before the id rows.
 */
#include "app/window/control_dispatch.h"

namespace tastrel {

bool ControlRoute::Matches(const ControlNotice& notice) const {
    // Both bounds are inclusive, so a row for ids 10..12 takes 10, 11 and 12.
    if (notice.id < first_id || notice.id > last_id) return false;
    return !code || *code == notice.code;
}

void ControlDispatchTable::Add(UINT id, std::optional<UINT> code, ControlHandler handler) {
    AddRange(id, id, code, std::move(handler));
}

void ControlDispatchTable::AddRange(UINT first_id, UINT last_id, std::optional<UINT> code, ControlHandler handler) {
    Add(ControlRoute{first_id, last_id, code, std::move(handler), std::nullopt});
}

void ControlDispatchTable::Add(ControlRoute route) { routes_.push_back(std::move(route)); }

LRESULT ControlDispatchTable::Dispatch(const ControlNotice& notice) const {
    // A notification that some row takes from any control goes there before the id rows are looked at.
    for (const ControlRoute& route : routes_) {
        // An empty code_from_any_id never equals a code, so only rows that set it are taken here.
        if (route.code_from_any_id == notice.code) return route.handler ? route.handler(notice) : 1;
    }
    for (const ControlRoute& route : routes_) {
        if (route.Matches(notice)) return route.handler ? route.handler(notice) : 1;
    }
    return 0;
}

LRESULT IgnoreNotice(const ControlNotice&) { return 1; }

}  // namespace tastrel
