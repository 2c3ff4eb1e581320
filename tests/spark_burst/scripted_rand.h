// A scripted `rand` for tests that link the spark burst's pure parts directly:
// the executable's own definition replaces the C library's for every caller
// inside it, so the sequence is the test's and the real generator is never used.
#pragma once

#include <cstdint>
#include <vector>

namespace scripted {
void script(std::vector<int> results, int after = 0);
int64_t calls();
}  // namespace scripted
