// The recording test host: a stand-in for ombrix inside a GoogleTest
// executable. Linking it defines every host name a plug-in imports (gr,
// globals, gr2, config::debug, the shader_t / texture_t / ordersolver_t /
// storage_t methods, GLEW's entry-point variables) plus rand, glEnable,
// glDisable, glBlendFunc and glLineWidth. The executable exports its symbols,
// so a plug-in loaded with dlopen binds to these instead of a real host, GL
// or C library. Nothing here draws: every call is recorded.
#pragma once

#include "host/ombrix.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rec {

// One recorded call. `text` is the call as "name(arg, arg, ...)": integers in
// decimal, strings as they are, pointers as "null" or "ptr", floats with %.9g.
// `floats` keeps every float argument (and the 16 floats of a matrix upload)
// exactly, `ints` every integer argument, for bit-level checks. glGen* and
// glDelete* add the names they hand out or receive to `ints` after n (names
// are handed out from 1 in order since reset()), shader_t::uniform adds the
// location it answers; glVertexAttribPointer shows its offset as an integer.
// Host methods record their object as the pointer: "uniform(ptr, u_mvp)",
// "createshaders(ptr, <vertex or null>, null, <fragment>)", "~shader_t(ptr)",
// "update(ptr)", "cleanup(ptr)", "~texture_t(ptr)", "gen_noise(ptr, w, h)",
// "gen_fromfile(ptr, path, 0)"; "op_target2(name, w, h, samples)".
struct call_t {
    std::string name;
    std::string text;
    std::vector<float> floats;
    std::vector<int64_t> ints;
    const void* pointer = nullptr;  // the first pointer argument (op_shader, op_texsrc, op_func, ...)
};

// Every recorded call in order: the op_* operations, storage reads
// ("getf(zorv.center)"), shader_t and texture_t methods, GL calls through
// GLEW's pointers and the system GL functions. rand is counted, not recorded.
std::vector<call_t>& calls();
std::vector<std::string> call_texts();                      // the `text` of every call
std::vector<std::string> call_texts_named(const std::string& prefix);  // only calls whose name starts with prefix
std::vector<call_t> calls_named(const std::string& name);   // the calls whose name is exactly name
std::vector<std::string> call_names();                      // the `name` of every call
void clear_calls();

// Resets everything: calls, parameters, rand script and count, uploads,
// generated GL names, config::debug, and gr2 back to all zero.
void reset();

// Parameters. A key holds up to three floats; get() answers int(x),
// getf() x, getvec2() (x, y), getvec3() (x, y, z). An unset key answers 0.
void set_param(const std::string& key, float x, float y = 0.0f, float z = 0.0f);
// Called on every storage read with the key, after it is recorded; lets a
// test change parameters between reads (null = none).
void on_param_read(std::function<void(const std::string& key)> hook);

// rand: answers the scripted results in order, then `after` for every further
// call; by default every result is 0.
void script_rand(std::vector<int> results, int after = 0);
void script_rand(std::function<int()> generator);
int64_t rand_calls();

// glBufferData uploads, in order (also recorded as calls).
struct buffer_upload_t {
    uint32_t target = 0;
    int64_t size = 0;
    bool null_data = false;
    std::vector<unsigned char> bytes;  // copy of the data, empty for null
    uint32_t usage = 0;
};
std::vector<buffer_upload_t>& buffer_uploads();

// shader_t::uniform answers a location per distinct name, in the order the
// names were first asked for, from 0; uniform_name maps it back.
std::string uniform_name(int location);

// createshaders: the texts of every call, in order.
struct shader_build_t {
    const shader_t* shader = nullptr;
    std::string vertex;    // empty with vertex_null for a null text
    bool vertex_null = false;
    bool middle_null = true;
    std::string fragment;
};
std::vector<shader_build_t>& shader_builds();

// Called on every texture_t method (gen_fromfile, gen_noise, update, cleanup,
// ~texture_t) with the method's name and the object, after the call is
// recorded; lets a test look at or change the object, or throw (null = none).
void on_texture_call(std::function<void(const std::string& method, texture_t* texture)> hook);

// Destructor and method calls on host objects, by address, for the lifecycle
// tests. A "~shader_t" call keeps in `ints` the sizeof(shader_t) bytes the
// object held when its destructor began.
int64_t shader_destructor_calls();
int64_t texture_destructor_calls();

// Runs every callback handed over with op_func since the last clear_calls(),
// in recorded order, as the host would while executing the blocks.
void run_recorded_callbacks();

// A plug-in file loaded with dlopen(RTLD_NOW) from the build's plug-in folder.
struct plugin_t {
    void* handle = nullptr;
    void (*first)(void*) = nullptr;
    void (*run)() = nullptr;
    void (*last)() = nullptr;
};
// "zorvane.so", or a path holding a '/' for a plug-in built elsewhere; fails
// the test on error.
plugin_t load_plugin(const std::string& file);
void unload_plugin(plugin_t& plugin);           // dlclose: runs the plug-in's static destructors

// Calls the function object of every product slot whose key is set, once.
void call_products();

}  // namespace rec
