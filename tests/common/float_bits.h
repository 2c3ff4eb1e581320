// A float's bit pattern and back, for the tests that compare numbers exactly:
// equal bits also tell -0 from 0 and one NaN from another.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bits(float value) {
    uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    return u;
}

inline float from_bits(uint32_t u) {
    float value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}
