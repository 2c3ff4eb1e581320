// Registration when the request list cannot grow: the frame's source is built
// into this executable, whose global allocation functions can be told to fail
// once (failing_allocation.h). The exception leaves run with the slots and
// bits already written and the product slot still in current_product; the
// record's function object is not replaced.
#include "frame/frame.h"
#include "tests/frame/failing_allocation.h"
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <new>

void init_effect() {}
void build_render_order() { globals.get("build_render_order"); }
void teardown_effect() {}

namespace {

constexpr int HOME = static_cast<int>(PRODUCT_KEY % PRODUCTLIST_SIZE);  // product and output name
constexpr int INPUT_HOME = static_cast<int>(INPUT_KEY % PRODUCTLIST_SIZE);

TEST(RegistrationAllocation, a_failed_growth_of_the_request_list_leaves_the_slots_written) {
    struct growth_case_t {
        const char* label;
        int earlier_runs;  // registrations before the failing one
    };
    // The first growth (from no storage) and the growth from one element.
    const growth_case_t cases[] = {{"first_registration", 0}, {"second_registration", 1}};
    for (const growth_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        rec::reset();
        for (int k = 0; k < c.earlier_runs; ++k)
            run();
        const bool had_function = static_cast<bool>(gr2.products[HOME].fn);
        gr2.current_product = 77;

        fail_next_allocation();
        EXPECT_THROW(run(), std::bad_alloc);

        EXPECT_EQ(gr2.product_keys[HOME], PRODUCT_KEY);
        EXPECT_EQ(gr2.name_keys[HOME], PRODUCT_KEY);
        EXPECT_EQ(gr2.name_keys[INPUT_HOME], INPUT_KEY);
        EXPECT_EQ(gr2.name_producer[HOME], HOME);
        EXPECT_TRUE(gr2.name_consumers[INPUT_HOME].test(HOME));
        EXPECT_TRUE(gr2.products[HOME].outputs.test(HOME));
        EXPECT_TRUE(gr2.products[HOME].inputs.test(INPUT_HOME));
        EXPECT_EQ(gr2.current_product, HOME) << "not reset to -1";
        EXPECT_EQ(gr2.requested_inputs.size(), static_cast<size_t>(c.earlier_runs));
        EXPECT_EQ(static_cast<bool>(gr2.products[HOME].fn), had_function) << "the function object is not replaced";

        // The next registration goes through.
        run();
        EXPECT_EQ(gr2.current_product, -1);
        EXPECT_EQ(gr2.requested_inputs.size(), static_cast<size_t>(c.earlier_runs + 1));
        ASSERT_TRUE(static_cast<bool>(gr2.products[HOME].fn));
    }
    rec::reset();
}

}  // namespace
