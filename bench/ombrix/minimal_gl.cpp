/*
 * Supplies the steps that the limit benchmarks share, from opening GL to reporting the frame rate,
 * and the executable's main. A benchmark calls open first, since make_drawing already issues GL
 * calls, then hands run_frames one callback that prepares a frame and one that draws it. The
 * drawing callback works between begin_draw and resolve_and_finish, which share the targets: index
 * 0 is multisampled and drawn into, index 1 is single-sampled and receives the resolve. Failures
 * mark the benchmark as skipped with a message.
 */
#include "bench/ombrix/minimal_gl.h"

#include "bench/ombrix/frame_counts.h"
#include "ombrix/gl_context.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace limit {
namespace {

// A shader that did not compile makes the link fail, so the one status check in link_program
// covers both stages.
GLuint compile(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// 0 if the texts do not link.
GLuint link_program(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint shaders[] = {compile(GL_VERTEX_SHADER, vertex), compile(GL_FRAGMENT_SHADER, fragment)};
    for (GLuint shader : shaders)
        glAttachShader(program, shader);
    glLinkProgram(program);
    // An attached shader is only flagged here; GL frees it once the program is deleted.
    for (GLuint shader : shaders)
        glDeleteShader(shader);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    glDeleteProgram(program);
    return 0;
}

targets_t make_targets(int width, int height) {
    targets_t targets;
    targets.width = width;
    targets.height = height;
    glGenTextures(2, targets.textures);
    glGenFramebuffers(2, targets.framebuffers);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, targets.textures[0]);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_R11F_G11F_B10F, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, targets.textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R11F_G11F_B10F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    // The texture kind given when attaching must match the one the texture was created with, so
    // this order follows the indices of the textures.
    const GLenum kinds[] = {GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_2D};
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets.framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, kinds[i], targets.textures[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return targets;
}

// Whether the resolved target holds any pixel that is not black.
bool drew_something(const targets_t& targets) {
    std::vector<float> rgba(static_cast<size_t>(targets.width) * targets.height * 4);
    // Pixels are read from the resolved target because glReadPixels does not work on a
    // multisampled framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.framebuffers[1]);
    glReadPixels(0, 0, targets.width, targets.height, GL_RGBA, GL_FLOAT, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Alpha is left out of the test: the format has none, so it reads back as 1 and even an empty
    // target would count as drawn.
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != 0.0f || rgba[i + 1] != 0.0f || rgba[i + 2] != 0.0f)
            return true;
    return false;
}

}  // namespace

// When linking fails nothing else has been created yet, so the caller can return without
// delete_drawing.
bool make_drawing(benchmark::State& state, const char* vertex, const char* fragment, drawing_t& drawing) {
    drawing.program = link_program(vertex, fragment);
    if (drawing.program == 0) {
        state.SkipWithError("the minimal shaders do not link");
        return false;
    }
    glGenVertexArrays(1, &drawing.vao);
    glGenBuffers(1, &drawing.vbo);
    drawing.targets = make_targets(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    glBindVertexArray(drawing.vao);
    glBindBuffer(GL_ARRAY_BUFFER, drawing.vbo);
    return true;
}

void delete_drawing(drawing_t& drawing) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, drawing.targets.framebuffers);
    glDeleteTextures(2, drawing.targets.textures);
    glDeleteBuffers(1, &drawing.vbo);
    glDeleteVertexArrays(1, &drawing.vao);
    glDeleteProgram(drawing.program);
}

void begin_draw(const targets_t& targets) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets.framebuffers[0]);
    glViewport(0, 0, targets.width, targets.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void resolve_and_finish(const targets_t& targets) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.framebuffers[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.framebuffers[1]);
    // A blit from a multisampled source must keep the size, hence the equal rectangles.
    glBlitFramebuffer(0, 0, targets.width, targets.height, 0, 0, targets.width, targets.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL calls may return before the work is done; without this wait the clock would measure
    // little more than submitting them.
    glFinish();
}

void run_frames(benchmark::State& state, const targets_t& targets, const std::function<void(int)>& prepare,
                const std::function<void()>& frame) {
    // The check reads the resolved target, so the frame callback has to end with
    // resolve_and_finish.
    int number = 0;
    prepare(number);
    frame();
    if (!drew_something(targets)) {
        state.SkipWithError("the minimal program drew nothing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The increment comes first, so the first measured frame is 1, and 120 iterations cover
        // frames 1 to 120.
        prepare(++number);
        state.ResumeTiming();
        frame();
    }
}

// The steps stop at the first failure, and the text left in error decides the result. The folder
// is entered first because the parameter path is relative to it.
bool open(benchmark::State& state, const char* effect, ombrix::parameter_store& store) {
    std::string error;
    if (chdir(OMBRIX_SOURCE_DIR) != 0)
        error = "cannot enter the project folder";
    else if (ombrix::open_gl_context(error))
        store.load_file(std::string("examples/") + effect + ".params", error);
    if (error.empty())
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void report(benchmark::State& state, const char* effect, const targets_t& targets) {
    // A rate counter is divided by the elapsed time: 120 iterations in 0.6 seconds show as 200.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(effect) + " " + std::to_string(targets.width) + "x" + std::to_string(targets.height));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720});
    b->Args({1920, 1080});
    b->ArgNames({"w", "h"});
    b->UseRealTime();
    // A fixed count keeps the library from choosing its own, which would change the frames drawn.
    b->Iterations(MEASURED_FRAMES);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace limit

BENCHMARK_MAIN();
