// The spark burst's pure parts against the numbers the effect is defined by:
// random byte floats, rejection sampling, the frame step and the camera. Every
// comparison is exact (float equality or bit patterns), never a tolerance.
#include "effects/common/camera.h"
#include "effects/common/random_byte.h"
#include "effects/spark_burst/spark.h"
#include "effects/spark_burst/spark_camera.h"
#include "scripted_rand.h"
#include "tests/spark_burst/spark_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomByteFloat, builds_value_from_four_calls_modulo_255) {
    struct case_t {
        std::vector<int> results;
        float expected;
    };
    const case_t cases[] = {
        {{0, 0, 0, 0}, 0.0f},
        {{1, 0, 0, 0}, 2.3283064e-10f},
        {{0, 0, 0, 1}, 0.00390625f},
        {{0, 0, 0, 128}, 0.5f},
        {{254, 509, 764, 32639}, 0.99607843f},
        // 255 and 510 leave byte 0; 254 and 509 leave byte 254.
        {{0, 0, 0, 255}, 0.0f},
        {{0, 0, 0, 510}, 0.0f},
        {{0, 0, 0, 254}, 0.9921875f},
        {{0, 0, 0, 509}, 0.9921875f},
        {{255, 510, 255, 510}, 0.0f},
    };
    for (const case_t& c : cases) {
        scripted::script(c.results, 77);
        EXPECT_EQ(bits(random_byte_float()), bits(c.expected)) << ::testing::PrintToString(c.results);
        EXPECT_EQ(scripted::calls(), 4);
    }
}

TEST(RandomByteFloat, largest_value_stays_below_one) {
    scripted::script({}, 254);
    const float largest = random_byte_float();
    EXPECT_EQ(bits(largest), bits(0.99607843f));
    EXPECT_LT(largest, 1.0f);
}

TEST(RandomByteVec3, interleaves_twelve_calls_z_then_y_then_x) {
    // Results 1..12: x takes 3, 6, 9, 12; y 2, 5, 8, 11; z 1, 4, 7, 10,
    // lowest first (x = 0x0c090603 * 2^-32).
    scripted::script({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 200);
    EXPECT_VEC3_EQ(random_byte_vec3(), 0x0c090603 * 0x1p-32f, 0x0b080502 * 0x1p-32f, 0x0a070401 * 0x1p-32f);
    EXPECT_EQ(scripted::calls(), 12);

    // The top bytes come from calls 10 (z), 11 (y), 12 (x).
    scripted::script(concat({repeat(0, 9), {128, 96, 192}}));
    EXPECT_VEC3_EQ(random_byte_vec3(), 0.75f, 0.375f, 0.5f);
}

// The candidate twelve results make ((f + f) - 1 of each coordinate), and
// where sampling ends: accepted at once, or after the next twelve calls give
// a candidate of length exactly 1.
TEST(SampleDirection, accepts_or_discards_candidates) {
    struct case_t {
        const char* name;
        std::vector<int> results;
        glm::vec3 candidate;
        bool accepted;
        glm::vec3 direction;  // when accepted
    };
    const case_t cases[] = {
        {"twelve zeros: a cube corner, length 1.7320508", repeat(0, 12), {-1, -1, -1}, false, {}},
        {"1..12: length 1.5828177", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {-0.9059746f, -0.91381776f, -0.9216609f}, false, {}},
        {"top bytes 128, 96, 192", concat({repeat(0, 9), {128, 96, 192}}), {0.5f, -0.25f, 0.0f}, true,
         {0.8944272f, -0.4472136f, 0.0f}},
        {"length exactly 1", concat({repeat(0, 9), {128, 128, 0}}), {-1, 0, 0}, true, {-1, 0, 0}},
        // 0x80808080 rounds to even on its way to single precision.
        {"twelve 128", repeat(128, 12), {0.003921509f, 0.003921509f, 0.003921509f}, true,
         {0.57735026f, 0.57735026f, 0.57735026f}},
        {"length 0 gets the fixed direction", concat({repeat(0, 9), {128, 128, 128}}), {0, 0, 0}, true,
         ZERO_CANDIDATE_DIRECTION},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        scripted::script(c.results);
        const glm::vec3 f = random_byte_vec3();
        EXPECT_VEC3_EQ(glm::vec3((f.x + f.x) - 1.0f, (f.y + f.y) - 1.0f, (f.z + f.z) - 1.0f), c.candidate.x,
                       c.candidate.y, c.candidate.z);

        // After the script every result is 0: a candidate (-1, -1, -1) that is
        // always discarded, so an unexpected extra draw would never return.
        const std::vector<int> script =
            c.accepted ? c.results : concat({c.results, repeat(0, 9), {128, 128, 0}});
        scripted::script(script, 0);
        const glm::vec3 expected = c.accepted ? c.direction : glm::vec3(-1, 0, 0);
        EXPECT_VEC3_EQ(sample_direction(), expected.x, expected.y, expected.z);
        EXPECT_EQ(scripted::calls(), c.accepted ? 12 : 24);
    }
}

TEST(ResetSparks, places_each_spark_on_its_direction_in_spark_order) {
    // Spark 0 takes the first four results (f = 0: D = 0.1), spark 1 the next
    // four (all bytes 254: D = 0.19960785), spark 2 f = 0 again.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    std::vector<spark_t> sparks(3, spark_t{{9, 9, 9}, {5, 5, 5}});
    scripted::script({0, 0, 0, 0, 254, 509, 764, 32639, 255, 510, 255, 510}, 999);
    reset_sparks(sparks.data(), directions, 3);
    EXPECT_EQ(scripted::calls(), 12);

    EXPECT_VEC3_EQ(sparks[0].pos, 0.1f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(sparks[1].pos, 0.0f, -0.19960785f, 0.0f);
    EXPECT_VEC3_EQ(sparks[2].pos, 0.0f, 0.0f, 0.1f);
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC3_EQ(sparks[i].vel, directions[i].x, directions[i].y, directions[i].z);
}

TEST(PullToAxis, moves_toward_the_vertical_axis_and_damps_velocity) {
    std::vector<spark_t> sparks = {
        {{3, 1, 4}, {1, -2, 0.5f}},   // L = 5: moves c = 0.5 toward the axis
        {{0, 7, 0}, {1, 1, 1}},       // on the axis: stays, still damped
        {{0, 0, 0}, {0.25f, 0, 0}},   // at the origin, as before the first reset
    };
    pull_to_axis(sparks.data(), 3, 0.5f);

    EXPECT_VEC3_EQ(sparks[0].pos, 2.7f, 1.0f, 3.6f);
    EXPECT_VEC3_EQ(sparks[0].vel, 0.99f, -1.98f, 0.99f * 0.5f);
    EXPECT_VEC3_EQ(sparks[1].pos, 0.0f, 7.0f, 0.0f);
    EXPECT_VEC3_EQ(sparks[1].vel, 0.99f, 0.99f, 0.99f);
    EXPECT_VEC3_EQ(sparks[2].pos, 0.0f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(sparks[2].vel, 0.25f * 0.99f, 0.0f, 0.0f);
}

TEST(PullToAxis, near_spark_moves_by_c_times_its_distance) {
    // L = 0.5 < 1: c = 1 lands it on the axis, c = 2 carries it as far past.
    spark_t landed{{0.5f, 2, 0}, {0, 0, 0}};
    pull_to_axis(&landed, 1, 1.0f);
    EXPECT_VEC3_EQ(landed.pos, 0.0f, 2.0f, 0.0f);

    spark_t passed{{0, 0, -0.5f}, {0, 0, 0}};
    pull_to_axis(&passed, 1, 2.0f);
    EXPECT_VEC3_EQ(passed.pos, 0.0f, 0.0f, 0.5f);
}

TEST(IntegrateSparks, adds_a_hundredth_of_velocity) {
    std::vector<spark_t> sparks = {
        {{0, 0, 0}, {1, -2, 0.5f}},
        {{2.7f, 1, 3.6f}, {0.99f, -1.98f, 0.495f}},
    };
    integrate_sparks(sparks.data(), 2);
    EXPECT_VEC3_EQ(sparks[0].pos, 0.01f, -0.02f, 0.005f);
    EXPECT_VEC3_EQ(sparks[0].vel, 1.0f, -2.0f, 0.5f);
    EXPECT_VEC3_EQ(sparks[1].pos, 0.01f * 0.99f + 2.7f, 0.01f * -1.98f + 1.0f, 0.01f * 0.495f + 3.6f);
}

TEST(Camera, resolution_is_truncated_per_component) {
    EXPECT_EQ(target_size({1920.9f, 1080.2f}), glm::ivec2(1920, 1080));
    EXPECT_EQ(aspect_ratio({1920, 1080}), 1.7777778f);
    EXPECT_EQ(target_size({1.0f, 1.0f}), glm::ivec2(1, 1));
}

TEST(Camera, projection_entries_by_their_bits) {
    const glm::mat4 p = camera_projection(1.0f);
    EXPECT_EQ(bits(p[1][1]), 0x400712ebu);
    EXPECT_EQ(bits(p[2][2]), 0xbf800038u);
    EXPECT_EQ(bits(p[2][3]), 0xbf800000u);
    EXPECT_EQ(bits(p[3][2]), 0xbb03128cu);
    EXPECT_EQ(p[0][0], p[1][1]);
}

TEST(Camera, spark_mvp_columns) {
    struct case_t {
        glm::ivec2 size;
        float s;
    };
    const case_t cases[] = {{{1920, 1080}, 1.1871729f}, {{1, 1}, 2.1105297f}};
    for (const case_t& c : cases) {
        const glm::mat4 m = spark_mvp(c.size);
        const float expected[4][4] = {
            {c.s, 0, 0, 0},
            {0, 2.1105297f, 0, 0},
            {0, 0, -1.0000067f, -1},
            {0, 0, 1.9980134f, 2},
        };
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(m[col][row], expected[col][row]) << "column " << col << " row " << row;
        EXPECT_EQ(bits(m[3][2]), 0x3fffbee7u);
        EXPECT_EQ(bits(m[1][1]), 0x400712ebu);
    }
}

TEST(Camera, clip_coordinates_of_points_on_the_view_axis) {
    const glm::mat4 m = spark_mvp({1920, 1080});
    const glm::vec4 origin = m * glm::vec4(0, 0, 0, 1);
    EXPECT_EQ(origin, glm::vec4(0.0f, 0.0f, 1.9980134f, 2.0f));
    EXPECT_EQ(origin.z / origin.w, 0.9990067f);
    const glm::vec4 front = m * glm::vec4(0, 0, 1, 1);
    EXPECT_EQ(front.z / front.w, 0.9980067f);
}

}  // namespace
