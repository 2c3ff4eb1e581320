// The spark burst's sparks and the pure steps that build and move them. No GL
// and no host call in here, so tests and benchmarks run them without a host:
// sampling and the frame step only touch the arrays and numbers they are
// given (and `rand`, for the random ones).
#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

constexpr int32_t NUM_SPARKS = 90000;

// One spark, also one record of the vertex buffer (stride 24, attribute 0 = pos).
struct spark_t {
    glm::vec3 pos;  // 0: position, world units
    glm::vec3 vel;  // 12: each integration step adds 0.01 * vel to pos
};
static_assert(sizeof(spark_t) == 24, "spark_t is two packed vec3");
static_assert(offsetof(spark_t, vel) == 12, "vel follows pos directly");

// The direction used for a candidate of length 0 (all three coordinates 0),
// which normalising would turn into NaN: straight up the vertical axis.
constexpr glm::vec3 ZERO_CANDIDATE_DIRECTION(0.0f, 1.0f, 0.0f);

// Draws candidates in [-1, 1)^3 from random byte vectors (12 rand calls each)
// until one lies in the unit ball (length <= 1), and returns it normalised.
glm::vec3 sample_direction();

// Reset, on the calling thread in spark order: vel = directions[i], then
// pos = (f * 0.1 + 0.1) * vel with f = random_byte_float() (4 rand calls).
void reset_sparks(spark_t* sparks, const glm::vec3* directions, int32_t n);

// Parallel region: vel *= 0.99, then pos moves min(L, 1) * c toward the
// vertical axis (L = distance to it; a spark on the axis stays put).
void pull_to_axis(spark_t* sparks, int32_t n, float c);

// Parallel region: pos = 0.01 * vel + pos.
void integrate_sparks(spark_t* sparks, int32_t n);

// The pull runs only above this strength (strictly; NaN never pulls).
constexpr float PULL_THRESHOLD = 0.001f;

// One frame's step: with `reset`, reset_sparks; otherwise pull_to_axis while
// `center` exceeds PULL_THRESHOLD, then integrate_sparks.
void step_sparks(spark_t* sparks, const glm::vec3* directions, int32_t n, bool reset, float center);
