#include "effects/common/camera.h"

#include <cmath>

namespace {
constexpr float TAN_HALF_FOV = 0.47381473f;  // bits 0x3ef297d8
constexpr float NEAR_PLANE = 0.001f;
constexpr float FAR_PLANE = 300.0f;
}  // namespace

// The effects' side of the rule by which the host answers storage_t::get,
// float_to_int (ombrix/parameters.cpp), written the same way.
int32_t truncate_to_int32(float value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

glm::ivec2 target_size(glm::vec2 effureso) {
    return glm::ivec2(truncate_to_int32(effureso.x), truncate_to_int32(effureso.y));
}

namespace {
bool usable_extent(float value) {
    return value >= 1.0f && value < 2147483648.0f;
}
}  // namespace

bool resolution_usable(glm::vec2 effureso) {
    return usable_extent(effureso.x) && usable_extent(effureso.y);
}

float aspect_ratio(glm::ivec2 size) {
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 camera_projection(float aspect) {
    // Each operation is rounded to single precision on its own, in this order.
    glm::mat4 p(0.0f);
    p[0][0] = 1.0f / (aspect * TAN_HALF_FOV);
    p[1][1] = 1.0f / TAN_HALF_FOV;
    p[2][2] = -(FAR_PLANE + NEAR_PLANE) / (FAR_PLANE - NEAR_PLANE);
    p[2][3] = -1.0f;
    p[3][2] = -(2.0f * FAR_PLANE * NEAR_PLANE) / (FAR_PLANE - NEAR_PLANE);
    return p;
}
