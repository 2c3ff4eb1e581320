// The order of a frame's blocks: readers after the writers of what they read.
#include "ombrix/orders.h"

#include <algorithm>

namespace ombrix {

std::vector<size_t> execution_order(const std::vector<block_t>& blocks) {
    const size_t n = blocks.size();
    // before[i]: the blocks that write a target block i reads.
    std::vector<std::vector<size_t>> before(n);
    for (size_t i = 0; i < n; ++i)
        for (const std::string& name : blocks[i].reads())
            for (size_t j = 0; j < n; ++j)
                if (j != i && blocks[j].target == name &&
                    std::find(before[i].begin(), before[i].end(), j) == before[i].end())
                    before[i].push_back(j);

    std::vector<bool> done(n, false);
    // reaches(a, b): among the blocks not yet run, a must run before b,
    // directly or through others.
    auto reaches = [&](size_t a, size_t b) {
        std::vector<bool> seen(n, false);
        std::vector<size_t> stack{a};
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            for (size_t k = 0; k < n; ++k) {
                if (done[k] || seen[k])
                    continue;
                if (std::find(before[k].begin(), before[k].end(), at) == before[k].end())
                    continue;
                if (k == b)
                    return true;
                seen[k] = true;
                stack.push_back(k);
            }
        }
        return false;
    };

    std::vector<size_t> order;
    while (order.size() < n) {
        size_t pick = n;
        for (size_t i = 0; i < n && pick == n; ++i) {
            if (done[i])
                continue;
            bool ready = true;
            for (size_t j : before[i])
                ready = ready && done[j];
            if (ready)
                pick = i;
        }
        // Every block left waits for another: take the earliest recorded one
        // that waits only for blocks of its own cycle.
        for (size_t i = 0; i < n && pick == n; ++i) {
            if (done[i])
                continue;
            bool in_own_cycle = true;
            for (size_t j : before[i])
                in_own_cycle = in_own_cycle && (done[j] || reaches(i, j));
            if (in_own_cycle)
                pick = i;
        }
        done[pick] = true;
        order.push_back(pick);
    }
    return order;
}

}  // namespace ombrix
