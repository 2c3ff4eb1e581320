// The spark burst's frame: camera, spark step, upload and the two target blocks.
#include "effects/spark_burst/spark_burst.h"

#include "effects/common/camera.h"
#include "effects/common/finite.h"
#include "effects/common/resolve_block.h"
#include "frame/frame.h"

namespace {

void record_draw_block(glm::ivec2 size, int32_t count) {
    gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_R11F_G11F_B10F);
    gr.op_target2("polysAA", size, 8);
    gr.op_shader(&shader);
    gr.op_func(begin_draw_state);
    gr.op_render(GL_POINTS, count, static_cast<int32_t>(vao));
    gr.op_func(end_draw_state);
    gr.op_return();
}

// Reset (host thread, uses rand) or simulate (parallel regions, no rand).
void step_sparks(int32_t n) {
    if (globals.get("zorv.reset") == 1) {
        reset_sparks(sparks.data(), directions.data(), n);
        return;
    }
    (void)globals.get("frameskip");  // read every simulated frame, not used
    // An infinite strength would put 0 * inf = NaN into the positions.
    const float center = finite_or_zero(globals.getf("zorv.center"));
    // The pull's region ends in its barrier before integration starts.
    if (center > PULL_THRESHOLD)
        pull_to_axis(sparks.data(), n, center);
    integrate_sparks(sparks.data(), n);
}

}  // namespace

void build_render_order() {
    const glm::vec2 effureso = globals.getvec2("effureso");
    (void)globals.getf("effutime");  // begin_draw_state reads it again for the upload

    // A resolution that truncates below 1 (or past the 32-bit range) would
    // give GL an empty target and the camera a 0/0 or infinite aspect. Such a
    // frame records nothing: the sparks stand still and keep their upload,
    // and the matrix of the last usable frame stays.
    if (!resolution_usable(effureso))
        return;

    const glm::ivec2 size = target_size(effureso);
    mvp = spark_mvp(size);

    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const int32_t n = static_cast<int32_t>(sparks.size());
    step_sparks(n);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * static_cast<GLsizeiptr>(sizeof(spark_t)),
                 n < 1 ? nullptr : sparks.data(), GL_STREAM_DRAW);

    record_resolve_block(size);
    record_draw_block(size, n);
}
