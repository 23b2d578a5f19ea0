/*
 * Adjusts the hold count, owned by the window's manager, that keeps its tick from pausing: each
 * request adds one, and a release takes it back once.
 */
#include "quorviui/core/tick_request.h"

namespace quorvi {

TickRequest::TickRequest(const std::shared_ptr<std::atomic<int>>& holds) : m_holds(holds) { holds->fetch_add(1); }

TickRequest& TickRequest::operator=(TickRequest&& other) noexcept {
    if (this != &other) {
        Release();
        m_holds = std::move(other.m_holds);
        other.m_holds.reset();
    }
    return *this;
}

void TickRequest::Release() {
    // Once the manager's count is gone, the lock fails and releasing does nothing; the reset makes
    // later calls no-ops.
    if (auto holds = m_holds.lock()) holds->fetch_sub(1);
    m_holds.reset();
}

}  // namespace quorvi
