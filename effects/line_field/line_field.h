// Globals and callbacks of the line field (brantic.so). One set per loaded
// plug-in, touched on the host's thread only.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

extern std::vector<glm::vec2> chord_verts;  // 40000 line-list points after init_effect; its size is the draw count
extern uint32_t vao;                        // vertex array, attribute 0 = chord_verts; 0 until init_effect
extern uint32_t vbo;                        // vertex buffer of chord_verts; 0 until init_effect
extern glm::mat4 mvp;                       // identity at load, rewritten by every builder call
extern float line_width;                    // 0 at load, width / 7502 after every builder call

// Handed to the host with op_func; run around the draw with the shader in use.
void begin_draw_state();  // uniforms, line width, additive blending on
void end_draw_state();    // blending off; blend function and line width stay
