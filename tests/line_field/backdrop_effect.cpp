// A test-only effect that paints the target "backdrop" in one colour, so the
// line field's draw block has something to copy and draw over.
//
// "backdrop" has the size of "effureso" and asks for 8 samples like the line
// field's "polysAA": the host copies between multisample targets only when
// their sample counts and sizes agree. Its colour is "backdrop.colour".
#include "frame/frame.h"

#include "effects/common/camera.h"

#include <GL/glew.h>

namespace {

const char* const FILL_FRAGMENT =
    "\nout vec4 colour;\nuniform vec3 u_colour;\nvoid main() { colour = vec4(u_colour, 1.0); }\n";

void set_colour() {
    const glm::vec3 c = globals.getvec3("backdrop.colour");
    glUniform3f(shader.uniform("u_colour"), c.x, c.y, c.z);
}

}  // namespace

void init_effect() {
    shader.createshaders(nullptr, nullptr, FILL_FRAGMENT);
}

void build_render_order() {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_R11F_G11F_B10F);
    gr.op_target2("backdrop", target_size(globals.getvec2("effureso")), 8);
    gr.op_shader(&shader);
    gr.op_func(set_colour);
    gr.op_blit();
    gr.op_return();
}

void teardown_effect() {}
