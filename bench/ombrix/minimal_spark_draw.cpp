// The platform's limit for a spark frame: a minimal GL program, without the
// host, its orders or the plug-in, that does the GL work of one spark frame.
// It uploads the same 90000 records (2.16 MB, GL_STREAM_DRAW), draws them as
// one-pixel points with additive blending into a cleared 4-sample
// GL_R11F_G11F_B10F target, resolves that into a single-sample one by a blit
// and waits for GL with glFinish. The sparks are stepped as the plug-in steps
// them under examples/zorvane.params, frame for frame, with the clock stopped,
// so both draw the same points on the same frames as BM_host_frame. The step
// runs on one thread: no OpenMP worker waits beside the GL work.
#include "bench/ombrix/frame_counts.h"
#include "effects/spark_burst/spark.h"
#include "ombrix/gl_context.h"
#include "ombrix/parameters.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>
#include <omp.h>

#include <string>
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

GLuint compile(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

struct colour_target_t {
    GLuint texture = 0;
    GLuint framebuffer = 0;
};

colour_target_t make_target(int width, int height, int samples) {
    colour_target_t target;
    glGenTextures(1, &target.texture);
    if (samples > 0) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, target.texture);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_R11F_G11F_B10F, width, height, GL_TRUE);
    } else {
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R11F_G11F_B10F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, target.texture, 0);
    return target;
}

void delete_target(colour_target_t& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.texture);
}

// The plug-in's frame step under the example parameters of `frame`.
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

void BM_minimal_spark_draw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    ombrix::parameter_store store;
    if (!ombrix::open_gl_context(error) ||
        !store.load_file(std::string(OMBRIX_SOURCE_DIR) + "/examples/zorvane.params", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    omp_set_num_threads(1);
    std::vector<glm::vec3> directions;
    for (int32_t i = 0; i < NUM_SPARKS; ++i)
        directions.push_back(sample_direction());
    std::vector<spark_t> sparks(directions.size());

    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_TEXT);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_TEXT);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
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
    colour_target_t multisample = make_target(width, height, 4);
    colour_target_t resolved = make_target(width, height, 0);
    const glm::mat4 mvp = spark_mvp(glm::ivec2(width, height));

    auto frame = [&] {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sparks.size() * sizeof(spark_t)), sparks.data(),
                     GL_STREAM_DRAW);
        glBindFramebuffer(GL_FRAMEBUFFER, multisample.framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(vao);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(sparks.size()));
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
    };

    // Frame 0 (the reset) is not measured, as in BM_host_frame.
    int frame_number = 0;
    step(sparks, directions, store, frame_number);
    frame();
    for (auto _ : state) {
        state.PauseTiming();
        step(sparks, directions, store, ++frame_number);
        state.ResumeTiming();
        frame();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    delete_target(multisample);
    delete_target(resolved);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("limit " + std::to_string(width) + "x" + std::to_string(height));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720});
    b->Args({1920, 1080});
    b->ArgNames({"w", "h"});
    b->UseRealTime();
    b->Iterations(MEASURED_FRAMES);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_minimal_spark_draw)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
