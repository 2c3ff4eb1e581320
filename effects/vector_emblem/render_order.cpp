// The vector emblem's frame: the draw block into "polysAA", then its resolve
// into "polys", and the uniforms set while the draw block runs.
#include "effects/vector_emblem/vector_emblem.h"

#include "effects/common/camera.h"
#include "effects/common/draw_targets.h"
#include "frame/frame.h"

namespace {

// Nothing is copied into "polysAA" before the draw, and no callback follows
// it: the emblem changes no GL state that would need undoing.
void record_draw_block(glm::ivec2 size) {
    open_draw_block(size);
    gr.op_shader(&shader);
    gr.op_func(begin_draw_state);
    gr.op_render(GL_TRIANGLES, vertex_count, static_cast<int32_t>(vao));
    gr.op_return();
}

}  // namespace

void build_render_order() {
    const glm::ivec2 size = target_size(globals.getvec2("effureso"));
    // The ratio of the truncated sizes. A height of 0 gives an infinite or NaN
    // ratio; the blocks are recorded all the same.
    aspect = glm::vec2(aspect_ratio(size), 1.0f);
    // Read for the host, which sees every read a frame makes; the emblem
    // draws without it.
    (void)globals.getf("effutime");

    // Recorded draw first, where the other two effects record the resolve
    // first: the host's order solver runs the draw before the resolve either way.
    record_draw_block(size);
    record_resolve_block(size);
}

void begin_draw_state() {
    // Read while the host executes the block, so a change of "quelde.as" or
    // "quelde.mycol" after the recording shows in this draw. Each value is
    // fetched before its location and goes to GL as the host gives it: the
    // emblem does not blend and is drawn anew every frame, so no value stays
    // in the picture past the frame that sets it. Locations go to GL as the
    // host answers them.
    const float scale = globals.getf("quelde.as");
    const int scale_location = shader.uniform("u_as");
    glUniform1f(scale_location, scale);
    const glm::vec3 colour = globals.getvec3("quelde.mycol");
    const int colour_location = shader.uniform("u_mycol");
    glUniform3f(colour_location, colour.x, colour.y, colour.z);
    const int aspect_location = shader.uniform("u_myaspect");
    glUniform2f(aspect_location, aspect.x, aspect.y);
    // Blending, depth and culling are left as the host has them.
}
