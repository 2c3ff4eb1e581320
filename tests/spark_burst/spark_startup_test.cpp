// zorvane.so's start-up and teardown in the recording host, for what the
// other spark tests leave open: directions drawn from a varied rand sequence,
// and a teardown that finds only one of its two GL names set.
#include "effects/spark_burst/spark.h"
#include "tests/recording_host/recording_host.h"
#include "tests/spark_burst/spark_test.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A fixed linear congruential sequence: many different candidates, about
// half of them outside the ball.
int varied_rand() {
    static uint32_t state = 2463534242u;
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 1);
}

TEST(SparkStartup, every_spark_starts_at_the_origin_on_a_unit_direction) {
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    ASSERT_NE(plugin.handle, nullptr);
    rec::script_rand(varied_rand);
    plugin.first(nullptr);
    const int64_t startup_calls = rec::rand_calls();
    EXPECT_TRUE(rec::buffer_uploads().empty());
    // Twelve calls per candidate, and discarded candidates cost calls too.
    EXPECT_EQ(startup_calls % 12, 0);
    EXPECT_GT(startup_calls, 12 * int64_t{NUM_SPARKS});

    // One simulated frame without pull: pos = 0.01 * vel from the origin.
    rec::set_param("effureso", 64.0f, 64.0f);
    plugin.run();
    rec::call_products();
    EXPECT_EQ(rec::rand_calls(), startup_calls);
    ASSERT_EQ(rec::buffer_uploads().size(), 1u);
    const std::vector<spark_t> sparks = sparks_of(rec::buffer_uploads()[0].bytes);
    ASSERT_EQ(sparks.size(), static_cast<size_t>(NUM_SPARKS));

    size_t distinct = 0;
    for (size_t i = 0; i < sparks.size(); ++i) {
        const glm::vec3 v = sparks[i].vel;
        const glm::vec3 p = sparks[i].pos;
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "spark " << i;
        const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
        // A few roundings of single precision: the square root, the division
        // and one product per component.
        ASSERT_NEAR(length, 1.0, 4e-7) << "spark " << i;
        ASSERT_EQ(p.x, 0.01f * v.x) << "spark " << i;
        ASSERT_EQ(p.y, 0.01f * v.y) << "spark " << i;
        ASSERT_EQ(p.z, 0.01f * v.z) << "spark " << i;
        distinct += i > 0 && std::memcmp(&sparks[i].vel, &sparks[i - 1].vel, sizeof v) != 0;
    }
    EXPECT_GT(distinct, sparks.size() - 10);

    plugin.last();
    rec::reset();
    rec::unload_plugin(plugin);
}

// A driver that answers 0 for the vertex array: teardown must still delete
// the buffer, and only the buffer.
void GLAPIENTRY gen_zero_vertex_arrays(GLsizei n, GLuint* arrays) {
    for (GLsizei k = 0; k < n; ++k)
        arrays[k] = 0;
}

TEST(SparkStartup, teardown_skips_a_vertex_array_name_of_zero) {
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    ASSERT_NE(plugin.handle, nullptr);
    const PFNGLGENVERTEXARRAYSPROC recording_gen = __glewGenVertexArrays;
    __glewGenVertexArrays = gen_zero_vertex_arrays;
    rec::script_rand({}, 128);
    plugin.first(nullptr);
    __glewGenVertexArrays = recording_gen;

    rec::clear_calls();
    plugin.last();
    EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{"glDeleteBuffers(1, ptr)"}));
    ASSERT_EQ(rec::calls().size(), 1u);
    EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, 1}));  // n, then the buffer's name
    rec::reset();
    rec::unload_plugin(plugin);
}

}  // namespace
