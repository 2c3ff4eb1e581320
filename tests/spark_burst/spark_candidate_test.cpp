// The ball candidates that twelve scripted rand results make, coordinate by
// coordinate ((f + f) - 1 of each random byte float), and the direction each
// one leads to. Exact float comparisons only.
#include "effects/common/random_byte.h"
#include "effects/spark_burst/spark.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> nine_zeros_then(int a, int b, int c) {
    return {0, 0, 0, 0, 0, 0, 0, 0, 0, a, b, c};
}

struct candidate_case_t {
    const char* name;
    std::vector<int> results;
    glm::vec3 candidate;
    bool accepted;
    glm::vec3 direction;  // when accepted
};

const candidate_case_t CANDIDATES[] = {
    {"twelve zeros: a cube corner, length 1.7320508", std::vector<int>(12, 0), {-1, -1, -1}, false, {}},
    {"top bytes 128, 96, 192", nine_zeros_then(128, 96, 192), {0.5f, -0.25f, 0.0f}, true,
     {0.8944272f, -0.4472136f, 0.0f}},
    {"length exactly 1", nine_zeros_then(128, 128, 0), {-1, 0, 0}, true, {-1, 0, 0}},
    // 0x80808080 rounds to even on its way to single precision.
    {"twelve 128", std::vector<int>(12, 128), {0.003921509f, 0.003921509f, 0.003921509f}, true,
     {0.57735026f, 0.57735026f, 0.57735026f}},
    {"length 0", nine_zeros_then(128, 128, 128), {0, 0, 0}, true, ZERO_CANDIDATE_DIRECTION},
};

TEST(SparkCandidates, twelve_results_make_the_candidate_and_its_direction) {
    for (const candidate_case_t& c : CANDIDATES) {
        SCOPED_TRACE(c.name);
        scripted::script(c.results);
        const glm::vec3 f = random_byte_vec3();
        EXPECT_EQ((f.x + f.x) - 1.0f, c.candidate.x);
        EXPECT_EQ((f.y + f.y) - 1.0f, c.candidate.y);
        EXPECT_EQ((f.z + f.z) - 1.0f, c.candidate.z);

        // A discarded candidate is followed by one of length exactly 1, so
        // sampling ends on the next twelve calls.
        std::vector<int> script = c.results;
        if (!c.accepted)
            for (int r : nine_zeros_then(128, 128, 0))
                script.push_back(r);
        scripted::script(script);
        const glm::vec3 d = sample_direction();
        const glm::vec3 expected = c.accepted ? c.direction : glm::vec3(-1, 0, 0);
        EXPECT_EQ(d.x, expected.x);
        EXPECT_EQ(d.y, expected.y);
        EXPECT_EQ(d.z, expected.z);
        EXPECT_EQ(scripted::calls(), c.accepted ? 12 : 24);
    }
}

}  // namespace
