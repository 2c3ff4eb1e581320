// Globals and callbacks of the spark burst (zorvane.so). One set per loaded
// plug-in, touched on the host's thread only; the two parallel regions of the
// frame step touch `sparks` alone.
#pragma once

#include "effects/spark_burst/spark.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

extern std::vector<spark_t> sparks;        // NUM_SPARKS records after init_effect, empty before
extern std::vector<glm::vec3> directions;  // each spark's unit direction, read by the reset
extern uint32_t vao;                       // vertex array: attribute 0 = spark_t::pos
extern uint32_t vbo;                       // vertex buffer, store given anew every frame
extern glm::mat4 mvp;                      // identity at load, rewritten every frame

// Callbacks around the draw of the sparks, run by the host with `shader` bound.
void begin_draw_state();  // uploads u_mvp, u_effutime, u_colorfade; additive blending on
void end_draw_state();    // blending off; the blend function (ONE, ONE) stays
