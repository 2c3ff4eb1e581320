// The wave ripple's frame: the copy of the field into "waves" and the pass
// that writes its next step into "waves2".
#include "effects/wave_ripple/wave_ripple.h"

#include "frame/frame.h"

namespace {

// Size of both wave targets, whatever the output resolution.
constexpr glm::ivec2 WAVE_SIZE(234, 46);

}  // namespace

// The two targets never swap roles: "waves" only receives the copy, "waves2"
// only the pass. Whichever block the host runs first, the field advances one
// step per frame.
void build_render_order() {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RG16F);
    gr.op_target2("waves", WAVE_SIZE, 0);
    gr.op_blitfb("waves2");
    gr.op_return();

    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RG16F);
    gr.op_target2("waves2", WAVE_SIZE, 0);
    gr.op_shader(&shader);
    gr.op_texsmp("u_inputtex", "polys", sampler);
    gr.op_texsmp("u_oldtex", "waves", sampler);
    gr.op_blit();
    gr.op_return();
}
