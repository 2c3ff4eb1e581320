// lopmere.so: the wave ripple. A 234 x 46 height field lives in the host's
// targets "waves" and "waves2"; every frame "waves" receives a copy of
// "waves2", then one full-target pass writes the next step into "waves2" from
// "waves" and the alpha of "polys". The plug-in keeps no copy of the field.
#include "effects/wave_ripple/shaders.h"
#include "frame/frame.h"

#include <cstdint>

// Size of both wave targets, whatever the output resolution.
constexpr glm::ivec2 WAVE_SIZE(234, 46);

// Nearest-texel, clamped reads of the input; zero until init_effect.
uint32_t sampler;

void init_effect() {
    shader.createshaders(nullptr, nullptr, FRAGMENT_SHADER);
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL_CLAMP, not GL_CLAMP_TO_EDGE: the host's compatibility context takes it.
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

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

// The sampler is the effect's only GL object. Deleting it here keeps each load
// from leaving one sampler behind in the host's context.
void teardown_effect() {
    if (sampler != 0) {
        glDeleteSamplers(1, &sampler);
        sampler = 0;
    }
}
