// Helpers of the spark burst's tests: exact vector comparison, the rand
// scripts the sampling tests are built from, and the records of an upload.
#pragma once

#include "effects/spark_burst/spark.h"
#include "tests/common/float_bits.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

// Each component compared with float equality, never a tolerance.
#define EXPECT_VEC3_EQ(actual, ex, ey, ez) \
    do {                                   \
        const glm::vec3 a_ = (actual);     \
        EXPECT_EQ(a_.x, (ex));             \
        EXPECT_EQ(a_.y, (ey));             \
        EXPECT_EQ(a_.z, (ez));             \
    } while (0)

inline std::vector<int> repeat(int value, int count) {
    return std::vector<int>(static_cast<size_t>(count), value);
}

// The spark records of an upload's bytes.
inline std::vector<spark_t> sparks_of(const std::vector<unsigned char>& bytes) {
    std::vector<spark_t> sparks(bytes.size() / sizeof(spark_t));
    if (!sparks.empty())
        std::memcpy(sparks.data(), bytes.data(), sparks.size() * sizeof(spark_t));
    return sparks;
}

// The parts one after the other.
inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
