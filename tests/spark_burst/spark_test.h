// Helpers of the spark burst's tests: exact vector comparison and the rand
// scripts the sampling tests are built from.
#pragma once

#include "tests/common/float_bits.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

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

// The parts one after the other.
inline std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
