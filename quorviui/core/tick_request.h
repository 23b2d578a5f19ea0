#pragma once
// A hold on a window's animation tick. The tick runs only while something needs it; controls say
// so with SetRunTimer, and anything else that needs the tick (an owner whose live view is fed from
// outside the control tree, for instance) holds a TickRequest from PaintManager::RequestTicks for
// as long as it does. Releasing the request, or letting it go, lets the tick stop once nothing else
// needs it. A request may be released on any thread and may outlive its window.

#include <atomic>
#include <memory>

namespace quorvi {

class TickRequest {
public:
    TickRequest() = default;
    ~TickRequest() { Release(); }
    TickRequest(TickRequest&& other) noexcept : m_holds(std::move(other.m_holds)) { other.m_holds.reset(); }
    TickRequest& operator=(TickRequest&& other) noexcept;
    TickRequest(const TickRequest&) = delete;
    TickRequest& operator=(const TickRequest&) = delete;

    void Release();
    bool IsHeld() const { return !m_holds.expired(); }

private:
    friend class PaintManager;
    // Counts one hold on `holds`, which the window's manager owns.
    explicit TickRequest(const std::shared_ptr<std::atomic<int>>& holds);

    std::weak_ptr<std::atomic<int>> m_holds;
};

}  // namespace quorvi
