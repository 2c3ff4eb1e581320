// Globals and callback of the vector emblem (quelde.so). One set per loaded
// plug-in, touched on the host's thread only.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

// Zero-filled at load; none has an initialiser of its own.
extern glm::vec2 aspect;       // (w / h, 1) of the latest recording, read by begin_draw_state
extern int32_t vertex_count;   // emblem_vertex_t records in vbo, set once by init_effect
extern uint32_t vao;           // vertex array describing vbo
extern uint32_t vbo;           // the emblem's triangles, uploaded once

// Before the draw, with the emblem's program in use: scale, colour, aspect.
void begin_draw_state();
