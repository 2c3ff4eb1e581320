// Host parameters arrive unchecked. A NaN or infinite value would reach GL as
// a uniform (a NaN colour stays in every pixel it is blended into), or turn
// the spark burst's pull into NaN positions that the sparks keep for good;
// such a value is read as 0 instead. Finite values pass unchanged.
#pragma once

#include <cmath>

inline float finite_or_zero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
