// A test-only effect with one entry in its texture list, read from the PNG
// file TEXTURE_PROBE_PNG: every frame it copies that texture, sampled by its
// name, into the 2x2 target "seen" with a full-target pass.
#include "frame/frame.h"

#include <cstdlib>

namespace {

const char* const COPY_FRAGMENT =
    "\nin vec2 v_uv;\nout vec4 colour;\nuniform sampler2D u_src;\n"
    "void main() { colour = texture(u_src, v_uv); }\n";

}  // namespace

void init_effect() {
    shader.createshaders(nullptr, nullptr, COPY_FRAGMENT);
    add_texture_file(TEXTURE_PROBE_PNG, "probe_texture");
}

void build_render_order() {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RGBA32F);
    gr.op_target2("seen", glm::ivec2(2, 2), 0);
    gr.op_shader(&shader);
    gr.op_texsmp("u_src", "probe_texture", 0);
    gr.op_blit();
    gr.op_return();
}

void teardown_effect() {
    // The frame never frees its name copies; this test effect gives them back
    // so that the leak checker reports only real leaks.
    for (texture_t& entry : textures) {
        std::free(entry.name);
        entry.name = nullptr;
    }
}
