// The pieces of the minimal GL programs that give the platform's limit for an
// effect's frame: the GL work the host does for that frame, without the host,
// its orders or the plug-in. Each draws into a cleared 4-sample
// GL_R11F_G11F_B10F target (the plug-ins ask for 8, which the host clamps to
// llvmpipe's 4), resolves it by a blit into a single-sample one and waits with
// glFinish, over the same frames of the same example parameters as the
// host's benchmark.
#pragma once

#include "ombrix/parameters.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <functional>

namespace limit {

// The drawn 4-sample target and its single-sample resolve, of one size.
struct targets_t {
    int width = 0, height = 0;
    GLuint textures[2] = {0, 0};
    GLuint framebuffers[2] = {0, 0};
};

// What a minimal program draws with: its program, one vertex array with its
// buffer (bound after make_drawing, for the caller's attributes and data) and
// the targets at the benchmark's size.
struct drawing_t {
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    targets_t targets;
};
// From two GLSL 3.30 core texts; false, with the benchmark skipped, when
// they do not link.
bool make_drawing(benchmark::State& state, const char* vertex, const char* fragment, drawing_t& drawing);
void delete_drawing(drawing_t& drawing);

// Binds the multisample target, sets the viewport and clears it to zero.
void begin_draw(const targets_t& targets);
// Resolves the multisample target and waits until GL has done everything.
void resolve_and_finish(const targets_t& targets);

// Runs `frame` for frame 0, unmeasured as in the host's benchmark, checks
// that it drew something (a program that draws nothing would pass for a
// fast one), then once a benchmark iteration for frames 1, 2, ...;
// `prepare(n)` runs before frame n with the clock stopped.
void run_frames(benchmark::State& state, const targets_t& targets, const std::function<void(int)>& prepare,
                const std::function<void()>& frame);

// Opens the GL context, enters the project folder (where the emblem's drawing
// is) and reads examples/<effect>.params into `store`; false, with the
// benchmark skipped, when any of it fails.
bool open(benchmark::State& state, const char* effect, ombrix::parameter_store& store);
// The frames per second and the label "effect WxH", the one the host's
// benchmark gives the same frames.
void report(benchmark::State& state, const char* effect, const targets_t& targets);

// 1280x720 and 1920x1080 as the two arguments, with the host's frame count.
void sizes(benchmark::internal::Benchmark* b);

}  // namespace limit
