#pragma once
// Counts the global operator new calls of the calling thread, for tests of allocation-free paths. The
// counting operator new is part of the test program that links allocation_counter.cpp.

#include <cstddef>

namespace tastrel::testing {

std::size_t AllocationsOnThisThread();

}  // namespace tastrel::testing
