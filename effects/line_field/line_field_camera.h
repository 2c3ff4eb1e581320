// The line field's camera: the shared perspective projection, a view one unit
// in front of the figure and a model turned by the two rotation parameters.
#pragma once

#include <glm/mat4x4.hpp>

// 3.14159 as a single-precision constant (3.1415901), not pi: it scales
// "brantic.rotta" into radians, and half of it is the quarter turn about x.
constexpr float HALF_TURN = 3.14159f;

// P * T(0, 0, -1) * Rx(HALF_TURN / 2) * Rz(rotta * HALF_TURN) * Ry(rotta2)
// * Rx(HALF_TURN / 2), in single precision and in this order. Only the sines
// and cosines of rotta * HALF_TURN and of rotta2 are evaluated at run time.
glm::mat4 line_field_mvp(float aspect, float rotta, float rotta2);
