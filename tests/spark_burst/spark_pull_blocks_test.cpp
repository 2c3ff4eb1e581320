// The pull works on blocks of sparks, in each form this processor runs (a
// plain loop, AVX2, AVX-512). Every form is held to the one-spark-at-a-time
// step, bit for bit, for every array length that ends a block differently, at
// uneven team sizes, on edge values: signed zeros, subnormals, squares that
// overflow, infinities, NaNs with their own payloads and sparks on the axis.
#include "effects/spark_burst/pull_blocks.h"
#include "effects/spark_burst/spark.h"
#include "tests/common/float_bits.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// gtest prints the parameter of each test by this name.
void PrintTo(pull_form_t form, std::ostream* out);

namespace {

// The step as it reads, one spark after the other; the axis test is a branch.
void reference_pull(spark_t* sparks, int32_t n, float c) {
    for (int32_t i = 0; i < n; ++i) {
        spark_t& spark = sparks[i];
        spark.vel.x = spark.vel.x * 0.99f;
        spark.vel.y = spark.vel.y * 0.99f;
        spark.vel.z = spark.vel.z * 0.99f;
        const float dx = 0.0f - spark.pos.x;
        const float dz = 0.0f - spark.pos.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length == 0.0f)
            continue;
        const float m = std::min(length, 1.0f);
        const float inv = 1.0f / length;
        spark.pos.x = ((dx * inv) * m) * c + spark.pos.x;
        spark.pos.z = ((dz * inv) * m) * c + spark.pos.z;
    }
}

const float INF = std::numeric_limits<float>::infinity();

// Values for x and z (and, shifted, for y and the velocity).
const std::vector<float>& edge_values() {
    static const std::vector<float> values = {
        0.0f, -0.0f,
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        from_bits(0x007fffffu),   // largest subnormal
        std::numeric_limits<float>::min(),
        1e-20f, -3e-23f,          // squares below the subnormals: on the axis by the sum
        1e-19f,                   // square subnormal
        1e19f, -1e19f, 3e38f,     // squares overflow to infinity
        INF, -INF,
        from_bits(0x7fc00000u), from_bits(0xffc00000u),  // quiet NaNs of both signs
        from_bits(0x7fc0abcdu), from_bits(0x7fd12345u),  // and with payloads
        0.5f, -0.25f, 1.0f, 3.0f, -4.0f, 0.999999f, 1.0000001f, 123.456f,
    };
    return values;
}

// Small linear congruential generator: the same varied values on every run.
float varied(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) * 3.1e-7f;
}

// n sparks: every pair (x, z) of edge values in turn, mixed with ordinary
// ones, with y and the velocity taken from the edge values as well.
std::vector<spark_t> make_sparks(int32_t n) {
    const std::vector<float>& e = edge_values();
    const size_t count = e.size();
    std::vector<spark_t> sparks(static_cast<size_t>(n));
    uint32_t state = 7u;
    for (int32_t i = 0; i < n; ++i) {
        spark_t& s = sparks[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        if (k % 5 == 4) {
            s.pos = glm::vec3(varied(state), varied(state), varied(state));
            s.vel = glm::vec3(varied(state), varied(state), varied(state));
        } else {
            const size_t pair = k - k / 5;
            s.pos = glm::vec3(e[pair % count], e[(pair * 7 + 3) % count], e[(pair / count) % count]);
            s.vel = glm::vec3(e[(pair + 5) % count], e[(pair * 3 + 1) % count], e[(pair * 11 + 2) % count]);
        }
    }
    return sparks;
}

std::string describe(const spark_t& s) {
    const float* f = &s.pos.x;
    std::string text;
    for (int k = 0; k < 6; ++k) {
        char word[16];
        std::snprintf(word, sizeof word, "%08x ", static_cast<unsigned>(bits(f[k])));
        text += word;
    }
    return text;
}

// Index of the first spark whose 24 bytes differ, -1 if none.
int32_t first_difference(const std::vector<spark_t>& a, const std::vector<spark_t>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(spark_t)) != 0)
            return static_cast<int32_t>(i);
    return -1;
}

const char* form_name(pull_form_t form) {
    switch (form) {
    case pull_form_t::plain:
        return "plain";
    case pull_form_t::avx2:
        return "AVX2";
    case pull_form_t::avx512:
        return "AVX512";
    }
    return "?";
}

// The forms this processor runs; plain is always among them.
std::vector<pull_form_t> forms() {
    std::vector<pull_form_t> available;
    for (pull_form_t form : {pull_form_t::plain, pull_form_t::avx2, pull_form_t::avx512})
        if (pull_form_available(form))
            available.push_back(form);
    return available;
}

class PullBlocks : public ::testing::TestWithParam<pull_form_t> {
protected:
    void TearDown() override { omp_set_num_threads(default_threads_); }
    void pull(spark_t* sparks, int32_t n, float c) { pull_to_axis_as(GetParam(), sparks, n, c); }
    const int default_threads_ = omp_get_max_threads();
};

TEST_P(PullBlocks, same_bits_as_one_spark_at_a_time) {
    std::vector<int32_t> lengths;
    for (int32_t n = 1; n <= 17; ++n)
        lengths.push_back(n);
    for (int32_t n : {63, 64, 65, 127, 128, 129, 1000, 90000})
        lengths.push_back(n);
    const float strengths[] = {0.0015f, 0.01f, 0.5f, 1.0f, 2.5f};

    for (int threads : {1, 3, 7, 13}) {
        omp_set_num_threads(threads);
        for (int32_t n : lengths) {
            for (float c : strengths) {
                const std::vector<spark_t> start = make_sparks(n);
                std::vector<spark_t> expected = start;
                reference_pull(expected.data(), n, c);
                std::vector<spark_t> actual = start;
                pull(actual.data(), n, c);
                const int32_t at = first_difference(actual, expected);
                ASSERT_EQ(at, -1) << "n " << n << ", c " << c << ", " << threads << " threads, spark " << at
                                  << "\n   start " << describe(start[static_cast<size_t>(at)])
                                  << "\n  actual " << describe(actual[static_cast<size_t>(at)])
                                  << "\nexpected " << describe(expected[static_cast<size_t>(at)]);
            }
        }
    }
}

TEST_P(PullBlocks, every_pair_of_edge_values_at_every_place_in_a_block) {
    // All |e|^2 pairs (x, z), starting at each offset 0..63 of the array, so
    // each pair passes through every lane and every position of a block.
    const std::vector<float>& e = edge_values();
    std::vector<spark_t> pairs;
    for (float x : e)
        for (float z : e)
            pairs.push_back(spark_t{glm::vec3(x, 0.25f, z), glm::vec3(1.0f, -2.0f, 3.0f)});
    omp_set_num_threads(5);
    for (int32_t offset = 0; offset < 64; ++offset) {
        std::vector<spark_t> start(static_cast<size_t>(offset), spark_t{glm::vec3(2.0f), glm::vec3(0.5f)});
        start.insert(start.end(), pairs.begin(), pairs.end());
        const int32_t n = static_cast<int32_t>(start.size());
        std::vector<spark_t> expected = start;
        reference_pull(expected.data(), n, 0.75f);
        std::vector<spark_t> actual = start;
        pull(actual.data(), n, 0.75f);
        const int32_t at = first_difference(actual, expected);
        ASSERT_EQ(at, -1) << "offset " << offset << ", spark " << at << "\n   start "
                          << describe(start[static_cast<size_t>(at)]) << "\n  actual "
                          << describe(actual[static_cast<size_t>(at)]) << "\nexpected "
                          << describe(expected[static_cast<size_t>(at)]);
    }
}

TEST_P(PullBlocks, spark_on_the_axis_keeps_its_position_bits) {
    // Both signs of zero, and coordinates whose squares vanish: the sum is 0,
    // so the position is left as it was, sign bits included.
    const float on_axis[][2] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
                                {1e-30f, -1e-30f}, {-1e-25f, 0.0f}};
    std::vector<spark_t> sparks;
    for (int copy = 0; copy < 20; ++copy)
        for (const auto& p : on_axis)
            sparks.push_back(spark_t{glm::vec3(p[0], 7.0f, p[1]), glm::vec3(1.0f)});
    const std::vector<spark_t> start = sparks;
    pull(sparks.data(), static_cast<int32_t>(sparks.size()), 0.5f);
    for (size_t i = 0; i < sparks.size(); ++i) {
        EXPECT_EQ(bits(sparks[i].pos.x), bits(start[i].pos.x)) << i;
        EXPECT_EQ(bits(sparks[i].pos.y), bits(start[i].pos.y)) << i;
        EXPECT_EQ(bits(sparks[i].pos.z), bits(start[i].pos.z)) << i;
        EXPECT_EQ(sparks[i].vel.x, 0.99f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PullBlocks, ::testing::ValuesIn(forms()),
                         [](const ::testing::TestParamInfo<pull_form_t>& info) { return form_name(info.param); });

}  // namespace

void PrintTo(pull_form_t form, std::ostream* out) { *out << form_name(form); }
