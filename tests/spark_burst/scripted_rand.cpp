/*
 * rand replays the results last handed to script(), then repeats one fallback value.
 */
#include "scripted_rand.h"

#include <cstddef>

namespace {
std::vector<int> results;
size_t next = 0;
int after_script = 0;
int64_t call_count = 0;
}  // namespace

namespace scripted {

void script(std::vector<int> values, int after) {
    results = std::move(values);
    next = 0;
    after_script = after;
    call_count = 0;
}

int64_t calls() {
    return call_count;
}

}  // namespace scripted

extern "C" int rand() {
    ++call_count;
    // Before the first script() the list is empty and rand answers 0.
    if (next < results.size())
        return results[next++];
    return after_script;
}
