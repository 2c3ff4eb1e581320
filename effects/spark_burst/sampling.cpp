#include "effects/spark_burst/spark.h"

#include "effects/common/random_byte.h"

#include <cmath>

namespace {

// A random byte float f mapped to [-1, 1) as (f + f) - 1.
float to_signed_unit(float f) {
    return (f + f) - 1.0f;
}

}  // namespace

glm::vec3 sample_direction() {
    for (;;) {
        const glm::vec3 f = random_byte_vec3();
        const float x = to_signed_unit(f.x);
        const float y = to_signed_unit(f.y);
        const float z = to_signed_unit(f.z);
        // x and y squared and summed first, then z: the order fixes the bits.
        const float s = (x * x + y * y) + z * z;
        const float length = std::sqrt(s);
        if (length > 1.0f)
            continue;
        // The origin passes the test but has no direction; give it a fixed
        // one instead of the NaN that 0 * (1 / 0) would put into the buffer.
        if (length == 0.0f)
            return ZERO_CANDIDATE_DIRECTION;
        const float inv = 1.0f / length;
        return glm::vec3(x * inv, y * inv, z * inv);
    }
}
