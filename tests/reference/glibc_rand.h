// glibc's own generator for the recording host's rand: the sequence the C
// library's rand gives after srand(seed), from a private state, so that
// nothing else in the test process can draw from it.
#pragma once

#include <functional>

std::function<int()> glibc_rand(unsigned seed);
