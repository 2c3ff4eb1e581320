/*
 * Builds the line field's matrix from the aspect ratio and two turns. The rotation helpers take
 * ready cosines and sines, so constant and run-time turns share them.
 */
#include "effects/line_field/line_field_camera.h"

#include "effects/common/camera.h"

#include <cmath>

namespace {

// cos and sin of HALF_TURN / 2 (1.5707951) in single precision: the quarter
// turn is taken with these constants, not evaluated, and is not exact.
constexpr float QUARTER_COS = 1.2675908e-6f;
constexpr float QUARTER_SIN = 1.0f;

// Columns as glm stores them: m[column][row].
glm::mat4 rotation_x(float c, float s) {
    return glm::mat4(1.0f, 0.0f, 0.0f, 0.0f,
                     0.0f, c, s, 0.0f,
                     0.0f, -s, c, 0.0f,
                     0.0f, 0.0f, 0.0f, 1.0f);
}

glm::mat4 rotation_y(float c, float s) {
    return glm::mat4(c, 0.0f, -s, 0.0f,
                     0.0f, 1.0f, 0.0f, 0.0f,
                     s, 0.0f, c, 0.0f,
                     0.0f, 0.0f, 0.0f, 1.0f);
}

glm::mat4 rotation_z(float c, float s) {
    return glm::mat4(c, s, 0.0f, 0.0f,
                     -s, c, 0.0f, 0.0f,
                     0.0f, 0.0f, 1.0f, 0.0f,
                     0.0f, 0.0f, 0.0f, 1.0f);
}

glm::mat4 view_translation() {
    glm::mat4 t(1.0f);
    t[3] = glm::vec4(0.0f, 0.0f, -1.0f, 1.0f);
    return t;
}

}  // namespace

glm::mat4 line_field_mvp(float aspect, float rotta, float rotta2) {
    // `rotta` counts half turns while `rotta2` is already in radians: 0.5 gives 1.570795 here, but
    // stays 0.5 there.
    const float theta1 = rotta * HALF_TURN;
    const float c1 = std::cos(theta1);
    const float s1 = std::sin(theta1);
    const float c2 = std::cos(rotta2);
    const float s2 = std::sin(rotta2);

    const glm::mat4 quarter = rotation_x(QUARTER_COS, QUARTER_SIN);
    glm::mat4 model = quarter;
    model = model * rotation_z(c1, s1);
    model = model * rotation_y(c2, s2);
    // The last factor acts on a vertex first: (x, y, 0) lands at about (x, 0, y), the plane within
    // which rotation_y then turns it, before rotation_z tips that plane.
    model = model * quarter;
    return camera_projection(aspect) * view_translation() * model;
}
