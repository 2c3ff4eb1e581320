// A test-only effect: records the blocks that "probe.mode" asks for, so the
// host's execution of orders can be checked on real GL.
//
//   1 fill      "probe" (4x4, "probe.samples") drawn with op_render in
//               "probe.colour", additively; resolved into "probe_resolved"
//               when multisample
//   2 depend    "second" = "first" + "probe.colour", recorded before "first"
//   3 cycle     "ring" copies "ring2", then "ring2" = "ring" + "probe.colour"
//   4 backdrop  "probe" starts from a copy of "backdrop" and draws nothing
//   5 time      "probe" = (u_time, 0, 0, 1) by a full-target pass
//   6 broken    "probe" drawn with a shader that does not compile
//   7 unheld    "probe" = "nowhere" + "probe.colour", sampling a target nobody writes
//   8 unlinked  "probe" drawn with a shader whose stages do not link
//   9 sized     "probe" of "probe.size" texels and "probe.samples", filled
//  10 gl error  "probe" filled by a callback that also makes a GL error
#include "frame/frame.h"

#include <GL/glew.h>

#ifdef PROBE_COUNTS
// Defined by the test executable that loads this probe.
extern int probe_builds;
extern int probe_firsts;
extern int probe_lasts;
#endif

namespace {

shader_t mesh_shader;
shader_t add_shader;
shader_t time_shader;
shader_t broken_shader;
shader_t unlinked_shader;
GLuint vao = 0;
GLuint vbo = 0;

const char* const FILL_FRAGMENT =
    "\nout vec4 colour;\nuniform vec4 u_colour;\nvoid main() { colour = u_colour; }\n";
const char* const MESH_VERTEX =
    "\nlayout(location = 0) in vec2 a_pos;\nvoid main() { gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
const char* const ADD_FRAGMENT =
    "\nin vec2 v_uv;\nin vec2 v_uv2;\nout vec4 colour;\nuniform sampler2D u_src;\n"
    "uniform vec4 u_colour;\nvoid main() { colour = texture(u_src, v_uv) + u_colour; }\n";
const char* const TIME_FRAGMENT =
    "\nout vec4 colour;\nvoid main() { colour = vec4(u_time, 0.0, 0.0, 1.0); }\n";
const char* const BROKEN_FRAGMENT = "\nout vec4 colour;\nvoid main() { colour = nonsense; }\n";
// Calls a function that no stage defines: it compiles, but does not link.
const char* const UNLINKED_FRAGMENT =
    "\nout vec4 colour;\nvec4 unwritten();\nvoid main() { colour = unwritten(); }\n";

void set_colour() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const glm::vec3 c = globals.getvec3("probe.colour");
    glUniform4f(glGetUniformLocation(static_cast<GLuint>(program), "u_colour"), c.x, c.y, c.z, 1.0f);
}

void blend_additively() {
    set_colour();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

// An enable of no capability: GL_INVALID_ENUM.
void colour_and_gl_error() {
    set_colour();
    glEnable(0);
}

void open(const char* target, int samples, glm::ivec2 size = glm::ivec2(4, 4)) {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RGBA32F);
    gr.op_target2(target, size, samples);
}

}  // namespace

void init_effect() {
#ifdef PROBE_COUNTS
    ++probe_firsts;
#endif
    shader.createshaders(nullptr, nullptr, FILL_FRAGMENT);
    mesh_shader.createshaders(MESH_VERTEX, nullptr, FILL_FRAGMENT);
    add_shader.createshaders(nullptr, nullptr, ADD_FRAGMENT);
    time_shader.createshaders(nullptr, nullptr, TIME_FRAGMENT);
    broken_shader.createshaders(nullptr, nullptr, BROKEN_FRAGMENT);
    unlinked_shader.createshaders(nullptr, nullptr, UNLINKED_FRAGMENT);
    // One triangle that covers the whole target.
    const float corners[6] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

void build_render_order() {
#ifdef PROBE_COUNTS
    ++probe_builds;
#endif
    switch (globals.get("probe.mode")) {
    case 1: {
        const int samples = globals.get("probe.samples");
        open("probe", samples);
        gr.op_shader(&mesh_shader);
        gr.op_func(blend_additively);
        gr.op_render(GL_TRIANGLES, 3, static_cast<int32_t>(vao));
        gr.op_return();
        if (samples > 0) {
            open("probe_resolved", 0);
            gr.op_blitfb("probe");
            gr.op_return();
        }
        break;
    }
    case 2:
        open("second", 0);
        gr.op_shader(&add_shader);
        gr.op_texsmp("u_src", "first", 0);
        gr.op_func(set_colour);
        gr.op_blit();
        gr.op_return();
        open("first", 0);
        gr.op_shader(&shader);
        gr.op_func(set_colour);
        gr.op_blit();
        gr.op_return();
        break;
    case 3:
        open("ring", 0);
        gr.op_blitfb("ring2");
        gr.op_return();
        open("ring2", 0);
        gr.op_shader(&add_shader);
        gr.op_texsmp("u_src", "ring", 0);
        gr.op_func(set_colour);
        gr.op_blit();
        gr.op_return();
        break;
    case 4:
        open("probe", 0);
        gr.op_blitfb("backdrop");
        gr.op_return();
        break;
    case 5:
        open("probe", 0);
        gr.op_shader(&time_shader);
        gr.op_blit();
        gr.op_return();
        break;
    case 6:
    case 8:
        open("probe", 0);
        gr.op_shader(globals.get("probe.mode") == 6 ? &broken_shader : &unlinked_shader);
        gr.op_func(set_colour);
        gr.op_blit();
        gr.op_return();
        break;
    case 7:
        open("probe", 0);
        gr.op_shader(&add_shader);
        gr.op_texsmp("u_src", "nowhere", 0);
        gr.op_func(set_colour);
        gr.op_blit();
        gr.op_return();
        break;
    case 9:
    case 10: {
        const glm::vec2 size = globals.getvec2("probe.size");
        open("probe", globals.get("probe.samples"), glm::ivec2(size));
        gr.op_shader(&shader);
        gr.op_func(globals.get("probe.mode") == 9 ? set_colour : colour_and_gl_error);
        gr.op_blit();
        gr.op_return();
        break;
    }
    default:
        break;
    }
}

void teardown_effect() {
#ifdef PROBE_COUNTS
    ++probe_lasts;
#endif
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}
