#include "effects/spark_burst/spark.h"

#include "effects/common/random_byte.h"
#include "effects/spark_burst/pull_blocks.h"

#include <algorithm>

namespace {
constexpr float RESET_BASE = 0.1f;
constexpr float RESET_SPAN = 0.1f;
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
// thread owns one contiguous range (of whole blocks, in the pull) and no two
// threads share a spark.
void pull_to_axis_as(pull_form_t form, spark_t* sparks, int32_t n, float c) {
    const int32_t blocks = n / PULL_BLOCK + (n % PULL_BLOCK != 0 ? 1 : 0);
#pragma omp parallel for schedule(static)
    for (int32_t b = 0; b < blocks; ++b)
        pull_block(form, sparks + b * PULL_BLOCK, std::min(PULL_BLOCK, n - b * PULL_BLOCK), c);
}

void pull_to_axis(spark_t* sparks, int32_t n, float c) { pull_to_axis_as(widest_pull_form(), sparks, n, c); }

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
