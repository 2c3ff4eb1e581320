// The spark burst's frame: camera, spark step, upload and the two target
// blocks; and the GL state set around the draw.
#include "effects/spark_burst/spark_burst.h"

#include "effects/common/camera.h"
#include "effects/common/draw_targets.h"
#include "effects/common/finite.h"
#include "effects/spark_burst/spark_camera.h"
#include "frame/frame.h"

#include <glm/gtc/type_ptr.hpp>

namespace {

void record_draw_block(glm::ivec2 size, int32_t count) {
    open_draw_block(size);
    gr.op_shader(&shader);
    gr.op_func(begin_draw_state);
    gr.op_render(GL_POINTS, count, static_cast<int32_t>(vao));
    gr.op_func(end_draw_state);
    gr.op_return();
}

}  // namespace

void build_render_order() {
    const glm::vec2 effureso = globals.getvec2("effureso");
    // Read for the host, which sees every read a frame makes; the value
    // uploaded is the one begin_draw_state reads when the draw runs.
    (void)globals.getf("effutime");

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
    // A reset frame reads neither of the step's other keys.
    const bool reset = globals.get("zorv.reset") == 1;
    float center = 0.0f;
    if (!reset) {
        // Read for the host on every simulated frame; the step has no use for it.
        (void)globals.get("frameskip");
        // An infinite strength would put 0 * inf = NaN into the positions.
        center = finite_or_zero(globals.getf("zorv.center"));
    }
    step_sparks(sparks.data(), directions.data(), n, reset, center);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * static_cast<GLsizeiptr>(sizeof(spark_t)),
                 n < 1 ? nullptr : sparks.data(), GL_STREAM_DRAW);

    record_resolve_block(size);
    record_draw_block(size, n);
}

void begin_draw_state() {
    // Each location is asked for right before its upload and used unchecked;
    // the parameters are read when the host runs the draw, not when recorded.
    glUniformMatrix4fv(shader.uniform("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    // u_effutime is no active uniform: the time goes on as the host gives it.
    const float effutime = globals.getf("effutime");
    glUniform1f(shader.uniform("u_effutime"), effutime);
    const float colorfade = finite_or_zero(globals.getf("zorv.colorfade"));
    glUniform1f(shader.uniform("u_colorfade"), colorfade);

    // Additive: sparks on the same pixel add up instead of covering each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

void end_draw_state() {
    // Nothing is saved or restored: the blend function (ONE, ONE) is left set.
    glDisable(GL_BLEND);
}
