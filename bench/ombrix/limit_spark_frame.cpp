// The platform's limit for a spark burst frame: the same 90000 records
// uploaded (2.16 MB, GL_STREAM_DRAW) and drawn as one-pixel points with
// additive blending. The sparks are stepped as the plug-in steps them under
// examples/zorvane.params, frame for frame, with the clock stopped and on one
// thread, so that no OpenMP worker waits beside the GL work.
#include "bench/ombrix/minimal_gl.h"
#include "effects/spark_burst/spark.h"
#include "effects/spark_burst/spark_camera.h"

#include <glm/gtc/type_ptr.hpp>
#include <omp.h>

#include <vector>

namespace {

const char* const VERTEX_TEXT =
    "#version 330 core\n"
    "layout(location = 0) in vec3 a_pos;\n"
    "uniform mat4 u_mvp;\n"
    "void main() { gl_Position = u_mvp * vec4(a_pos, 1.0); gl_PointSize = 1.0; }\n";
const char* const FRAGMENT_TEXT =
    "#version 330 core\n"
    "layout(location = 0) out vec4 colour;\n"
    "void main() { colour = vec4(0.6, 0.4, 1.0, 0.0); }\n";

// The plug-in's step on `frame` of the example parameters.
void step(std::vector<spark_t>& sparks, const std::vector<glm::vec3>& directions,
          ombrix::parameter_store& store, int frame) {
    store.set_frame(frame);
    const int32_t n = static_cast<int32_t>(sparks.size());
    if (store.lookup("zorv.reset").x == 1.0f) {
        reset_sparks(sparks.data(), directions.data(), n);
        return;
    }
    const float center = store.lookup("zorv.center").x;
    if (center > PULL_THRESHOLD)
        pull_to_axis(sparks.data(), n, center);
    integrate_sparks(sparks.data(), n);
}

void BM_limit_spark_frame(benchmark::State& state) {
    ombrix::parameter_store store;
    if (!limit::open(state, "zorvane", store))
        return;
    omp_set_num_threads(1);
    std::vector<glm::vec3> directions;
    for (int32_t i = 0; i < NUM_SPARKS; ++i)
        directions.push_back(sample_direction());
    std::vector<spark_t> sparks(directions.size());

    limit::drawing_t drawing;
    if (!limit::make_drawing(state, VERTEX_TEXT, FRAGMENT_TEXT, drawing))
        return;
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(spark_t), nullptr);
    glEnableVertexAttribArray(0);
    const limit::targets_t& targets = drawing.targets;
    const glm::mat4 mvp = spark_mvp(glm::ivec2(targets.width, targets.height));

    limit::run_frames(
        state, targets, [&](int frame) { step(sparks, directions, store, frame); },
        [&] {
            glBindBuffer(GL_ARRAY_BUFFER, drawing.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sparks.size() * sizeof(spark_t)), sparks.data(),
                         GL_STREAM_DRAW);
            limit::begin_draw(targets);
            glUseProgram(drawing.program);
            glUniformMatrix4fv(glGetUniformLocation(drawing.program, "u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glBindVertexArray(drawing.vao);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(sparks.size()));
            glDisable(GL_BLEND);
            limit::resolve_and_finish(targets);
        });

    limit::report(state, "zorvane", targets);
    limit::delete_drawing(drawing);
}

BENCHMARK(BM_limit_spark_frame)->Apply(limit::sizes);

}  // namespace
