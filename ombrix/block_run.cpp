// Running a frame's blocks with GL: one function per kind of operation, GL
// state put back to a known default after every block, and the frame stopped
// at the first target GL cannot make or the first GL error.
#include "ombrix/orders.h"

#include "host/ombrix.h"
#include "ombrix/gl_context.h"
#include "ombrix/report.h"

namespace ombrix {
namespace {

// What the operations of one running block share.
struct block_run_t {
    const block_t& block;
    target_t& target;
    target_set& targets;
    float time;         // the frame's time, for `u_time`
    GLuint empty_vao;   // for full-target passes
    GLuint program = 0; // bound by the block's op_shader, 0 = none usable
    GLuint units = 0;   // texture units bound by op_texsmp
};

void run_copy(const operation_t& op, block_run_t& run) {
    run.targets.copy(op.name, run.block.target, run.target);
}

void run_shader(const operation_t& op, block_run_t& run) {
    run.program = (op.program != nullptr && op.program->linked != 0) ? op.program->program : 0;
    glUseProgram(run.program);
    if (run.program == 0) {
        report_once(report_id::block_without_shader, run.block.target,
                    "the block for \"" + run.block.target + "\" has no usable shader; it draws nothing");
        return;
    }
    const GLint time = glGetUniformLocation(run.program, "u_time");
    if (time >= 0)
        glUniform1f(time, run.time);
}

void run_callback(const operation_t& op, block_run_t& run) {
    if (op.callback != nullptr)
        op.callback();
    glBindFramebuffer(GL_FRAMEBUFFER, run.target.framebuffer);
}

void run_render(const operation_t& op, block_run_t& run) {
    if (run.program == 0 || op.count <= 0)
        return;
    glBindVertexArray(static_cast<GLuint>(op.vao));
    glDrawArrays(static_cast<GLenum>(op.mode), 0, op.count);
    glBindVertexArray(0);
}

void run_sampler(const operation_t& op, block_run_t& run) {
    const target_t* sampled = run.targets.find(op.target);
    if (sampled == nullptr)
        report_once(report_id::sampled_target_missing, op.target,
                    "the block for \"" + run.block.target + "\" samples \"" + op.target +
                        "\", which nothing has written yet; it reads (0, 0, 0, 1), GL's value for a texture without an image");
    const GLuint unit = run.units++;
    glActiveTexture(GL_TEXTURE0 + unit);
    if (sampled != nullptr)
        glBindTexture(texture_kind(*sampled), sampled->texture);
    else
        glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(unit, op.sampler);
    glActiveTexture(GL_TEXTURE0);
    if (run.program == 0)
        return;
    const GLint location = glGetUniformLocation(run.program, op.name.c_str());
    if (location >= 0)
        glUniform1i(location, static_cast<GLint>(unit));
}

void run_pass(block_run_t& run) {
    if (run.program == 0)
        return;
    glBindVertexArray(run.empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void run_operation(const operation_t& op, block_run_t& run) {
    switch (op.kind) {
    case operation_t::blitfb: run_copy(op, run); break;
    case operation_t::shader: run_shader(op, run); break;
    case operation_t::func: run_callback(op, run); break;
    case operation_t::render: run_render(op, run); break;
    case operation_t::texsmp: run_sampler(op, run); break;
    case operation_t::blit: run_pass(run); break;
    }
}

// Back to a known state for the next block: the callbacks change blend
// state and line width directly and leave them as they are.
void reset_state(GLuint units) {
    for (GLuint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glBindSampler(unit, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glLineWidth(1.0f);
}

// The first GL error raised since the last call; the rest are dropped.
GLenum take_gl_error() {
    const GLenum first = glGetError();
    if (first != GL_NO_ERROR)
        while (glGetError() != GL_NO_ERROR) {
        }
    return first;
}

}  // namespace

bool order_solver::execute(float time, order_rule_t rule) {
    if (open_)
        close();
    std::vector<block_t> blocks;
    blocks.swap(blocks_);
    last_order_.clear();
    if (empty_vao_ == 0)
        glGenVertexArrays(1, &empty_vao_);
    // The plug-ins' `run` and product functions call GL before any block runs.
    const GLenum before = take_gl_error();
    if (before != GL_NO_ERROR) {
        failure_ = {report_id::block_gl_error, "",
                    gl_error_name(before) + " before the frame's blocks ran (in a plug-in's run or product function)"};
        return false;
    }
    bool drawn = true;
    for (size_t index : rule(blocks)) {
        const block_t& block = blocks[index];
        if (block.texture_source) {
            run_texture_source(block);
        } else if (!run_target_block(block, time)) {
            drawn = false;
            break;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return drawn;
}

void order_solver::run_texture_source(const block_t& block) {
    if (block.target.empty() || block.source_texture == 0)
        return;
    targets_.publish(block);
    last_order_.push_back(block.target);
}

bool order_solver::run_target_block(const block_t& block, float time) {
    failure_ = report_t{};
    target_t* target = targets_.prepare(block, failure_);
    if (target == nullptr)
        return failure_.message.empty();  // skipped, and reported, or cannot be made
    last_order_.push_back(block.target);

    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->size.x, target->size.y);
    if (block.operations.empty() || block.operations.front().kind != operation_t::blitfb)
        targets_.clear(*target);
    block_run_t run{block, *target, targets_, time, empty_vao_};
    for (const operation_t& op : block.operations)
        run_operation(op, run);
    reset_state(run.units);

    const GLenum error = take_gl_error();
    if (error == GL_NO_ERROR)
        return true;
    failure_ = {report_id::block_gl_error, block.target,
                gl_error_name(error) + " while the block for target \"" + block.target + "\" of " +
                    storage_text(target->size, target->samples) + " ran"};
    return false;
}

void order_solver::release() {
    if (gl_context_current() && empty_vao_ != 0)
        glDeleteVertexArrays(1, &empty_vao_);
    targets_.release();
    blocks_.clear();
    last_order_.clear();
    failure_ = report_t{};
    open_ = false;
    empty_vao_ = 0;
    attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RGBA8);
}

}  // namespace ombrix
