// The spark burst's camera: the shared projection seen from a fixed eye.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

// perspective(aspect of size) * translation (0, 0, -2) * identity.
glm::mat4 spark_mvp(glm::ivec2 size);
