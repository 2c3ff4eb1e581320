/*
 * Records orders on the host's solver for drawing multisampled and for resolving. Both blocks
 * share one format and must get the same size, and the copy finds its source by name.
 */
#include "effects/common/draw_targets.h"

#include "host/ombrix.h"

namespace {
// No alpha channel: what reads "polys" sees alpha 1.
constexpr unsigned TARGET_FORMAT = GL_R11F_G11F_B10F;
constexpr char DRAW_TARGET[] = "polysAA";
constexpr char RESOLVED_TARGET[] = "polys";
constexpr int DRAW_SAMPLES = 8;
}  // namespace

void open_draw_block(glm::ivec2 size) {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TARGET_FORMAT);
    gr.op_target2(DRAW_TARGET, size, DRAW_SAMPLES);
}

void record_resolve_block(glm::ivec2 size) {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TARGET_FORMAT);
    gr.op_target2(RESOLVED_TARGET, size, 0);
    gr.op_blitfb(DRAW_TARGET);
    gr.op_return();
}
