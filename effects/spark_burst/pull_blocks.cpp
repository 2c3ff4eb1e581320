#include "effects/spark_burst/pull_blocks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

constexpr float PULL_DAMPING = 0.99f;
constexpr float PULL_CAP = 1.0f;

// Any count up to PULL_BLOCK, on any processor: x and z are gathered into local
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

// The AVX-512 form: sixteen sparks (96 floats, six registers) a step. Two-
// source permutes take x and z out of the six registers in seven steps, and
// put them back with one permute and one masked move per register; the
// velocities are damped by a masked multiply, which leaves every other lane
// as loaded. Same operations in the same order as the other forms.
#define PULL_AVX512 __attribute__((target("avx512f"), always_inline)) inline

// GCC 12's own _mm512_sqrt_ps and _mm512_min_ps start from an undefined
// vector, which -Wuninitialized (or, at some optimisation levels,
// -Wmaybe-uninitialized) reports at every use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

struct lanes_t {
    int32_t lane[16];
};

// Index vector for _mm512_permutex2var_ps: lane l takes `source(l)`.
template <typename source_t>
constexpr lanes_t make_lanes(source_t source) {
    lanes_t lanes{};
    for (int32_t l = 0; l < 16; ++l)
        lanes.lane[l] = source(l);
    return lanes;
}

// Float f of sixteen sparks is x of spark f / 6 when f % 6 == 0, z when 2,
// the velocity when 3, 4 or 5.
constexpr uint32_t lane_mask(int32_t reg, bool (*wanted)(int32_t)) {
    uint32_t mask = 0;
    for (int32_t l = 0; l < 16; ++l)
        if (wanted((16 * reg + l) % 6))
            mask |= 1u << l;
    return mask;
}
constexpr bool is_position_xz(int32_t r) { return r == 0 || r == 2; }
constexpr bool is_velocity(int32_t r) { return r >= 3; }

// The gather: from registers (2j, 2j + 1), floats 32j..32j+31, the x of the
// sparks there to lanes 0.., their z to lanes 8..
constexpr lanes_t gather_pair(int32_t j) {
    return make_lanes([j](int32_t l) {
        const int32_t first = 32 * j;
        const int32_t first_x = (first + 5) / 6;        // first spark whose x is here
        const int32_t first_z = (first + 3) / 6;        // first spark whose z is here
        const int32_t f = l < 8 ? 6 * (first_x + l) : 6 * (first_z + l - 8) + 2;
        return f - first < 32 ? f - first : 0;
    });
}
constexpr lanes_t GATHER_01 = gather_pair(0), GATHER_23 = gather_pair(1), GATHER_45 = gather_pair(2);
// Pairs (0,1) hold sparks 0..5 (x) and 0..4 (z), (2,3) sparks 6..10 and
// 5..10, (4,5) sparks 11..15 both.
constexpr lanes_t X_FROM_0123 = make_lanes([](int32_t l) { return l < 6 ? l : 16 + l - 6; });
constexpr lanes_t Z_FROM_0123 = make_lanes([](int32_t l) { return l < 5 ? 8 + l : 16 + 8 + l - 5; });
constexpr lanes_t X_FROM_45 = make_lanes([](int32_t l) { return l >= 11 ? l - 11 : 0; });
constexpr lanes_t Z_FROM_45 = make_lanes([](int32_t l) { return l >= 11 ? 8 + l - 11 : 0; });
constexpr uint32_t LANES_11_TO_15 = 0xF800u;
// The scatter into register r: x of spark f / 6 from table 0, z from table 1.
constexpr lanes_t scatter(int32_t reg) {
    return make_lanes([reg](int32_t l) {
        const int32_t f = 16 * reg + l;
        return f % 6 == 0 ? f / 6 : f % 6 == 2 ? 16 + f / 6 : 0;
    });
}
constexpr lanes_t SCATTER[6] = {scatter(0), scatter(1), scatter(2), scatter(3), scatter(4), scatter(5)};
constexpr uint32_t POSITION_XZ[6] = {lane_mask(0, is_position_xz), lane_mask(1, is_position_xz),
                                     lane_mask(2, is_position_xz), lane_mask(3, is_position_xz),
                                     lane_mask(4, is_position_xz), lane_mask(5, is_position_xz)};
constexpr uint32_t VELOCITY[6] = {lane_mask(0, is_velocity), lane_mask(1, is_velocity), lane_mask(2, is_velocity),
                                  lane_mask(3, is_velocity), lane_mask(4, is_velocity), lane_mask(5, is_velocity)};

PULL_AVX512 __m512i lanes_vector(const lanes_t& lanes) { return _mm512_loadu_si512(lanes.lane); }

PULL_AVX512 void pull_sixteen_avx512(float* f, __m512 strength) {
    const __m512 zero = _mm512_setzero_ps();
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 damping = _mm512_set1_ps(PULL_DAMPING);
    __m512 v[6];
    for (int r = 0; r < 6; ++r)
        v[r] = _mm512_loadu_ps(f + 16 * r);

    const __m512 p01 = _mm512_permutex2var_ps(v[0], lanes_vector(GATHER_01), v[1]);
    const __m512 p23 = _mm512_permutex2var_ps(v[2], lanes_vector(GATHER_23), v[3]);
    const __m512 p45 = _mm512_permutex2var_ps(v[4], lanes_vector(GATHER_45), v[5]);
    const __m512 x = _mm512_mask_permutexvar_ps(_mm512_permutex2var_ps(p01, lanes_vector(X_FROM_0123), p23),
                                                LANES_11_TO_15, lanes_vector(X_FROM_45), p45);
    const __m512 z = _mm512_mask_permutexvar_ps(_mm512_permutex2var_ps(p01, lanes_vector(Z_FROM_0123), p23),
                                                LANES_11_TO_15, lanes_vector(Z_FROM_45), p45);

    const __m512 dx = _mm512_sub_ps(zero, x);
    const __m512 dz = _mm512_sub_ps(zero, z);
    const __m512 length = _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dz, dz)));
    // min(length, 1) as std::min gives it: (1 < length) ? 1 : length, NaN included.
    const __m512 m = _mm512_min_ps(one, length);
    const __m512 inv = _mm512_div_ps(one, length);
    const __m512 pulled_x = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(dx, inv), m), strength), x);
    const __m512 pulled_z = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(dz, inv), m), strength), z);
    const __mmask16 on_axis = _mm512_cmp_ps_mask(length, zero, _CMP_EQ_OQ);
    const __m512 new_x = _mm512_mask_blend_ps(on_axis, pulled_x, x);
    const __m512 new_z = _mm512_mask_blend_ps(on_axis, pulled_z, z);

    for (int r = 0; r < 6; ++r) {
        const __m512 damped = _mm512_mask_mul_ps(v[r], static_cast<__mmask16>(VELOCITY[r]), v[r], damping);
        const __m512 positions = _mm512_permutex2var_ps(new_x, lanes_vector(SCATTER[r]), new_z);
        _mm512_storeu_ps(f + 16 * r, _mm512_mask_blend_ps(static_cast<__mmask16>(POSITION_XZ[r]), damped, positions));
    }
}

__attribute__((target("avx512f"))) void pull_block_avx512(spark_t* block, float c) {
    const __m512 strength = _mm512_set1_ps(c);
    for (int32_t k = 0; k < PULL_BLOCK; k += 16)
        pull_sixteen_avx512(&block[k].pos.x, strength);
}

#pragma GCC diagnostic pop
#undef PULL_AVX512

#endif  // __x86_64__

}  // namespace

bool pull_form_available(pull_form_t form) {
#if defined(__x86_64__)
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    static const bool avx512 = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") != 0);
    return form == pull_form_t::plain || (form == pull_form_t::avx2 && avx2) ||
           (form == pull_form_t::avx512 && avx512);
#else
    return form == pull_form_t::plain;
#endif
}

pull_form_t widest_pull_form() {
    static const pull_form_t widest = pull_form_available(pull_form_t::avx512) ? pull_form_t::avx512
                                      : pull_form_available(pull_form_t::avx2)  ? pull_form_t::avx2
                                                                                : pull_form_t::plain;
    return widest;
}

void pull_block(pull_form_t form, spark_t* block, int32_t count, float c) {
#if defined(__x86_64__)
    if (count == PULL_BLOCK && form == pull_form_t::avx512 && pull_form_available(form))
        return pull_block_avx512(block, c);
    if (count == PULL_BLOCK && form == pull_form_t::avx2 && pull_form_available(form))
        return pull_block_avx2(block, c);
#endif
    pull_block_plain(block, count, c);
}
