// Resolution rule and camera convention shared by the effects that draw
// through a perspective camera (spark burst, line field) or size their
// targets from "effureso" (those two and the vector emblem).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>

// A component of "effureso" truncated toward zero to a signed 32-bit integer.
// NaN gives 0 and values beyond the 32-bit range saturate, so the conversion
// is defined for every float.
int32_t truncate_to_int32(float value);

// (w, h): "effureso" truncated component by component.
glm::ivec2 target_size(glm::vec2 effureso);

// Whether "effureso" truncates to a target size the camera and GL can take:
// both components at least 1 and inside the signed 32-bit range (NaN fails).
// Outside it the aspect ratio is 0/0, infinite or negative and the targets
// empty or negative.
bool resolution_usable(glm::vec2 effureso);

// float(w) / float(h), one single-precision division.
float aspect_ratio(glm::ivec2 size);

// Right-handed perspective, clip depth -1..1, tan(vertical half-angle)
// 0.47381473, near 0.001, far 300: built from the tangent, not from an angle.
glm::mat4 camera_projection(float aspect);
