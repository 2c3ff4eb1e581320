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

namespace limit {

// A program from two GLSL 3.30 core texts; 0 if they do not link.
GLuint link_program(const char* vertex, const char* fragment);

// The drawn 4-sample target and its single-sample resolve, of one size.
struct targets_t {
    int width = 0, height = 0;
    GLuint textures[2] = {0, 0};
    GLuint framebuffers[2] = {0, 0};
};
targets_t make_targets(int width, int height);
void delete_targets(targets_t& targets);

// Binds the multisample target, sets the viewport and clears it to zero.
void begin_draw(const targets_t& targets);
// Resolves the multisample target and waits until GL has done everything.
void resolve_and_finish(const targets_t& targets);

// Whether the resolved target holds any pixel that is not black: a program
// that draws nothing would pass for a fast one.
bool drew_something(const targets_t& targets);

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
