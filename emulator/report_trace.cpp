/*
 * Keeps the trace bounded: every add and every capacity change drops the oldest entries until at
 * most the capacity remain.
 */
#include "emulator/report_trace.h"

namespace tastrel {

void ReportTrace::Add(TraceEntry entry) {
    entries_.push_back(std::move(entry));
    Trim();
}

void ReportTrace::SetCapacity(std::size_t capacity) {
    capacity_ = capacity;
    Trim();
}

void ReportTrace::Trim() {
    while (entries_.size() > capacity_) entries_.pop_front();
}

}  // namespace tastrel
