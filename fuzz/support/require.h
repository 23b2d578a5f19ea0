#pragma once
// What a fuzz target checks beyond the sanitizers: a broken promise ends the run like a fault does, so
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tastrel::fuzz {

inline void Require(bool condition, const std::string& what) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", what.c_str());
    std::abort();
}

}  // namespace tastrel::fuzz
