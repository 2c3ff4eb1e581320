#include "effects/spark_burst/spark.h"

#include "effects/common/random_byte.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float RESET_BASE = 0.1f;
constexpr float RESET_SPAN = 0.1f;
constexpr float PULL_DAMPING = 0.99f;
constexpr float PULL_CAP = 1.0f;
constexpr float TIME_STEP = 0.01f;
}  // namespace

void reset_sparks(spark_t* sparks, const glm::vec3* directions, int32_t n) {
    // On the host thread and in index order: spark i takes the i-th group of
    // four rand results.
    for (int32_t i = 0; i < n; ++i) {
        spark_t& spark = sparks[i];
        spark.vel = directions[i];
        const float f = random_byte_float();
        const float distance = f * RESET_SPAN + RESET_BASE;
        spark.pos = glm::vec3(distance * spark.vel.x, distance * spark.vel.y, distance * spark.vel.z);
    }
}

// Both regions: default team, static schedule without chunk size, so each
// thread owns one contiguous range and no two threads share a spark.
void pull_to_axis(spark_t* sparks, int32_t n, float c) {
#pragma omp parallel for schedule(static)
    for (int32_t i = 0; i < n; ++i) {
        spark_t& spark = sparks[i];
        spark.vel.x = spark.vel.x * PULL_DAMPING;
        spark.vel.y = spark.vel.y * PULL_DAMPING;
        spark.vel.z = spark.vel.z * PULL_DAMPING;
        // Toward the nearest point of the vertical axis, (0, pos.y, 0).
        const float dx = 0.0f - spark.pos.x;
        const float dz = 0.0f - spark.pos.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length == 0.0f)
            continue;
        const float m = std::min(length, PULL_CAP);
        const float inv = 1.0f / length;
        spark.pos.x = ((dx * inv) * m) * c + spark.pos.x;
        spark.pos.z = ((dz * inv) * m) * c + spark.pos.z;
    }
}

void integrate_sparks(spark_t* sparks, int32_t n) {
#pragma omp parallel for schedule(static)
    for (int32_t i = 0; i < n; ++i) {
        spark_t& spark = sparks[i];
        spark.pos.x = TIME_STEP * spark.vel.x + spark.pos.x;
        spark.pos.y = TIME_STEP * spark.vel.y + spark.pos.y;
        spark.pos.z = TIME_STEP * spark.vel.z + spark.pos.z;
    }
}

void step_sparks(spark_t* sparks, const glm::vec3* directions, int32_t n, bool reset, float center) {
    if (reset) {
        reset_sparks(sparks, directions, n);
        return;
    }
    // The pull's region ends in its barrier before integration starts.
    if (center > PULL_THRESHOLD)
        pull_to_axis(sparks, n, center);
    integrate_sparks(sparks, n);
}
