// The named targets the host keeps from frame to frame: a texture with a
// framebuffer each, made again when a block asks for another attachment,
// format, size or sample count. Textures of the plug-ins' lists are held here
// too, by name, with only the framebuffer the host's.
#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace ombrix {

struct block_t;
struct report_t;

// A named target held by the host (or a texture of a plug-in's list).
struct target_t {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    unsigned point = GL_COLOR_ATTACHMENT0, format = GL_RGBA8;
    glm::ivec2 size{0, 0};
    int samples = 0;
    bool owned = true;  // false: the texture is a plug-in's, only the framebuffer is ours
};

// GL_TEXTURE_2D_MULTISAMPLE for a multisample target, GL_TEXTURE_2D otherwise.
GLenum texture_kind(const target_t& target);

// "12000x12000 texels, 4 samples": how reports name a target's storage.
std::string storage_text(glm::ivec2 size, int samples);

// Whether the output size can hold a target of the most samples GL gives
// (4 bytes a texel, as the effects' targets at the output size): false with
// a message naming the size when GL cannot allocate it.
bool output_size_allocates(int width, int height, std::string& error);

class target_set {
public:
    // The block's target, made (cleared) or kept as it stands. Null when the
    // block is skipped, having been reported, or when GL cannot make its
    // storage: then `failure` says so and the frame cannot be drawn.
    target_t* prepare(const block_t& block, report_t& failure);
    // Holds a texture of a plug-in's list under the block's name.
    void publish(const block_t& block);

    void clear(target_t& target);
    // Copies (resolves) the named target into `target`, or clears `target`
    // (reported once) when that cannot be done.
    void copy(const std::string& source, const std::string& name, target_t& target);

    const target_t* find(const std::string& name) const;
    // RGBA floats of a target, bottom row first; false if none is held by that name.
    bool read(const std::string& name, int& width, int& height, std::vector<float>& rgba);
    // Deletes every target (GL context current) and forgets them.
    void release();

private:
    // The sample count a block's target gets; false (reported) for a request
    // the block is skipped for, or with `failure` set for one GL cannot meet.
    bool check(const block_t& block, int& samples, report_t& failure);
    // Makes the texture and framebuffer of `target`; false with `failure` set.
    bool make_storage(const std::string& name, target_t& target, report_t& failure);

    std::map<std::string, target_t> targets_;
    GLuint resolve_framebuffer_ = 0, resolve_texture_ = 0;
};

}  // namespace ombrix
