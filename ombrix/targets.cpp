// Named targets: the checks on what a block asks for, their GL storage, and
// clearing, copying and reading them back.
#include "ombrix/targets.h"

#include "ombrix/gl_context.h"
#include "ombrix/orders.h"
#include "ombrix/report.h"

#include <algorithm>
#include <cstdio>

namespace ombrix {
namespace {

// Deletes the texture only if this set made it; a published one belongs to someone else. The reset
// to defaults makes a second call harmless and drops the old size, format and samples.
void delete_target(target_t& target) {
    if (target.framebuffer != 0)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.owned && target.texture != 0)
        glDeleteTextures(1, &target.texture);
    target = target_t{};
}

GLenum kind_of(int samples) { return samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D; }

// GL numbers the colour attachments consecutively, so a range test is enough; the depth and
// stencil points lie above it. A point in range may still exceed what the driver offers, which
// make_storage finds out.
bool is_colour_point(unsigned point) {
    return point >= GL_COLOR_ATTACHMENT0 && point <= GL_COLOR_ATTACHMENT15;
}

std::string size_text(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// Gives the texture bound to `binding` (a texture of `kind`, or its proxy)
// its storage; answers GL's error.
GLenum allocate(GLenum binding, GLenum kind, unsigned format, glm::ivec2 size, int samples) {
    // `kind` chooses the call and `binding` the real texture or its proxy. With a null pointer
    // GL_RGBA and GL_FLOAT describe no data, so the contents are undefined until something clears
    // them. GL_TRUE asks for fixed sample locations.
    if (kind == GL_TEXTURE_2D_MULTISAMPLE)
        glTexImage2DMultisample(binding, samples, format, size.x, size.y, GL_TRUE);
    else
        glTexImage2D(binding, 0, static_cast<GLint>(format), size.x, size.y, 0, GL_RGBA, GL_FLOAT, nullptr);
    return glGetError();
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Whether GL can allocate a colour texture of `format`, `size` and `samples`
// (0: single-sample); `reason` holds the GL error when it cannot.
bool storage_allocates(unsigned format, glm::ivec2 size, int samples, std::string& reason) {
    // A proxy texture asks GL whether it could make the texture without
    // allocating it: the usual sizes cost nothing. Its answer can be stricter
    // than the driver (Mesa's proxy limit is 1600 MB, llvmpipe allocates up to
    // 2 GiB), so a no is tried with a real texture, which a software renderer
    // clears at about a second a gigabyte.
    const GLenum kind = kind_of(samples);
    const GLenum proxy = samples > 0 ? GL_PROXY_TEXTURE_2D_MULTISAMPLE : GL_PROXY_TEXTURE_2D;
    const GLenum proxy_error = allocate(proxy, kind, format, size, samples);
    GLint width = 0;
    // A proxy that GL refuses reports a width of 0, often without raising an error, so both the
    // error and the width are tested.
    glGetTexLevelParameteriv(proxy, 0, GL_TEXTURE_WIDTH, &width);
    if (proxy_error == GL_NO_ERROR && glGetError() == GL_NO_ERROR && width != 0)
        return true;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(kind, texture);
    const GLenum error = allocate(kind, kind, format, size, samples);
    // The trial texture is deleted whatever the outcome; only the answer is kept.
    glBindTexture(kind, 0);
    glDeleteTextures(1, &texture);
    if (error != GL_NO_ERROR)
        reason = gl_error_name(error);
    return error == GL_NO_ERROR;
}

}  // namespace

GLenum texture_kind(const target_t& target) { return kind_of(target.samples); }

std::string storage_text(glm::ivec2 size, int samples) {
    return size_text(size) + " texels, " + std::to_string(samples) + " samples";
}

// Tries the size at the highest sample count GL offers, so a size that fits without multisampling
// can still be turned down. No storage is kept.
bool output_size_allocates(int width, int height, std::string& error) {
    const int samples = gl_max_samples();
    std::string reason;
    if (storage_allocates(GL_R11F_G11F_B10F, glm::ivec2(width, height), samples, reason))
        return true;
    const std::string size = size_text(glm::ivec2(width, height));
    error = "--size " + size + " is beyond what GL can allocate: a " + std::to_string(samples) +
            "-sample target of " + size + " texels fails (" + reason + ")";
    return false;
}

// A false answer means one of two things. An empty size or a point that is not a colour one is
// reported here and leaves `failure` untouched, so only the block is lost; a size above GL's limit
// fills `failure`. `samples` is set only when the answer is true.
bool target_set::check(const block_t& block, int& samples, report_t& failure) {
    const std::string& name = block.target;
    const int limit = gl_max_texture_size();
    if (block.size.x <= 0 || block.size.y <= 0) {
        report_once(report_id::target_empty, name,
                    "target " + quoted(name) + " of " + size_text(block.size) +
                        " texels cannot be made (GL allows 1 to " + std::to_string(limit) +
                        "); its block is skipped");
        return false;
    }
    if (block.size.x > limit || block.size.y > limit) {
        failure = {report_id::target_storage_failed, name,
                   "target " + quoted(name) + " of " + size_text(block.size) +
                       " texels is larger than GL allows (" + std::to_string(limit) + " a side)"};
        return false;
    }
    if (!is_colour_point(block.point)) {
        report_once(report_id::target_not_colour, name,
                    "target " + quoted(name) +
                        " names an attachment point that is not a colour attachment; its block is skipped");
        return false;
    }
    // A negative count becomes 0, which means single-sample. With a limit of 8, a request for 16
    // is reported and becomes 8.
    samples = std::max(0, block.samples);
    if (samples > gl_max_samples()) {
        // The empty subject makes all targets share one report, which carries the name of the
        // first one clamped.
        report_once(report_id::samples_clamped, "",
                    "target " + quoted(name) + " asks for " + std::to_string(samples) +
                        " samples; GL allows at most " + std::to_string(gl_max_samples()) +
                        ", so multisample targets use " + std::to_string(gl_max_samples()));
        samples = gl_max_samples();
    }
    return true;
}

// Expects point, format, size and samples to be filled in already. On failure the GL names made so
// far stay in `target`, and prepare deletes them.
bool target_set::make_storage(const std::string& name, target_t& target, report_t& failure) {
    const GLenum kind = texture_kind(target);
    glGenTextures(1, &target.texture);
    glBindTexture(kind, target.texture);
    const GLenum error = allocate(kind, kind, target.format, target.size, target.samples);
    // Multisample textures have no filter or wrap state, and setting it would raise a GL error.
    // For the others GL's default minifying filter expects mipmaps, which are not made here, so
    // the texture would sample as incomplete.
    if (kind == GL_TEXTURE_2D) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(kind, 0);
    if (error != GL_NO_ERROR) {
        failure = {report_id::target_storage_failed, name,
                   "GL cannot allocate target " + quoted(name) + " of " +
                       storage_text(target.size, target.samples) + " (" + gl_error_name(error) + ")"};
        return false;
    }
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, target.point, kind, target.texture, 0);
    // A new framebuffer draws to and reads from colour attachment 0. For a target on attachment 2,
    // clears and copies would miss the texture without these two calls, and the setting stays with
    // the framebuffer.
    glDrawBuffer(target.point);
    glReadBuffer(target.point);
    // The error is checked beside the status because attaching to a point beyond the driver's
    // limit raises an error.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const GLenum attach_error = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || attach_error != GL_NO_ERROR) {
        char code[64];
        std::snprintf(code, sizeof code, "format 0x%04X, framebuffer status 0x%04X", target.format, status);
        failure = {report_id::target_storage_failed, name,
                   "target " + quoted(name) + " of " + storage_text(target.size, target.samples) +
                       " cannot be drawn into (" + code +
                       (attach_error != GL_NO_ERROR ? ", " + gl_error_name(attach_error) : "") + ")"};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

// Null means the block cannot be drawn, with `failure` filled only when check or make_storage
// found a real failure. A reused target keeps its contents, while a newly made one is cleared.
target_t* target_set::prepare(const block_t& block, report_t& failure) {
    int samples = 0;
    if (!check(block, samples, failure))
        return nullptr;
    target_t& target = targets_[block.target];
    // Compares the clamped sample count, so a block that asks for 16 and was given 8 still matches
    // and is not rebuilt each time. A published texture never matches, because the set does not
    // own it. A fresh entry fails on its framebuffer of 0.
    if (target.framebuffer != 0 && target.owned && target.point == block.point &&
        target.format == block.format && target.size == block.size && target.samples == samples)
        return &target;

    delete_target(target);
    target.point = block.point;
    target.format = block.format;
    target.size = block.size;
    target.samples = samples;
    if (!make_storage(block.target, target, failure)) {
        // The GL objects go first, since erasing the entry ends the life of what `target` refers
        // to. Leaving the entry would let find and copy meet a target without storage.
        delete_target(target);
        targets_.erase(block.target);
        return nullptr;
    }
    // A new target starts all zero, as does every block that copies nothing in.
    clear(target);
    return &target;
}

// Enters a texture made elsewhere under a target name. The framebuffer wrapped around it lets copy
// and read treat it like any other target.
void target_set::publish(const block_t& block) {
    target_t& target = targets_[block.target];
    // The name may have been a target of this set before; its storage is freed and the entry
    // reset, so the two tests below fall through.
    if (target.owned && target.framebuffer != 0)
        delete_target(target);
    // Publishing the same texture again keeps the framebuffer already made for it.
    if (target.texture == block.source_texture && target.framebuffer != 0)
        return;
    // Only the framebuffer is deleted here, because the previous texture is not this set's to
    // free.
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

// glClear obeys the scissor test and the colour mask, so state left by earlier drawing could keep
// old pixels alive. The target's framebuffer stays bound afterwards.
void target_set::clear(target_t& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Apart from a copy onto itself, which changes nothing, each path fills the whole target or clears
// it and leaves its framebuffer bound for drawing.
void target_set::copy(const std::string& source_name, const std::string& name, target_t& target) {
    if (source_name == name)
        return;
    const auto found = targets_.find(source_name);
    if (found == targets_.end()) {
        report_once(report_id::copy_source_missing, source_name,
                    "target " + quoted(name) + " copies from " + quoted(source_name) +
                        ", which nothing has written yet; it starts cleared instead");
        clear(target);
        return;
    }
    const target_t& source = found->second;
    // GL copies into a multisample target only from one with as many samples,
    // and resolves a multisample source only at its own size.
    const bool possible = (target.samples == 0 || target.samples == source.samples) &&
                          (source.samples == 0 || source.size == target.size);
    // A 4-sample source resolves into a single-sample target of equal size, and two single-sample
    // targets may differ in size. A single-sample source cannot fill a 4-sample target.
    if (!possible) {
        report_once(report_id::copy_impossible, source_name + ">" + name,
                    "target " + quoted(name) + " (" + std::to_string(target.samples) +
                        " samples) cannot be copied from " + quoted(source_name) + " (" +
                        std::to_string(source.samples) + " samples, " + size_text(source.size) +
                        "); it starts cleared instead");
        clear(target);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    // The rectangles are the full sizes of both targets, so a single-sample copy between different
    // sizes is scaled, taking the nearest texel.
    glBlitFramebuffer(0, 0, source.size.x, source.size.y, 0, 0, target.size.x, target.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the target for reading as well as drawing again, ending the split made for the blit.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

// Unlike the index operator in prepare and publish, this lookup never creates an entry.
const target_t* target_set::find(const std::string& name) const {
    const auto found = targets_.find(name);
    return found == targets_.end() ? nullptr : &found->second;
}

// Fills `rgba` with four floats a texel, bottom row first as glReadPixels delivers them. For an
// unknown name the outputs stay untouched.
bool target_set::read(const std::string& name, int& width, int& height, std::vector<float>& rgba) {
    const auto found = targets_.find(name);
    if (found == targets_.end())
        return false;
    const target_t& target = found->second;
    width = target.size.x;
    height = target.size.y;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    GLuint from = target.framebuffer;
    // glReadPixels refuses a multisample framebuffer, so the samples have to be resolved by a
    // blit.
    if (target.samples > 0) {
        // Resolve into a single-sample copy of the same format first.
        if (resolve_framebuffer_ != 0) {
            // The copy left by the previous read is replaced, since this target may differ in size
            // or format. The new one lives until the next such read or release.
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
        // Reads from the target's own attachment point, which make_storage set as its read buffer.
        // Both rectangles match because a resolving blit cannot scale.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolve_framebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    // The resolved copy has its texture on attachment 0, whatever point the target itself uses.
    glReadBuffer(target.samples > 0 ? GL_COLOR_ATTACHMENT0 : target.point);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Needs the context current to free GL objects; without one it only forgets the names.
void target_set::release() {
    if (gl_context_current()) {
        for (auto& entry : targets_)
            delete_target(entry.second);
        if (resolve_framebuffer_ != 0) {
            glDeleteFramebuffers(1, &resolve_framebuffer_);
            glDeleteTextures(1, &resolve_texture_);
        }
    }
    targets_.clear();
    // Zeroed so that a later read or release does not delete these names again.
    resolve_framebuffer_ = resolve_texture_ = 0;
}

}  // namespace ombrix
