// The order in which the blocks of one frame run.
#include "ombrix/orders.h"

#include <gtest/gtest.h>

namespace {

using ombrix::block_t;
using ombrix::operation_t;

// A block writing `target` that copies from `copy` (if any) and samples `samples`.
block_t block(const char* target, const char* copy = nullptr, std::vector<const char*> samples = {}) {
    block_t b;
    b.target = target;
    // A null `copy` adds no operation, so block("a") has a target and no inputs, and nothing in it
    // can make it wait for another block.
    if (copy != nullptr) {
        operation_t op(operation_t::blitfb);
        op.name = copy;
        b.operations.push_back(op);
    }
    for (const char* name : samples) {
        // The source sits in a different field for each kind: a blitfb names the target it copies
        // from in `name`, while a texsmp keeps the sampler's name there and the sampled target in
        // `target`.
        operation_t op(operation_t::texsmp);
        op.name = "u_tex";
        op.target = name;
        b.operations.push_back(op);
    }
    return b;
}

TEST(BlockOrder, readers_follow_writers_and_cycles_start_at_the_earliest) {
    // `order` holds indices into `blocks`, in the order they run. In the case of the pass recorded
    // first, waves2 (0) samples polys (2), which copies polysAA (3). So 3 and 2 run first, then
    // the cycle of 0 and 1 starts at 0, the earlier recorded.
    struct case_t {
        const char* name;
        std::vector<block_t> blocks;
        std::vector<size_t> order;
    } cases[] = {
        {"independent blocks keep their order", {block("a"), block("b"), block("c")}, {0, 1, 2}},
        {"resolve recorded before its draw", {block("polys", "polysAA"), block("polysAA")}, {1, 0}},
        {"draw recorded before its resolve", {block("polysAA"), block("polys", "polysAA")}, {0, 1}},
        {"a source nobody writes adds no dependency", {block("polysAA", "backdrop"), block("x")}, {0, 1}},
        {"copy and pass in a cycle: the copy was recorded first",
         {block("waves", "waves2"), block("waves2", nullptr, {"polys", "waves"})}, {0, 1}},
        {"copy and pass in a cycle: the pass was recorded first",
         {block("waves2", nullptr, {"waves"}), block("waves", "waves2")}, {0, 1}},
        {"the cycle waits for the target it reads from outside",
         {block("polys", "polysAA"), block("polysAA"), block("waves", "waves2"),
          block("waves2", nullptr, {"polys", "waves"})},
         {1, 0, 2, 3}},
        {"a pass recorded first waits for its input before its cycle starts",
         {block("waves2", nullptr, {"polys", "waves"}), block("waves", "waves2"),
          block("polys", "polysAA"), block("polysAA")},
         {3, 2, 0, 1}},
        {"two writers of one target both run before its reader",
         {block("polys", "polysAA"), block("polysAA"), block("polys", "polysAA"), block("polysAA")},
         {1, 3, 0, 2}},
        {"a block reading its own target depends on nothing", {block("a", "a"), block("b")}, {0, 1}},
    };
    // A failed EXPECT lets the loop go on, so one run shows each case that breaks, told apart by
    // its name.
    for (const case_t& c : cases)
        EXPECT_EQ(ombrix::execution_order(c.blocks), c.order) << c.name;
}

}  // namespace
