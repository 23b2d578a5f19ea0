#pragma once
// Every report that reached (or failed to reach) an emulated keyboard, with the time it arrived. Bounded:
// the oldest entries give way once the capacity is reached, so a long `tastrel --emulator` session with
// streamed colours does not grow without end.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace tastrel {

enum class TraceKind { Output, SetFeature, GetFeature };

struct TraceEntry {
    std::chrono::steady_clock::time_point time;
    int unit = 0;
    int mode = 0;
    int interface_number = 0;
    TraceKind kind = TraceKind::Output;
    std::vector<std::uint8_t> bytes;  // as written; for a get, the reply
    bool delivered = false;           // false when the interface was gone or refused the report
};

class ReportTrace {
public:
    explicit ReportTrace(std::size_t capacity) : capacity_(capacity) {}

    void Add(TraceEntry entry);
    std::vector<TraceEntry> Entries() const { return {entries_.begin(), entries_.end()}; }
    void Clear() { entries_.clear(); }
    void SetCapacity(std::size_t capacity);

private:
    void Trim();

    std::size_t capacity_;
    std::deque<TraceEntry> entries_;
};

}  // namespace tastrel
