// The order of a frame's blocks: readers after the writers of what they read.
#include "ombrix/orders.h"

#include <algorithm>

namespace ombrix {
namespace {

using waits_t = std::vector<std::vector<size_t>>;

bool contains(const std::vector<size_t>& list, size_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// before[i]: the other blocks that write a target block i reads.
waits_t writers_before(const std::vector<block_t>& blocks) {
    const size_t n = blocks.size();
    waits_t before(n);
    for (size_t i = 0; i < n; ++i)
        for (const std::string& name : blocks[i].reads())
            for (size_t j = 0; j < n; ++j)
                if (j != i && blocks[j].target == name && !contains(before[i], j))
                    before[i].push_back(j);
    return before;
}

// Among the blocks not yet run, whether a must run before b, directly or
// through others.
bool reaches(const waits_t& before, const std::vector<bool>& done, size_t a, size_t b) {
    const size_t n = before.size();
    std::vector<bool> seen(n, false);
    std::vector<size_t> stack{a};
    while (!stack.empty()) {
        const size_t at = stack.back();
        stack.pop_back();
        for (size_t k = 0; k < n; ++k) {
            if (done[k] || seen[k] || !contains(before[k], at))
                continue;
            if (k == b)
                return true;
            seen[k] = true;
            stack.push_back(k);
        }
    }
    return false;
}

// The earliest recorded block not yet run whose writers have all run; when
// every block left waits for another, the earliest recorded one that waits
// only for blocks of its own cycle.
size_t next_block(const waits_t& before, const std::vector<bool>& done) {
    const size_t n = before.size();
    for (size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        bool ready = true;
        for (size_t j : before[i])
            ready = ready && done[j];
        if (ready)
            return i;
    }
    for (size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        bool in_own_cycle = true;
        for (size_t j : before[i])
            in_own_cycle = in_own_cycle && (done[j] || reaches(before, done, i, j));
        if (in_own_cycle)
            return i;
    }
    return n;
}

}  // namespace

std::vector<size_t> execution_order(const std::vector<block_t>& blocks) {
    const waits_t before = writers_before(blocks);
    std::vector<bool> done(blocks.size(), false);
    std::vector<size_t> order;
    while (order.size() < blocks.size()) {
        const size_t pick = next_block(before, done);
        done[pick] = true;
        order.push_back(pick);
    }
    return order;
}

}  // namespace ombrix
