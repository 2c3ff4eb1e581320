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

    const GLuint program = limit::link_program(VERTEX_TEXT, FRAGMENT_TEXT);
    if (program == 0) {
        state.SkipWithError("the minimal shaders do not link");
        return;
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(spark_t), nullptr);
    glEnableVertexAttribArray(0);
    limit::targets_t targets = limit::make_targets(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const glm::mat4 mvp = spark_mvp(glm::ivec2(targets.width, targets.height));

    auto frame = [&] {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sparks.size() * sizeof(spark_t)), sparks.data(),
                     GL_STREAM_DRAW);
        limit::begin_draw(targets);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(vao);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(sparks.size()));
        glDisable(GL_BLEND);
        limit::resolve_and_finish(targets);
    };

    // Frame 0 (the reset) is not measured, as in the host's benchmark.
    int frame_number = 0;
    step(sparks, directions, store, frame_number);
    frame();
    if (!limit::drew_something(targets)) {
        state.SkipWithError("the minimal program drew nothing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        step(sparks, directions, store, ++frame_number);
        state.ResumeTiming();
        frame();
    }

    limit::delete_targets(targets);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    limit::report(state, "zorvane", targets);
}

BENCHMARK(BM_limit_spark_frame)->Apply(limit::sizes);

}  // namespace
