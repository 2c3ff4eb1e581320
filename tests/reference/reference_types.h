// The records of reference_values.h, which make_reference.py writes, and the
// checksum both sides compute over a whole upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reference {

constexpr int SPARK_SAMPLE_COUNT = 6;

// Frames of the spark burst with the same parameters, and what the last of
// them uploads.
struct spark_frame_t {
    int reset;                                    // "zorv.reset"
    uint32_t center;                              // bits of "zorv.center"
    int frames;                                   // how many frames in a row
    uint64_t checksum;                            // of all 90000 records
    uint32_t samples[SPARK_SAMPLE_COUNT][6];      // pos then vel of each SAMPLED_SPARKS record
};

struct sampled_point_t {
    int index;
    uint32_t xy[2];
};

// "effureso" (and the line field's turns) as the host hands them, and u_mvp.
struct camera_case_t {
    uint32_t effureso_x, effureso_y;
    uint32_t rotta, rotta2;  // 0 for the spark burst
    uint32_t matrix[16];     // column by column
};

struct line_width_t {
    uint32_t effureso_x, effureso_y;
    uint32_t width;
};

// The sum of every little-endian 32-bit word times K^(i + 1) for word i,
// modulo 2^64, K odd: any change of a single word changes it, and the same
// words in another order give another sum.
inline uint64_t reference_checksum(const unsigned char* bytes, size_t size) {
    constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
    uint64_t sum = 0;
    uint64_t weight = 1;
    for (size_t offset = 0; offset + 4 <= size; offset += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + offset, sizeof word);
        weight *= K;
        sum += static_cast<uint64_t>(word) * weight;
    }
    return sum;
}

}  // namespace reference
