// The platform's limit for a vector emblem frame: the same triangles of
// data/kestrum.svg (uploaded once) drawn in one colour, scaled and
// aspect-corrected as the plug-in's vertex text does, on each frame of
// examples/quelde.params.
#include "bench/ombrix/minimal_gl.h"
#include "effects/common/camera.h"
#include "effects/vector_emblem/emblem_image.h"
#include "effects/vector_emblem/tessellator.h"

#include <cstddef>
#include <vector>

namespace {

// At u_as = 1 a coordinate of 100 becomes 0.2, and only x is then divided by the aspect. With z
// equal to w the triangles lie on the far plane, which still counts as inside the clip volume.
const char* const VERTEX_TEXT =
    "#version 330 core\n"
    "layout(location = 0) in vec2 a_pos;\n"
    "uniform vec2 u_myaspect;\n"
    "uniform float u_as;\n"
    "void main() { gl_Position = vec4(a_pos * 0.002 * u_as / u_myaspect, 1.0, 1.0); }\n";
const char* const FRAGMENT_TEXT =
    "#version 330 core\n"
    "layout(location = 0) out vec4 colour;\n"
    "uniform vec3 u_mycol;\n"
    "void main() { colour = vec4(u_mycol, 1.0); }\n";

void BM_limit_emblem_frame(benchmark::State& state) {
    ombrix::parameter_store store;
    // This comes first because it creates the GL context and changes to the folder that the
    // relative drawing path below starts from.
    if (!limit::open(state, "quelde", store))
        return;
    std::vector<emblem_vertex_t> vertices;
    tessellator_t tess{};
    tess.out = &vertices;
    // Tessellating needs no GL objects, so a failure here returns before there is anything to
    // delete.
    if (!tessellate_file("data/kestrum.svg", tess) || vertices.empty()) {
        state.SkipWithError("data/kestrum.svg gives no triangles");
        return;
    }

    limit::drawing_t drawing;
    if (!limit::make_drawing(state, VERTEX_TEXT, FRAGMENT_TEXT, drawing))
        return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(emblem_vertex_t)),
                 vertices.data(), GL_STATIC_DRAW);
    // The stride is the whole vertex and the offset that of x, so the shader gets two floats and
    // skips any other members. The vertex array records this, and a frame only has to bind it
    // again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(emblem_vertex_t),
                          reinterpret_cast<const void*>(offsetof(emblem_vertex_t, x)));
    glEnableVertexAttribArray(0);
    const limit::targets_t& targets = drawing.targets;
    const float aspect = aspect_ratio(glm::ivec2(targets.width, targets.height));

    limit::run_frames(
        state, targets, [&](int frame) { store.set_frame(frame); },
        [&] {
            // The lookups answer for the frame that the first callback has just selected, and they
            // are part of the measured time.
            const glm::vec3 colour = store.lookup("quelde.mycol");
            limit::begin_draw(targets);
            // glUniform calls act on the current program, so it has to be made current before
            // them.
            glUseProgram(drawing.program);
            glUniform1f(glGetUniformLocation(drawing.program, "u_as"), store.lookup("quelde.as").x);
            glUniform2f(glGetUniformLocation(drawing.program, "u_myaspect"), aspect, 1.0f);
            glUniform3f(glGetUniformLocation(drawing.program, "u_mycol"), colour.x, colour.y, colour.z);
            glBindVertexArray(drawing.vao);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
            limit::resolve_and_finish(targets);
        });

    // A first frame that draws nothing also ends up here, so the GL objects are deleted in that
    // case too.
    limit::report(state, "quelde", targets);
    limit::delete_drawing(drawing);
}

BENCHMARK(BM_limit_emblem_frame)->Apply(limit::sizes);

}  // namespace
