// lopmere.so: the wave ripple's globals, start-up and teardown. A 234 x 46
// height field lives in the host's targets "waves" and "waves2"; every frame
// "waves" receives a copy of "waves2", then one full-target pass writes the
// next step into "waves2" from "waves" and the alpha of "polys". The plug-in
// keeps no copy of the field.
#include "effects/wave_ripple/wave_ripple.h"

#include "effects/wave_ripple/shaders.h"
#include "frame/frame.h"

// When these are built and released: frame/frame.h.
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

// The sampler is the effect's only GL object. Deleting it here keeps each load
// from leaving one sampler behind in the host's context.
void teardown_effect() {
    if (sampler != 0) {
        glDeleteSamplers(1, &sampler);
        sampler = 0;
    }
}
