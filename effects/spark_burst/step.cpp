#include "effects/spark_burst/spark.h"

#include "effects/common/random_byte.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The pull works on blocks of PULL_BLOCK sparks, so that its square roots and
// divisions run several sparks at a time. Every spark still takes the same
// operations in the same order as the one-spark-at-a-time form
//
//     vel *= 0.99; d = (0 - pos.x, 0 - pos.z); L = sqrt(d.x * d.x + d.z * d.z);
//     if (L != 0) pos.k = ((d.k * (1 / L)) * min(L, 1)) * c + pos.k  (k = x, z)
//
// with each product and sum rounded on its own; a spark on the axis keeps its
// position through a select instead of a branch.
namespace {

constexpr int32_t PULL_BLOCK = 64;

// Any count up to PULL_BLOCK, on any x86-64: x and z are gathered into local
// arrays, moved there in a loop without branches or stride, which the
// compiler vectorises, and written back.
void pull_block_plain(spark_t* block, int32_t count, float c) {
    float x[PULL_BLOCK] = {};
    float z[PULL_BLOCK] = {};
    for (int32_t k = 0; k < count; ++k) {
        x[k] = block[k].pos.x;
        z[k] = block[k].pos.z;
    }
    // All PULL_BLOCK lanes: a fixed trip count vectorises at every
    // optimisation level; the lanes past count are zeros and never stored.
    for (int32_t k = 0; k < PULL_BLOCK; ++k) {
        const float dx = 0.0f - x[k];
        const float dz = 0.0f - z[k];
        const float length = std::sqrt(dx * dx + dz * dz);
        const float m = std::min(length, PULL_CAP);
        const float inv = 1.0f / length;
        const float pulled_x = ((dx * inv) * m) * c + x[k];
        const float pulled_z = ((dz * inv) * m) * c + z[k];
        const bool on_axis = length == 0.0f;
        x[k] = on_axis ? x[k] : pulled_x;
        z[k] = on_axis ? z[k] : pulled_z;
    }
    for (int32_t k = 0; k < count; ++k) {
        spark_t& spark = block[k];
        spark.pos.x = x[k];
        spark.pos.z = z[k];
        spark.vel.x = spark.vel.x * PULL_DAMPING;
        spark.vel.y = spark.vel.y * PULL_DAMPING;
        spark.vel.z = spark.vel.z * PULL_DAMPING;
    }
}

// The AVX2 form of a whole block: the compiler cannot vectorise the 24-byte
// records itself, and the plain form above spends most of its time on the
// scalar gather and write-back, so this one moves whole 16-byte pieces and
// sorts x and z out with in-lane shuffles. Same operations, same order, so
// the same bits as the plain form.
#if defined(__x86_64__)
#define PULL_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Two pieces of 4 floats, f[low..low+3] and f[high..high+3], as one register.
PULL_AVX2 __m256 load_pieces(const float* f, int low, int high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(f + low)), _mm_loadu_ps(f + high), 1);
}

PULL_AVX2 void store_pieces(float* f, int low, int high, __m256 v) {
    _mm_storeu_ps(f + low, _mm256_castps256_ps128(v));
    _mm_storeu_ps(f + high, _mm256_extractf128_ps(v, 1));
}

// The new pieces from the loaded ones and (x0 z0 x1 z1) per half: positions
// put in, velocities damped, y kept as loaded.
PULL_AVX2 __m256 piece_a(__m256 a, __m256 xz, __m256 damping) {
    const __m256 pos = _mm256_shuffle_ps(xz, xz, _MM_SHUFFLE(1, 1, 0, 0));  // x0 x0 z0 z0
    return _mm256_blend_ps(_mm256_blend_ps(a, pos, 0x55), _mm256_mul_ps(a, damping), 0x88);
}

PULL_AVX2 __m256 piece_b(__m256 b, __m256 xz, __m256 damping) {
    return _mm256_blend_ps(_mm256_blend_ps(b, _mm256_mul_ps(b, damping), 0x33), xz, 0x44);
}

PULL_AVX2 __m256 piece_c(__m256 c, __m256 xz, __m256 damping) {
    const __m256 pos = _mm256_shuffle_ps(xz, xz, _MM_SHUFFLE(3, 3, 3, 3));  // z1 in lane 0
    return _mm256_blend_ps(_mm256_mul_ps(c, damping), pos, 0x11);
}

// Eight sparks (48 floats) with AVX2. The compiler cannot vectorise the 24-byte
// records itself, and the plain form above spends most of its time on the
// scalar gather and write-back, so this one moves whole 16-byte pieces and
// sorts x and z out with in-lane shuffles.
//
// Sparks 2j and 2j + 1 fill three 4-float pieces:
//     a = (x0 y0 z0 vx0)   b = (vy0 vz0 x1 y1)   c = (z1 vx1 vy1 vz1)
// Pairs (0,1) and (4,5) go to the low and high halves of one set of three
// registers, pairs (2,3) and (6,7) to another.
PULL_AVX2 void pull_eight_avx2(float* f, __m256 strength) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 damping = _mm256_set1_ps(PULL_DAMPING);
    const __m256 a_p = load_pieces(f, 0, 24), b_p = load_pieces(f, 4, 28), c_p = load_pieces(f, 8, 32);
    const __m256 a_q = load_pieces(f, 12, 36), b_q = load_pieces(f, 16, 40), c_q = load_pieces(f, 20, 44);

    // Per half: (x0 z0 z1 z1), then x1 from b: (x0 z0 x1 z1).
    const __m256 xz_p = _mm256_blend_ps(_mm256_shuffle_ps(a_p, c_p, _MM_SHUFFLE(0, 0, 2, 0)), b_p, 0x44);
    const __m256 xz_q = _mm256_blend_ps(_mm256_shuffle_ps(a_q, c_q, _MM_SHUFFLE(0, 0, 2, 0)), b_q, 0x44);
    // x and z of sparks (0 1 2 3 | 4 5 6 7).
    const __m256 x = _mm256_shuffle_ps(xz_p, xz_q, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 z = _mm256_shuffle_ps(xz_p, xz_q, _MM_SHUFFLE(3, 1, 3, 1));

    const __m256 dx = _mm256_sub_ps(zero, x);
    const __m256 dz = _mm256_sub_ps(zero, z);
    const __m256 length = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dz, dz)));
    // min(length, 1) as std::min gives it: (1 < length) ? 1 : length, NaN included.
    const __m256 m = _mm256_min_ps(one, length);
    const __m256 inv = _mm256_div_ps(one, length);
    const __m256 pulled_x = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(dx, inv), m), strength), x);
    const __m256 pulled_z = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(dz, inv), m), strength), z);
    const __m256 on_axis = _mm256_cmp_ps(length, zero, _CMP_EQ_OQ);
    const __m256 new_x = _mm256_blendv_ps(pulled_x, x, on_axis);
    const __m256 new_z = _mm256_blendv_ps(pulled_z, z, on_axis);

    // Back to (x0 z0 x1 z1) per half, then into the pieces.
    const __m256 out_p = _mm256_unpacklo_ps(new_x, new_z);
    const __m256 out_q = _mm256_unpackhi_ps(new_x, new_z);
    store_pieces(f, 0, 24, piece_a(a_p, out_p, damping));
    store_pieces(f, 4, 28, piece_b(b_p, out_p, damping));
    store_pieces(f, 8, 32, piece_c(c_p, out_p, damping));
    store_pieces(f, 12, 36, piece_a(a_q, out_q, damping));
    store_pieces(f, 16, 40, piece_b(b_q, out_q, damping));
    store_pieces(f, 20, 44, piece_c(c_q, out_q, damping));
}

__attribute__((target("avx2"))) void pull_block_avx2(spark_t* block, float c) {
    const __m256 strength = _mm256_set1_ps(c);
    for (int32_t k = 0; k < PULL_BLOCK; k += 8)
        pull_eight_avx2(&block[k].pos.x, strength);
}

#undef PULL_AVX2

const bool have_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
const bool have_avx2 = false;
void pull_block_avx2(spark_t*, float) {}
#endif

}  // namespace

// Both regions: default team, static schedule without chunk size, so each
// thread owns one contiguous range (of whole blocks, in the pull) and no two
// threads share a spark.
void pull_to_axis(spark_t* sparks, int32_t n, float c) {
    const int32_t blocks = n / PULL_BLOCK + (n % PULL_BLOCK != 0 ? 1 : 0);
#pragma omp parallel for schedule(static)
    for (int32_t b = 0; b < blocks; ++b) {
        spark_t* block = sparks + b * PULL_BLOCK;
        const int32_t count = std::min(PULL_BLOCK, n - b * PULL_BLOCK);
        if (count == PULL_BLOCK && have_avx2)
            pull_block_avx2(block, c);
        else
            pull_block_plain(block, count, c);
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
