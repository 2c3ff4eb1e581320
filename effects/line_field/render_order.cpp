// The line field's frame: camera and line width from the host's parameters,
// the resolve and draw blocks recorded on the order solver, and the GL state
// set around the draw.
#include "effects/line_field/line_field.h"

#include "effects/common/camera.h"
#include "effects/common/draw_targets.h"
#include "effects/common/finite.h"
#include "effects/line_field/line_field_camera.h"
#include "frame/frame.h"

#include <glm/gtc/type_ptr.hpp>

namespace {

// A target this wide draws one-pixel lines; the width scales with it.
constexpr float LINE_WIDTH_DIVISOR = 7502.0f;

void record_draw_block(glm::ivec2 size) {
    open_draw_block(size);
    gr.op_blitfb("backdrop");
    gr.op_shader(&shader);
    gr.op_func(begin_draw_state);
    // Whatever the chord vector holds now: 40000 after init_effect, else 0.
    gr.op_render(GL_LINES, static_cast<int32_t>(chord_verts.size()), static_cast<int32_t>(vao));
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
    // frame records nothing and keeps the previous matrix and line width.
    if (!resolution_usable(effureso))
        return;

    const glm::ivec2 size = target_size(effureso);
    line_width = static_cast<float>(size.x) / LINE_WIDTH_DIVISOR;
    const float aspect = aspect_ratio(size);
    // sin and cos of a NaN or infinite turn are NaN, and so would be the matrix.
    const float rotta = finite_or_zero(globals.getf("brantic.rotta"));
    const float rotta2 = finite_or_zero(globals.getf("brantic.rotta2"));
    mvp = line_field_mvp(aspect, rotta, rotta2);

    record_resolve_block(size);
    record_draw_block(size);
}

void begin_draw_state() {
    // Each location is fetched right before its upload and passed on as the
    // host answers it; u_linewidth and u_effutime are no active uniforms.
    const int mvp_location = shader.uniform("u_mvp");
    glUniformMatrix4fv(mvp_location, 1, GL_FALSE, glm::value_ptr(mvp));
    const int bg_location = shader.uniform("u_bg");
    glUniform1f(bg_location, 1.0f);
    const int width_location = shader.uniform("u_linewidth");
    glUniform1f(width_location, line_width);
    const float effutime = globals.getf("effutime");
    const int time_location = shader.uniform("u_effutime");
    glUniform1f(time_location, effutime);
    const glm::vec2 contract = globals.getvec2("brantic.contract");
    const int contract_location = shader.uniform("u_contract");
    glUniform2f(contract_location, finite_or_zero(contract.x), finite_or_zero(contract.y));

    // Nothing is saved: the line width and the blend function stay set after
    // the draw, for whatever the host runs next.
    glLineWidth(line_width);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

void end_draw_state() {
    glDisable(GL_BLEND);
}
