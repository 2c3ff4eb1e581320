// Host parameters arrive unchecked. Where a NaN or infinite value would stay
// in the picture, it is read as 0: the spark burst's pull strength (NaN
// positions the sparks keep for good), its colour fade and the line field's
// contraction (a NaN colour or vertex stays in every pixel it is blended
// into), and the line field's turns (a NaN matrix). Finite values pass
// unchanged. Values that change no picture for longer than their frame go to
// GL as the host gives them.
#pragma once

#include <cmath>

inline float finite_or_zero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
