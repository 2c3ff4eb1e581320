/*
 * Records a resolve by target name; `size` must match what "polysAA" was drawn at.
 */
#include "effects/common/resolve_block.h"

#include "host/ombrix.h"

void record_resolve_block(glm::ivec2 size) {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_R11F_G11F_B10F);
    gr.op_target2("polys", size, 0);
    gr.op_blitfb("polysAA");
    gr.op_return();
}
