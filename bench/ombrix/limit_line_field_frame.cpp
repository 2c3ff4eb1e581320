// The platform's limit for a line field frame: the same 2000 chords (40000
// line-list points, uploaded once) drawn as one-pixel additive lines through
// the plug-in's camera on each frame of examples/brantic.params.
#include "bench/ombrix/minimal_gl.h"
#include "effects/common/camera.h"
#include "effects/line_field/chords.h"
#include "effects/line_field/line_field_camera.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace {

// GL_LINES takes points in pairs, so an even gl_VertexID is the start of a segment and an odd one
// its end. With u_contract = (1, 0.5), starts stay put and an end at (0.4, 0.2) moves to (0.2,
// 0.1). This relies on the draw starting at point 0.
const char* const VERTEX_TEXT =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "uniform mat4 u_mvp;\n"
    "uniform vec2 u_contract;\n"
    "void main() {\n"
    "  vec2 pos = a_pos * (gl_VertexID % 2 == 0 ? u_contract.x : u_contract.y);\n"
    "  gl_Position = u_mvp * vec4(pos, 0.0, 1.0);\n"
    "}\n";
// One line adds (0.08, 0.2, 0.4), so three crossing lines reach 1.2 in blue, which the float
// target stores without clamping.
const char* const FRAGMENT_TEXT =
    "#version 330 core\n"
    "layout(location = 0) out vec4 colour;\n"
    "void main() { colour = vec4(0.2, 0.5, 1.0, 0.0) * 0.4; }\n";

void BM_limit_line_field_frame(benchmark::State& state) {
    ombrix::parameter_store store;
    if (!limit::open(state, "brantic", store))
        return;
    std::vector<glm::vec2> chords;
    append_chords(chords);

    limit::drawing_t drawing;
    if (!limit::make_drawing(state, VERTEX_TEXT, FRAGMENT_TEXT, drawing))
        return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chords.size() * sizeof(glm::vec2)), chords.data(),
                 GL_STATIC_DRAW);
    // The points are tightly packed pairs of floats, 8 bytes each, and the null offset means the
    // start of the bound buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glEnableVertexAttribArray(0);
    const limit::targets_t& targets = drawing.targets;
    const float aspect = aspect_ratio(glm::ivec2(targets.width, targets.height));

    limit::run_frames(
        state, targets, [&](int frame) { store.set_frame(frame); },
        [&] {
            // Both angles can change from frame to frame, so the matrix is rebuilt inside the
            // measured time; only the aspect is fixed for the run.
            const glm::mat4 mvp =
                line_field_mvp(aspect, store.lookup("brantic.rotta").x, store.lookup("brantic.rotta2").x);
            const glm::vec3 contract = store.lookup("brantic.contract");
            limit::begin_draw(targets);
            glUseProgram(drawing.program);
            // GL_FALSE because glm already stores matrices by column, as GL expects.
            glUniformMatrix4fv(glGetUniformLocation(drawing.program, "u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform2f(glGetUniformLocation(drawing.program, "u_contract"), contract.x, contract.y);
            // The plug-in's width, width / 7502, is below one pixel at both
            // sizes, and GL draws such lines one pixel wide.
            glLineWidth(1.0f);
            glEnable(GL_BLEND);
            // Source and target are simply summed, so the order of the chords does not affect the
            // picture beyond rounding.
            glBlendFunc(GL_ONE, GL_ONE);
            glBindVertexArray(drawing.vao);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(chords.size()));
            glDisable(GL_BLEND);
            limit::resolve_and_finish(targets);
        });

    // run_frames returns normally even when it has skipped the benchmark, so the clean-up below is
    // reached either way.
    limit::report(state, "brantic", targets);
    limit::delete_drawing(drawing);
}

BENCHMARK(BM_limit_line_field_frame)->Apply(limit::sizes);

}  // namespace
