// A test effect. Its hooks and its one global report to the host through
// parameter reads, so that a test sees when the frame runs them; init_effect
// fills the texture list with as many noise textures as "probe.textures" says.
#include "frame/frame.h"

namespace {

struct effect_global_t {
    ~effect_global_t() { globals.get("probe.effect_global_destroyed"); }
};
effect_global_t effect_global;

}  // namespace

void init_effect() {
    const int count = globals.get("probe.textures");
    for (int k = 0; k < count; ++k)
        add_texture_noise(glm::ivec2(k + 1, 1), "probe");
}

void build_render_order() { globals.get("probe.build_render_order"); }

void teardown_effect() { globals.get("probe.teardown_effect"); }
