// The host API of ombrix as a plug-in sees it.
//
// A plug-in leaves every name declared here undefined and the system loader
// binds it, at load time, to the host executable that exports it. Every host
// (the stand-in host in ombrix/, the recording test host in tests/) defines
// these names; nothing here carries code of its own except texture_t's inline
// default construction, which the plug-ins run themselves.
//
// All calls but those at load and unload come on the host's one thread with
// its GL context current and its GLEW entry points loaded.
#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

#include "host/productlist.h"

// Stand-in host: defined in ombrix/shaders.cpp.
// A GL program built by the host. The plug-ins keep one in zero-filled static
// storage and never construct it, so every host must treat the all-zero object
// as valid: no constructor of its own and no member initialisers.
class shader_t {
public:
    // Prefixes the host's version line and its `u_time` declaration, compiles
    // and links. A null vertex text selects the host's full-target vertex stage
    // (it writes v_uv and v_uv2). The middle text is always null here.
    bool createshaders(const char* vertex, const char* middle, const char* fragment);
    // Location of an active uniform of the program, -1 for any other name.
    int uniform(const char* name);
    // Runs at unload, also on the never-built all-zero object.
    ~shader_t();

    uint32_t program;          // GL program, 0 = none; the host's alone, no plug-in reads it
    uint32_t vertex_shader;    // GL vertex shader, 0 = none; the host's alone
    uint32_t fragment_shader;  // GL fragment shader, 0 = none; the host's alone
    int32_t linked;            // non-zero once the program linked; the host's alone
    const char* label;         // name in the host's build logs, null = the host names it
    uint32_t reserved[6];      // the host's alone; zero in the never-built object
};
static_assert(sizeof(shader_t) <= 48, "plug-ins reserve at most 48 bytes for shader_t");

// Stand-in host: defined in ombrix/textures.cpp.
// A host texture as held by value in a plug-in's texture list (48 bytes). The
// plug-ins default-construct it inline with exactly the presets below, copy it
// bitwise and let the host destroy the source of a copy while the copy lives
// on: the host's destructor must leave a bitwise copy usable.
class texture_t {
public:
    void gen_fromfile(const char* path, bool keep_pixels);  // loads an image file
    void gen_noise(glm::ivec2 size);                         // fills with noise
    void update();   // uploads to GL when the pixels changed
    void cleanup();  // releases the GL texture
    ~texture_t();

    uint32_t texture = 0;       // 0: GL texture name
    int32_t channels;           // 4: colour channels of `pixels`
    char* name = nullptr;       // 8: heap copy of the name, never freed by the plug-in
    int32_t format;             // 16: GL internal format
    glm::ivec2 size{0, 0};      // 20: width and height in texels
    int32_t levels;             // 28: mip levels
    unsigned char* pixels = nullptr;  // 32: host-owned pixel data, null = none
    bool dirty = true;          // 40: pixels differ from what GL holds
};
static_assert(sizeof(texture_t) == 48, "texture_t is 48 bytes");
static_assert(offsetof(texture_t, name) == 8, "texture_t keeps its name at byte 8");
static_assert(offsetof(texture_t, size) == 20 && offsetof(texture_t, pixels) == 32 &&
                  offsetof(texture_t, dirty) == 40,
              "texture_t presets sit at bytes 20, 32 and 40");

// Stand-in host: defined in ombrix/orders.cpp (run by ombrix/block_run.cpp).
// Records the render orders of a frame. A block opens with op_target2 (after
// its op_attachment) or op_texsrc and closes with op_return; the host runs the
// operations of a block in the order they were recorded, callbacks included.
class ordersolver_t {
public:
    // Colour attachment (point, texture target, internal format) of the next op_target2.
    void op_attachment(unsigned point, unsigned texture_target, unsigned format);
    // Opens a block drawing into the named target: size in texels, samples 0 or more.
    void op_target2(const char* target, glm::ivec2 size, int samples);
    // Opens a block that makes a texture of a plug-in's list available by its name.
    void op_texsrc(const texture_t* texture);
    // Copies (or resolves) the named target into the block's target; first in a block.
    void op_blitfb(const char* source);
    // Program of the block.
    void op_shader(const shader_t* shader);
    // Callback run at this place, with the block's program in use.
    void op_func(void (*callback)());
    // Draws vertices 0 .. count - 1 of the vertex array `vao` as `mode` primitives.
    void op_render(int32_t mode, int32_t count, int32_t vao);
    // The uniform reads the named target through the GL sampler object.
    void op_texsmp(const char* uniform, const char* target, unsigned sampler);
    // One pass of the block's program over the whole target.
    void op_blit();
    // Closes the block.
    void op_return();
};

// Stand-in host: defined in ombrix/parameters.cpp.
// The host's parameter storage, read by key at every use.
class storage_t {
public:
    int get(const char* key);            // the key's value at this call, made an int by the host
    float getf(const char* key);         // the key's value at this call; may be NaN or infinite
    glm::vec2 getvec2(const char* key);  // the key's first two components at this call; unchecked
    glm::vec3 getvec3(const char* key);  // the key's three components at this call; unchecked
};

namespace config {
// Stand-in host: defined in ombrix/host_session.cpp.
extern uint8_t debug;  // non-zero: plug-ins write their diagnostics to stderr
}

extern ordersolver_t gr;      // stand-in host: defined in ombrix/orders.cpp
extern storage_t globals;     // stand-in host: defined in ombrix/parameters.cpp
extern productlist_t gr2;     // stand-in host: defined in ombrix/products.cpp
