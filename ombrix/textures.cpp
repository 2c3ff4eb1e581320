// texture_t: host textures held by value in the plug-ins' texture lists.
//
// The plug-ins copy these objects bitwise and destroy the source of a copy
// while the copy lives on, so nothing here is owned by one object alone: the
// destructor releases nothing, and `cleanup` (called on the entry that stays)
// releases the GL texture and the pixels.
#include "host/ombrix.h"
#include "ombrix/gl_context.h"
#include "ombrix/png_io.h"
#include "ombrix/report.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Noise comes from the host's own generator: the C library's `rand` belongs
// to the plug-ins, whose geometry depends on its sequence.
uint32_t noise_state = 0x9e3779b9u;

uint32_t next_noise() {
    noise_state ^= noise_state << 13;
    noise_state ^= noise_state >> 17;
    noise_state ^= noise_state << 5;
    return noise_state;
}

void take_pixels(texture_t& texture, int width, int height, const unsigned char* rgba) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    texture.pixels = static_cast<unsigned char*>(std::malloc(bytes));
    if (texture.pixels == nullptr) {
        ombrix::report(ombrix::report_id::texture_size_refused, "",
                       "out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " texture");
        texture.size = glm::ivec2(0, 0);
        return;
    }
    if (rgba != nullptr)
        std::memcpy(texture.pixels, rgba, bytes);
    texture.size = glm::ivec2(width, height);
    texture.channels = 4;
    texture.format = GL_RGBA8;
    texture.levels = 1;
    texture.dirty = true;
}

}  // namespace

void texture_t::gen_fromfile(const char* path, bool /*keep_pixels: the pixels stay until cleanup*/) {
    if (path == nullptr)
        return;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    if (!ombrix::read_png_rgba(path, width, height, rgba, error)) {
        ombrix::report_once(ombrix::report_id::texture_image_unreadable, path, error + "; the texture stays empty");
        return;
    }
    // An image file lists its top row first; GL puts the first row it is
    // given at the bottom (t = 0), as the frames written out do too. The rows
    // are turned round so that the image is sampled the right way up.
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + top * row_bytes, rgba.begin() + (top + 1) * row_bytes,
                         rgba.begin() + bottom * row_bytes);
    std::free(pixels);
    take_pixels(*this, width, height, rgba.data());
}

void texture_t::gen_noise(glm::ivec2 noise_size) {
    if (noise_size.x <= 0 || noise_size.y <= 0 || noise_size.x > 16384 || noise_size.y > 16384) {
        ombrix::report(ombrix::report_id::texture_size_refused, "",
                       "noise texture of " + std::to_string(noise_size.x) + "x" +
                       std::to_string(noise_size.y) + " texels is not made");
        return;
    }
    std::free(pixels);
    take_pixels(*this, noise_size.x, noise_size.y, nullptr);
    if (pixels == nullptr)
        return;
    const size_t bytes = static_cast<size_t>(noise_size.x) * noise_size.y * 4;
    for (size_t i = 0; i < bytes; ++i)
        pixels[i] = static_cast<unsigned char>(next_noise() >> 24);
}

void texture_t::update() {
    if (!dirty || pixels == nullptr || size.x <= 0 || size.y <= 0)
        return;
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    dirty = false;
}

void texture_t::cleanup() {
    if (texture != 0 && ombrix::gl_context_current())
        glDeleteTextures(1, &texture);
    texture = 0;
    std::free(pixels);
    pixels = nullptr;
    dirty = true;
}

texture_t::~texture_t() {}
