// The order solver: recording the plug-ins' blocks and running them with GL.
//
// [SECTION] recording       ordersolver_t methods and the block list
// [SECTION] order           dependency order of the blocks of a frame
// [SECTION] targets         creating, clearing and copying named targets
// [SECTION] execution       running one block, then resetting GL state
#include "ombrix/orders.h"

#include "host/ombrix.h"
#include "ombrix/gl_context.h"
#include "ombrix/report.h"
#include "ombrix/shaders.h"

#include <algorithm>
#include <set>

namespace ombrix {

// ---- [SECTION] recording ---------------------------------------------------

std::vector<std::string> block_t::reads() const {
    std::vector<std::string> names;
    for (const operation_t& op : operations) {
        if (op.kind == operation_t::blitfb)
            names.push_back(op.name);
        else if (op.kind == operation_t::texsmp)
            names.push_back(op.target);
    }
    return names;
}

void order_solver::attachment(unsigned point, unsigned texture_target, unsigned format) {
    pending_point_ = point;
    pending_texture_target_ = texture_target;
    pending_format_ = format;
}

void order_solver::open_target(const char* target, glm::ivec2 size, int samples) {
    if (open_)
        close();
    block_t block;
    block.target = target != nullptr ? target : "";
    block.point = pending_point_;
    block.texture_target = pending_texture_target_;
    block.format = pending_format_;
    block.size = size;
    block.samples = samples;
    blocks_.push_back(std::move(block));
    open_ = true;
}

void order_solver::open_texture_source(GLuint texture, const char* name, glm::ivec2 size) {
    if (open_)
        close();
    block_t block;
    block.texture_source = true;
    block.target = name != nullptr ? name : "";
    block.source_texture = texture;
    block.size = size;
    blocks_.push_back(std::move(block));
    open_ = true;
}

void order_solver::add(operation_t operation, const char* what) {
    if (!open_) {
        report_once(std::string("outside:") + what,
                    std::string(what) + " outside a block is ignored");
        return;
    }
    blocks_.back().operations.push_back(std::move(operation));
}

void order_solver::close() { open_ = false; }

order_solver& solver() {
    static order_solver instance;
    return instance;
}

// ---- [SECTION] order -------------------------------------------------------

std::vector<size_t> execution_order(const std::vector<block_t>& blocks) {
    const size_t n = blocks.size();
    // before[i]: the blocks that write a target block i reads.
    std::vector<std::vector<size_t>> before(n);
    for (size_t i = 0; i < n; ++i)
        for (const std::string& name : blocks[i].reads())
            for (size_t j = 0; j < n; ++j)
                if (j != i && blocks[j].target == name &&
                    std::find(before[i].begin(), before[i].end(), j) == before[i].end())
                    before[i].push_back(j);

    std::vector<bool> done(n, false);
    // reaches(a, b): among the blocks not yet run, a must run before b,
    // directly or through others.
    auto reaches = [&](size_t a, size_t b) {
        std::vector<bool> seen(n, false);
        std::vector<size_t> stack{a};
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            for (size_t k = 0; k < n; ++k) {
                if (done[k] || seen[k])
                    continue;
                if (std::find(before[k].begin(), before[k].end(), at) == before[k].end())
                    continue;
                if (k == b)
                    return true;
                seen[k] = true;
                stack.push_back(k);
            }
        }
        return false;
    };

    std::vector<size_t> order;
    while (order.size() < n) {
        size_t pick = n;
        for (size_t i = 0; i < n && pick == n; ++i) {
            if (done[i])
                continue;
            bool ready = true;
            for (size_t j : before[i])
                ready = ready && done[j];
            if (ready)
                pick = i;
        }
        // Every block left waits for another: take the earliest recorded one
        // that waits only for blocks of its own cycle.
        for (size_t i = 0; i < n && pick == n; ++i) {
            if (done[i])
                continue;
            bool in_own_cycle = true;
            for (size_t j : before[i])
                in_own_cycle = in_own_cycle && (done[j] || reaches(i, j));
            if (in_own_cycle)
                pick = i;
        }
        done[pick] = true;
        order.push_back(pick);
    }
    return order;
}

// ---- [SECTION] targets -----------------------------------------------------

namespace {

void delete_target(target_t& target) {
    if (target.framebuffer != 0)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.owned && target.texture != 0)
        glDeleteTextures(1, &target.texture);
    target = target_t{};
}

GLenum texture_kind(const target_t& target) {
    return target.samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
}

bool is_colour_point(unsigned point) {
    return point >= GL_COLOR_ATTACHMENT0 && point <= GL_COLOR_ATTACHMENT15;
}

std::string size_text(glm::ivec2 size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

}  // namespace

const target_t* order_solver::find(const std::string& name) const {
    const auto found = targets_.find(name);
    return found == targets_.end() ? nullptr : &found->second;
}

target_t* order_solver::prepare_target(const block_t& block) {
    const std::string& name = block.target;
    if (block.size.x <= 0 || block.size.y <= 0 || block.size.x > gl_max_texture_size() ||
        block.size.y > gl_max_texture_size()) {
        report_once("size:" + name + ":" + size_text(block.size),
                    "target \"" + name + "\" of " + size_text(block.size) +
                        " texels cannot be made (GL allows 1 to " +
                        std::to_string(gl_max_texture_size()) + "); its block is skipped");
        return nullptr;
    }
    int samples = std::max(0, block.samples);
    if (samples > gl_max_samples()) {
        report_once("samples",
                    "target \"" + name + "\" asks for " + std::to_string(samples) +
                        " samples; GL allows at most " + std::to_string(gl_max_samples()) +
                        ", so multisample targets use " + std::to_string(gl_max_samples()));
        samples = gl_max_samples();
    }
    if (!is_colour_point(block.point)) {
        report_once("point:" + name, "target \"" + name + "\" names an attachment point that is not a colour attachment; its block is skipped");
        return nullptr;
    }

    target_t& target = targets_[name];
    if (target.framebuffer != 0 && target.owned && target.point == block.point &&
        target.format == block.format && target.size == block.size && target.samples == samples)
        return &target;

    delete_target(target);
    target.point = block.point;
    target.format = block.format;
    target.size = block.size;
    target.samples = samples;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &target.texture);
    glBindTexture(texture_kind(target), target.texture);
    if (samples > 0) {
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, block.format, block.size.x,
                                block.size.y, GL_TRUE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(block.format), block.size.x, block.size.y,
                     0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(texture_kind(target), 0);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, block.point, texture_kind(target), target.texture, 0);
    glDrawBuffer(block.point);
    glReadBuffer(block.point);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const GLenum error = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        char code[64];
        std::snprintf(code, sizeof code, "format 0x%04X, framebuffer status 0x%04X, GL error 0x%04X",
                      block.format, status, error);
        report_once("incomplete:" + name, "target \"" + name + "\" cannot be drawn into (" + code +
                                              "); its block is skipped");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        delete_target(target);
        targets_.erase(name);
        return nullptr;
    }
    // A new target starts all zero, as does every block that copies nothing in.
    clear(target);
    return &target;
}

void order_solver::clear(target_t& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void order_solver::copy_into(const std::string& source_name, const block_t& block, target_t& target) {
    const auto found = targets_.find(source_name);
    if (source_name == block.target)
        return;
    if (found == targets_.end()) {
        report_once("source:" + source_name,
                    "target \"" + block.target + "\" copies from \"" + source_name +
                        "\", which nothing has written yet; it starts cleared instead");
        clear(target);
        return;
    }
    const target_t& source = found->second;
    // GL copies into a multisample target only from one with as many samples,
    // and resolves a multisample source only at its own size.
    const bool possible = (target.samples == 0 || target.samples == source.samples) &&
                          (source.samples == 0 || source.size == target.size);
    if (!possible) {
        report_once("copy:" + source_name + ">" + block.target,
                    "target \"" + block.target + "\" (" + std::to_string(target.samples) +
                        " samples) cannot be copied from \"" + source_name + "\" (" +
                        std::to_string(source.samples) + " samples, " + size_text(source.size) +
                        "); it starts cleared instead");
        clear(target);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, source.size.x, source.size.y, 0, 0, target.size.x, target.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

bool order_solver::read(const std::string& name, int& width, int& height, std::vector<float>& rgba) {
    const auto found = targets_.find(name);
    if (found == targets_.end())
        return false;
    const target_t& target = found->second;
    width = target.size.x;
    height = target.size.y;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    GLuint from = target.framebuffer;
    if (target.samples > 0) {
        // Resolve into a single-sample copy of the same format first.
        if (resolve_framebuffer_ != 0) {
            glDeleteFramebuffers(1, &resolve_framebuffer_);
            glDeleteTextures(1, &resolve_texture_);
        }
        glGenTextures(1, &resolve_texture_);
        glBindTexture(GL_TEXTURE_2D, resolve_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(target.format), width, height, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &resolve_framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_texture_, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolve_framebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glReadBuffer(target.samples > 0 ? GL_COLOR_ATTACHMENT0 : target.point);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void order_solver::release() {
    if (gl_context_current()) {
        for (auto& entry : targets_)
            delete_target(entry.second);
        if (empty_vao_ != 0)
            glDeleteVertexArrays(1, &empty_vao_);
        if (resolve_framebuffer_ != 0) {
            glDeleteFramebuffers(1, &resolve_framebuffer_);
            glDeleteTextures(1, &resolve_texture_);
        }
    }
    targets_.clear();
    blocks_.clear();
    last_order_.clear();
    open_ = false;
    empty_vao_ = resolve_framebuffer_ = resolve_texture_ = 0;
    attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RGBA8);
}

// ---- [SECTION] execution ---------------------------------------------------

void order_solver::execute(order_rule_t rule) {
    if (open_)
        close();
    std::vector<block_t> blocks;
    blocks.swap(blocks_);
    last_order_.clear();
    if (empty_vao_ == 0)
        glGenVertexArrays(1, &empty_vao_);
    for (size_t index : rule(blocks)) {
        const block_t& block = blocks[index];
        if (block.texture_source)
            run_texture_source(block);
        else
            run_target_block(block);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void order_solver::run_texture_source(const block_t& block) {
    if (block.target.empty() || block.source_texture == 0)
        return;
    target_t& target = targets_[block.target];
    if (target.owned && target.framebuffer != 0)
        delete_target(target);
    if (target.texture != block.source_texture || target.framebuffer == 0) {
        if (target.framebuffer != 0)
            glDeleteFramebuffers(1, &target.framebuffer);
        target = target_t{};
        target.owned = false;
        target.texture = block.source_texture;
        target.size = block.size;
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    last_order_.push_back(block.target);
}

void order_solver::run_target_block(const block_t& block) {
    target_t* prepared = prepare_target(block);
    if (prepared == nullptr)
        return;
    target_t& target = *prepared;
    last_order_.push_back(block.target);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.size.x, target.size.y);
    if (block.operations.empty() || block.operations.front().kind != operation_t::blitfb)
        clear(target);

    GLuint program = 0;
    GLuint units = 0;
    for (const operation_t& op : block.operations) {
        switch (op.kind) {
        case operation_t::blitfb:
            copy_into(op.name, block, target);
            break;
        case operation_t::shader:
            program = (op.program != nullptr && op.program->linked != 0) ? op.program->program : 0;
            glUseProgram(program);
            if (program != 0) {
                const GLint time = glGetUniformLocation(program, "u_time");
                if (time >= 0)
                    glUniform1f(time, shader_time());
            } else {
                report_once("unusable:" + block.target,
                            "the block for \"" + block.target + "\" has no usable shader; it draws nothing");
            }
            break;
        case operation_t::func:
            if (op.callback != nullptr)
                op.callback();
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            break;
        case operation_t::render:
            if (program != 0 && op.count > 0) {
                glBindVertexArray(static_cast<GLuint>(op.vao));
                glDrawArrays(static_cast<GLenum>(op.mode), 0, op.count);
                glBindVertexArray(0);
            }
            break;
        case operation_t::texsmp: {
            const auto found = targets_.find(op.target);
            if (found == targets_.end())
                report_once("sampled:" + op.target,
                            "the block for \"" + block.target + "\" samples \"" + op.target +
                                "\", which nothing has written yet; it reads (0, 0, 0, 1), GL's value for a texture without an image");
            const GLuint unit = units++;
            glActiveTexture(GL_TEXTURE0 + unit);
            if (found != targets_.end())
                glBindTexture(texture_kind(found->second), found->second.texture);
            else
                glBindTexture(GL_TEXTURE_2D, 0);
            glBindSampler(unit, op.sampler);
            glActiveTexture(GL_TEXTURE0);
            if (program != 0) {
                const GLint location = glGetUniformLocation(program, op.name.c_str());
                if (location >= 0)
                    glUniform1i(location, static_cast<GLint>(unit));
            }
            break;
        }
        case operation_t::blit:
            if (program != 0) {
                glBindVertexArray(empty_vao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glBindVertexArray(0);
            }
            break;
        }
    }

    // Back to a known state for the next block: the callbacks change blend
    // state and line width directly and leave them as they are.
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

}  // namespace ombrix

// ---- ordersolver_t: what the plug-ins call -------------------------------

ordersolver_t gr;

void ordersolver_t::op_attachment(unsigned point, unsigned texture_target, unsigned format) {
    ombrix::solver().attachment(point, texture_target, format);
}

void ordersolver_t::op_target2(const char* target, glm::ivec2 size, int samples) {
    ombrix::solver().open_target(target, size, samples);
}

void ordersolver_t::op_texsrc(const texture_t* texture) {
    if (texture == nullptr)
        return;
    ombrix::solver().open_texture_source(texture->texture, texture->name, texture->size);
}

void ordersolver_t::op_blitfb(const char* source) {
    ombrix::operation_t op(ombrix::operation_t::blitfb);
    op.name = source != nullptr ? source : "";
    ombrix::solver().add(std::move(op), "op_blitfb");
}

void ordersolver_t::op_shader(const shader_t* shader) {
    ombrix::operation_t op(ombrix::operation_t::shader);
    op.program = shader;
    ombrix::solver().add(std::move(op), "op_shader");
}

void ordersolver_t::op_func(void (*callback)()) {
    ombrix::operation_t op(ombrix::operation_t::func);
    op.callback = callback;
    ombrix::solver().add(std::move(op), "op_func");
}

void ordersolver_t::op_render(int32_t mode, int32_t count, int32_t vao) {
    ombrix::operation_t op(ombrix::operation_t::render);
    op.mode = mode;
    op.count = count;
    op.vao = vao;
    ombrix::solver().add(std::move(op), "op_render");
}

void ordersolver_t::op_texsmp(const char* uniform, const char* target, unsigned sampler) {
    ombrix::operation_t op(ombrix::operation_t::texsmp);
    op.name = uniform != nullptr ? uniform : "";
    op.target = target != nullptr ? target : "";
    op.sampler = sampler;
    ombrix::solver().add(std::move(op), "op_texsmp");
}

void ordersolver_t::op_blit() {
    ombrix::solver().add(ombrix::operation_t(ombrix::operation_t::blit), "op_blit");
}

void ordersolver_t::op_return() { ombrix::solver().close(); }
