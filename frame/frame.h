// The plug-in frame: the face every plug-in shows the host, built unchanged
// into each of them. A plug-in is this frame plus one effect; the build gives
// the frame the plug-in's PRODUCT_KEY and links the effect's three hooks.
//
// Lifecycle, as the host drives it:
//   load    static initialisation: the frame's globals first (`textures`
//           emptied, then the destructors of `textures` and `shader`
//           registered), then the effect's globals. No GL context is assumed.
//   first   once, GL context current: keeps its argument, runs init_effect.
//   run     every frame: publishes the texture list, then registers the
//           product in `gr2` (mod_run), whose function object runs
//           build_render_order when the host calls it, GL context current.
//   last    once, GL context current: cleans up the texture list, then runs
//           teardown_effect.
//   unload  the registered destructors in reverse: the effect's containers,
//           then shader_t::~shader_t on `shader`, then the texture list.
#pragma once

#include "host/ombrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The key of the one input name every plug-in declares.
constexpr uint64_t INPUT_KEY = 0x33760388d3941578ull;

// Frame globals, defined ahead of every global of the effect.
extern void* host_arg;                  // first's argument, never read
extern std::vector<texture_t> textures; // this plug-in's texture list, empty in every effect
extern shader_t shader;                 // never constructed: all zero until the host builds it

// Hooks each effect defines, reached by name.
void init_effect();         // by first, once, after host_arg is stored
void build_render_order();  // by the product's function object, every time the host calls it
void teardown_effect();     // by last, after the texture list's clean-up

// Registers the product in gr2: claims or finds the product slot, the output
// name and the input name, appends one request entry and stores the function
// object. Ends the process with status 1 when a table has no free slot.
void mod_run();

// Texture list helpers. No effect calls the adders, so every list stays empty.
void add_texture_file(const char* path, const char* name);
void add_texture_noise(glm::ivec2 size, const char* name);
char* copy_string_n(const void* source, size_t n);  // n bytes and a NUL, malloc'd
void publish_textures();  // update and op_texsrc/op_return per entry, in order
void cleanup_textures();  // texture_t::cleanup per entry, in order

extern "C" {
void first(void* arg);
void run();
void last();
}
