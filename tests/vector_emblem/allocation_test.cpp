// The emblem's file load when memory runs out part way: every block the load
// allocated, the parsed drawing included, is given back before the failure
// leaves it. The allocation functions of this executable count the blocks and
// fail the n-th call on request (failing_allocation.h).
#include "effects/vector_emblem/emblem_image.h"
#include "tests/frame/failing_allocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two shapes, the first a ring: parsing, the hole test, hole removal and
// triangulation all allocate.
const char* const drawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'>"
    "<path d='M10 10 H190 V190 H10 Z M60 60 V140 H140 V60 Z' fill='#4080ff'/>"
    "<circle cx='100' cy='100' r='20'/>"
    "</svg>";

struct outcome_t {
    bool threw = false;
    long vertices = 0;
};

// One load into a tessellator of its own, the n-th allocation failing (0: none).
outcome_t load(const std::string& path, long fail_at) {
    outcome_t outcome;
    {
        std::vector<emblem_vertex_t> vertices;
        tessellator_t tess{};
        tess.out = &vertices;
        fail_allocation(fail_at);
        try {
            tessellate_file(path.c_str(), tess);
        } catch (const std::bad_alloc&) {
            outcome.threw = true;
        }
        fail_allocation(0);
        outcome.vertices = static_cast<long>(vertices.size());
    }
    return outcome;
}

TEST(EmblemLoadAllocation, every_failed_allocation_leaves_nothing_allocated) {
    char dir_template[] = "/tmp/emblem_allocation_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string path = std::string(dir_template) + "/drawing.svg";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(drawing, f);
    std::fclose(f);

    const long made_before = allocations_made();
    const outcome_t whole = load(path, 0);
    const long calls = allocations_made() - made_before;
    ASSERT_FALSE(whole.threw);
    ASSERT_GT(whole.vertices, 0);

    // A failure inside the parse is a failed parse (nothing added, no
    // exception); one while the drawing is tessellated leaves the load.
    long thrown = 0;
    for (long n = 1; n <= calls; ++n) {
        const long live_before = allocations_live();
        const outcome_t failed = load(path, n);
        const long left = allocations_live() - live_before;
        EXPECT_EQ(left, 0) << "allocation " << n << " of " << calls << " failing";
        thrown += failed.threw ? 1 : 0;
    }
    EXPECT_GT(thrown, 0);

    std::remove(path.c_str());
    rmdir(dir_template);
}

}  // namespace
