// The order solver behind `gr`: records the blocks of a frame as the plug-ins
// call it, then runs them with GL into named targets that live from frame to
// frame.
//
//   orders.cpp       recording, and the ordersolver_t methods the plug-ins call
//   block_order.cpp  the order in which a frame's blocks run
//   block_run.cpp    running the blocks, one function per kind of operation
//   targets.cpp      the targets: checks, GL storage, clear, copy, read back
//
// Execution order: a block that reads a target (as blit source or sampler)
// runs after every other block of the frame that writes it; blocks that do not
// depend on each other keep their recorded order; where blocks depend on each
// other in a cycle, the earliest recorded of them runs first.
#pragma once

#include "ombrix/report.h"
#include "ombrix/targets.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

class shader_t;

namespace ombrix {

// One recorded operation of a block.
struct operation_t {
    enum kind_t { blitfb, shader, func, render, texsmp, blit };
    explicit operation_t(kind_t k) : kind(k) {}
    kind_t kind;
    std::string name;        // blitfb: source; texsmp: uniform
    std::string target;      // texsmp: target read
    const shader_t* program = nullptr;
    void (*callback)() = nullptr;
    int32_t mode = 0, count = 0, vao = 0;
    unsigned sampler = 0;
};

// One block: a target to draw into, or a texture of a plug-in's list made
// available by its name.
struct block_t {
    bool texture_source = false;
    std::string target;
    unsigned point = GL_COLOR_ATTACHMENT0, texture_target = GL_TEXTURE_2D, format = GL_RGBA8;
    glm::ivec2 size{0, 0};
    int samples = 0;
    GLuint source_texture = 0;  // texture source blocks: the plug-in's GL texture
    std::vector<operation_t> operations;
    std::vector<std::string> reads() const;
};

// The order in which recorded blocks run (indices into `blocks`).
std::vector<size_t> execution_order(const std::vector<block_t>& blocks);

// A rule that picks the order of a frame's blocks, as execution_order does.
using order_rule_t = std::vector<size_t> (*)(const std::vector<block_t>& blocks);

class order_solver {
public:
    // Recording (what the ordersolver_t methods forward to).
    void attachment(unsigned point, unsigned texture_target, unsigned format);
    void open_target(const char* target, glm::ivec2 size, int samples);
    void open_texture_source(GLuint texture, const char* name, glm::ivec2 size);
    void add(operation_t operation, const char* what);
    void close();

    // Runs the blocks recorded since the last call, then forgets them; `time`
    // is the frame's time in seconds, which every program's `u_time` receives.
    // The order is execution_order's unless another rule is given (tests use
    // one to run blocks in an order another host may choose). False when the
    // frame cannot be drawn (a target GL cannot make, a GL error): the blocks
    // after it do not run and `failure` says why.
    bool execute(float time, order_rule_t rule = execution_order);
    const report_t& failure() const { return failure_; }
    // Deletes every target (GL context current).
    void release();

    // Targets of the blocks run by the last `execute`, in the order they ran.
    const std::vector<std::string>& last_order() const { return last_order_; }
    const target_t* find(const std::string& name) const { return targets_.find(name); }
    // RGBA floats of a target, bottom row first; false if the host holds none.
    bool read(const std::string& name, int& width, int& height, std::vector<float>& rgba) {
        return targets_.read(name, width, height, rgba);
    }

private:
    bool run_target_block(const block_t& block, float time);
    void run_texture_source(const block_t& block);

    std::vector<block_t> blocks_;
    bool open_ = false;
    unsigned pending_point_ = GL_COLOR_ATTACHMENT0;
    unsigned pending_texture_target_ = GL_TEXTURE_2D;
    unsigned pending_format_ = GL_RGBA8;
    target_set targets_;
    std::vector<std::string> last_order_;
    report_t failure_;
    GLuint empty_vao_ = 0;
};

order_solver& solver();

}  // namespace ombrix
