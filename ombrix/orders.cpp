// The order solver's recording: the blocks as the plug-ins call gr's methods.
#include "ombrix/orders.h"

#include "host/ombrix.h"
#include "ombrix/report.h"

namespace ombrix {

// The result follows the order of the operations and may hold a name twice. For texsmp the name
// field is the uniform, so the target field is the one that counts as read.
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

// The three values stay pending: opening a target copies them without resetting them, so they
// apply to every target block opened until the next call. Texture source blocks keep block_t's
// defaults instead.
void order_solver::attachment(unsigned point, unsigned texture_target, unsigned format) {
    pending_point_ = point;
    pending_texture_target_ = texture_target;
    pending_format_ = format;
}

void order_solver::open_target(const char* target, glm::ivec2 size, int samples) {
    // A block that was never ended is closed by the next one, so blocks do not nest.
    if (open_)
        close();
    block_t block;
    // Building a std::string from a null pointer is undefined, so a null name is recorded as an
    // empty one.
    block.target = target != nullptr ? target : "";
    block.point = pending_point_;
    block.texture_target = pending_texture_target_;
    block.format = pending_format_;
    block.size = size;
    block.samples = samples;
    blocks_.push_back(std::move(block));
    open_ = true;
}

// The block is left open like a target block, so operations added before the next close are
// recorded in it.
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

// Operations go to the newest block. The open_ test also protects blocks_.back(), which is
// undefined on an empty list. `what` is the method's name for the message, as in "op_blit outside
// a block is ignored".
void order_solver::add(operation_t operation, const char* what) {
    if (!open_) {
        report_once(report_id::operation_outside_block, what,
                    std::string(what) + " outside a block is ignored");
        return;
    }
    blocks_.back().operations.push_back(std::move(operation));
}

// Only ends the recording into the block; the block itself stays in blocks_.
void order_solver::close() { open_ = false; }

order_solver& solver() {
    static order_solver instance;
    return instance;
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

// A null texture records nothing and does not close the block that is open.
void ordersolver_t::op_texsrc(const texture_t* texture) {
    if (texture == nullptr)
        return;
    ombrix::solver().open_texture_source(texture->texture, texture->name, texture->size);
}

// The source goes into op.name, which is where block_t::reads() looks for it and so how the blit
// counts as a read of that target.
void ordersolver_t::op_blitfb(const char* source) {
    ombrix::operation_t op(ombrix::operation_t::blitfb);
    op.name = source != nullptr ? source : "";
    ombrix::solver().add(std::move(op), "op_blitfb");
}

// Only the pointer is recorded, so the shader has to stay alive until the block has run.
void ordersolver_t::op_shader(const shader_t* shader) {
    ombrix::operation_t op(ombrix::operation_t::shader);
    op.program = shader;
    ombrix::solver().add(std::move(op), "op_shader");
}

// The callback is stored, not called, during recording.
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
