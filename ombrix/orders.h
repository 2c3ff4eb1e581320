// The order solver behind `gr`: records the blocks of a frame as the plug-ins
// call it, then runs them with GL into named targets that live from frame to
// frame.
//
// Execution order: a block that reads a target (as blit source or sampler)
// runs after every other block of the frame that writes it; blocks that do not
// depend on each other keep their recorded order; where blocks depend on each
// other in a cycle, the earliest recorded of them runs first.
#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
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

// A named target held by the host (or a texture of a plug-in's list).
struct target_t {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    unsigned point = GL_COLOR_ATTACHMENT0, format = GL_RGBA8;
    glm::ivec2 size{0, 0};
    int samples = 0;
    bool owned = true;  // false: the texture is a plug-in's, only the framebuffer is ours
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

    // Runs the blocks recorded since the last call, then forgets them. The
    // order is execution_order's unless another rule is given (tests use one
    // to run blocks in an order another host may choose).
    void execute(order_rule_t rule = execution_order);
    // Deletes every target (GL context current).
    void release();

    const std::vector<block_t>& recorded() const { return blocks_; }
    // Targets of the blocks run by the last `execute`, in the order they ran.
    const std::vector<std::string>& last_order() const { return last_order_; }
    const target_t* find(const std::string& name) const;
    // RGBA floats of a target, bottom row first; false if the host holds none.
    bool read(const std::string& name, int& width, int& height, std::vector<float>& rgba);

private:
    void run_target_block(const block_t& block);
    void run_texture_source(const block_t& block);
    target_t* prepare_target(const block_t& block);
    void copy_into(const std::string& source, const block_t& block, target_t& target);
    void clear(target_t& target);

    std::vector<block_t> blocks_;
    bool open_ = false;
    unsigned pending_point_ = GL_COLOR_ATTACHMENT0;
    unsigned pending_texture_target_ = GL_TEXTURE_2D;
    unsigned pending_format_ = GL_RGBA8;
    std::map<std::string, target_t> targets_;
    std::vector<std::string> last_order_;
    GLuint empty_vao_ = 0;
    GLuint resolve_framebuffer_ = 0, resolve_texture_ = 0;
};

order_solver& solver();

}  // namespace ombrix
