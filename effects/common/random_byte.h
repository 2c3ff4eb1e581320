// Random byte floats: the only randomness of the spark burst and the line
// field. Built from the runtime's `rand`, which the plug-ins never seed; the
// order of the calls is part of the geometry, so these are bit for bit.
#pragma once

#include <glm/vec3.hpp>

// Four rand() calls, each % 255, as the bytes of a 32-bit number (first call
// lowest), times 2^-32: 0 to 0.99607843, never 1.
float random_byte_float();

// Twelve rand() calls interleaved over the components: calls 1, 4, 7, 10 are
// the bytes of z, calls 2, 5, 8, 11 of y, calls 3, 6, 9, 12 of x, lowest first.
glm::vec3 random_byte_vec3();
