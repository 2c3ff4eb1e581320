// The recording test host: every host name a plug-in imports, defined here so
// that a plug-in loaded into a test executable binds to recorders.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace rec {
namespace {

// Plays the host for a plug-in under test: the host methods and GL functions defined here do no
// real work but append a call_t to one shared log, which a recorder builds and files when it is
// destroyed. Readers answer from what the test gave to set_param, rand() from script_rand, and the
// glGen functions from a counter. A test usually calls reset(), scripts these answers, loads the
// plug-in, runs its entry points and then compares the log, the buffer uploads and the shader
// builds. Callbacks and products run only when the test asks for it, and only while their plug-in
// is loaded.
struct param_t {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Holds what a test scripts and what the recorders collect. reset() assigns a fresh state_t, so a
// new field with a default value here is reset without further code.
struct state_t {
    std::vector<call_t> calls;
    std::map<std::string, param_t> params;
    std::function<void(const std::string&)> param_hook;
    std::function<void(const std::string&, texture_t*)> texture_hook;
    std::vector<int> rand_script;
    size_t rand_next = 0;
    // The answer once rand_script is used up. The order of choice in rand() is rand_generator if
    // set, then the script, then this value.
    int rand_after = 0;
    std::function<int()> rand_generator;
    int64_t rand_calls = 0;
    std::vector<buffer_upload_t> uploads;
    std::vector<shader_build_t> builds;
    // The index of a name is the location that shader_t::uniform hands out for it, so entries must
    // keep their place until reset().
    std::vector<std::string> uniform_names;
    // Starts at 1 because GL keeps the name 0 for "no object".
    uint32_t next_gl_name = 1;
    int64_t shader_destructors = 0;
    int64_t texture_destructors = 0;
};

// Function-local so that it is usable from any static initialiser or
// destructor, in this executable and in a loaded plug-in.
state_t& state() {
    // Never deleted, so the destructors of shaders and textures that run at process exit can still
    // record into it.
    static state_t* s = new state_t;
    return *s;
}

// Taken by rand() and by both forms of script_rand. The call log has no lock, so recorded calls
// must come from one thread at a time.
std::mutex rand_mutex;

std::string format_float(float value) {
    char text[32];
    // Nine significant digits tell any two different floats apart: 0.1f becomes 0.100000001, while
    // 2.0f is plain 2.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Builds one call_t from its arguments: each argument adds to the text and
// to the matching exact list.
class recorder {
public:
    // Mostly used as a temporary: the chained calls add the arguments, and the record is filed at
    // the end of the statement.
    explicit recorder(const char* name) { call_.name = name; }
    recorder& i(int64_t value) {
        separate();
        call_.text += std::to_string(value);
        call_.ints.push_back(value);
        return *this;
    }
    recorder& f(float value) {
        separate();
        call_.text += format_float(value);
        call_.floats.push_back(value);
        return *this;
    }
    recorder& s(const char* value) {
        separate();
        call_.text += value == nullptr ? "null" : value;
        return *this;
    }
    recorder& p(const void* value) {
        separate();
        // The text shows only whether a pointer is null, since addresses change from run to run
        // and would spoil comparisons of whole texts.
        call_.text += value == nullptr ? "null" : "ptr";
        // Only the first pointer argument is kept exactly. The flag is needed because that first
        // pointer may itself be null, which must not let a later one take its place.
        if (!has_pointer_) {
            call_.pointer = value;
            has_pointer_ = true;
        }
        return *this;
    }
    // Extra exact values that are not arguments (generated names, matrix floats).
    recorder& extra_int(int64_t value) {
        // No separate() here, so the text goes on showing the arguments alone.
        call_.ints.push_back(value);
        return *this;
    }
    recorder& extra_float(float value) {
        call_.floats.push_back(value);
        return *this;
    }
    ~recorder() {
        // Wraps the collected arguments in the name: recorder("glLineWidth").f(2) files
        // "glLineWidth(2)". A named recorder files its call only at the end of its scope, after
        // any calls recorded in between.
        call_.text = call_.name + "(" + call_.text + ")";
        state().calls.push_back(std::move(call_));
    }

private:
    void separate() {
        if (count_++ > 0)
            call_.text += ", ";
    }
    call_t call_;
    int count_ = 0;
    bool has_pointer_ = false;
};

param_t read_param(const char* name, const char* key) {
    // This temporary ends with the statement, so the read is already in the log when the hook
    // runs.
    recorder(name).s(key);
    const std::string k = key == nullptr ? std::string() : std::string(key);
    // The hook comes before the lookup, so a hook that calls set_param for this key decides the
    // answer of this very read.
    if (state().param_hook)
        state().param_hook(k);
    const auto found = state().params.find(k);
    // A key that was never set reads as (0, 0, 0), and the lookup does not add it to the map.
    return found == state().params.end() ? param_t{} : found->second;
}

// Forgets every function object of the product list without calling its
// manager, and gives back the request list's storage: a record may hold the
// object of a plug-in that is no longer loaded. The objects the plug-ins store
// hold no state, so nothing leaks.
void forget_productlist() {
    // Swapping with an empty temporary frees the old storage, which clear() would keep.
    std::vector<int32_t>().swap(gr2.requested_inputs);
    // The byte count from the start of gr2 up to requested_inputs. Only members declared before
    // that vector are wiped, and the vector itself must stay out of the range because it is a live
    // object.
    const size_t tables = static_cast<size_t>(reinterpret_cast<char*>(&gr2.requested_inputs) -
                                              reinterpret_cast<char*>(&gr2));
    std::memset(static_cast<void*>(&gr2), 0, tables);
    gr2.current_product = 0;
}

// Runs before gr2's destructor (constructed after it), so that destructor
// never calls into an unloaded plug-in.
struct productlist_guard_t {
    ~productlist_guard_t() { forget_productlist(); }
};

// One counter serves vertex arrays, buffers and samplers, so a name is never shared between kinds.
// After reset(), one vertex array gets 1 and two buffers then get 2 and 3; the ints of that second
// call are {2, 2, 3}, the count followed by the names.
void gen_names(const char* name, GLsizei n, GLuint* names) {
    recorder r(name);
    r.i(n).p(names);
    for (GLsizei k = 0; k < n; ++k) {
        names[k] = state().next_gl_name++;
        r.extra_int(names[k]);
    }
}

// Logs the count and then each name, so a test can match deletions with the names that gen_names
// gave out. Nothing is checked here.
void delete_names(const char* name, GLsizei n, const GLuint* names) {
    recorder r(name);
    r.i(n).p(names);
    for (GLsizei k = 0; k < n; ++k)
        r.extra_int(names[k]);
}

}  // namespace

// Returns the live log, not a copy: the next recorded call may move its elements, so keep no
// reference to one of them across plug-in code.
std::vector<call_t>& calls() { return state().calls; }

// An empty prefix matches every call.
std::vector<std::string> call_texts() { return call_texts_named(""); }

// Matches the start of the call's name: "glUniform" finds glUniform1f as well as
// glUniformMatrix4fv. calls_named wants the whole name instead.
std::vector<std::string> call_texts_named(const std::string& prefix) {
    std::vector<std::string> texts;
    for (const call_t& call : state().calls)
        if (call.name.compare(0, prefix.size(), prefix) == 0)
            texts.push_back(call.text);
    return texts;
}

std::vector<call_t> calls_named(const std::string& name) {
    std::vector<call_t> found;
    for (const call_t& call : state().calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::vector<std::string> call_names() {
    std::vector<std::string> names;
    for (const call_t& call : state().calls)
        names.push_back(call.name);
    return names;
}

void clear_calls() { state().calls.clear(); }

void on_texture_call(std::function<void(const std::string& method, texture_t* texture)> hook) {
    state().texture_hook = std::move(hook);
}

void reset() {
    state_t& s = state();
    // Generated names start again at 1 and uniform locations at 0, so a number that a plug-in kept
    // from before may be handed out a second time.
    s = state_t{};
    config::debug = 0;
    forget_productlist();
}

void set_param(const std::string& key, float x, float y, float z) {
    state().params[key] = param_t{x, y, z};
}

void on_param_read(std::function<void(const std::string& key)> hook) {
    state().param_hook = std::move(hook);
}

// With results {3, 5} and after 7, rand() gives 3, 5, 7, 7 and so on. The generator must be
// dropped, as rand() would prefer it to the script.
void script_rand(std::vector<int> results, int after) {
    std::lock_guard<std::mutex> lock(rand_mutex);
    state().rand_script = std::move(results);
    state().rand_next = 0;
    state().rand_after = after;
    state().rand_generator = nullptr;
}

// Replaces the script. rand_after keeps its old value, which is what rand() returns if the
// generator passed here is empty.
void script_rand(std::function<int()> generator) {
    std::lock_guard<std::mutex> lock(rand_mutex);
    state().rand_script.clear();
    state().rand_next = 0;
    state().rand_generator = std::move(generator);
}

int64_t rand_calls() { return state().rand_calls; }

std::vector<buffer_upload_t>& buffer_uploads() { return state().uploads; }

// The reverse of shader_t::uniform. A location that was never handed out, such as -1, gives an
// empty string.
std::string uniform_name(int location) {
    const auto& names = state().uniform_names;
    if (location < 0 || static_cast<size_t>(location) >= names.size())
        return std::string();
    return names[location];
}

std::vector<shader_build_t>& shader_builds() { return state().builds; }

// Counted apart from the log, so clear_calls() does not lose them; reset() does.
int64_t shader_destructor_calls() { return state().shader_destructors; }
int64_t texture_destructor_calls() { return state().texture_destructors; }

void run_recorded_callbacks() {
    // Collected first and run afterwards: the callbacks record calls of their own, which can move
    // the log's storage while a loop is still walking it.
    std::vector<void (*)()> callbacks;
    for (const call_t& call : state().calls)
        if (call.name == "op_func")
            callbacks.push_back(reinterpret_cast<void (*)()>(const_cast<void*>(call.pointer)));
    for (void (*callback)() : callbacks)
        callback();
}

plugin_t load_plugin(const std::string& file) {
    plugin_t plugin;
    // A bare file name is looked up in OMBRIX_PLUGIN_DIR; a name with a slash, such as "./a.so",
    // is used as it stands.
    const std::string path =
        file.find('/') == std::string::npos ? std::string(OMBRIX_PLUGIN_DIR) + "/" + file : file;
    // RTLD_NOW makes an unresolved import fail here rather than at its first call. RTLD_LOCAL
    // keeps the plug-in's own symbols, such as first and run, from serving libraries loaded later.
    plugin.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin.handle == nullptr) {
        // ADD_FAILURE does not stop the test, so the caller gets a plugin_t with a null handle and
        // must not call its entry points.
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        return plugin;
    }
    plugin.first = reinterpret_cast<void (*)(void*)>(dlsym(plugin.handle, "first"));
    plugin.run = reinterpret_cast<void (*)()>(dlsym(plugin.handle, "run"));
    plugin.last = reinterpret_cast<void (*)()>(dlsym(plugin.handle, "last"));
    if (plugin.first == nullptr || plugin.run == nullptr || plugin.last == nullptr)
        ADD_FAILURE() << path << " lacks one of first, run, last";
    return plugin;
}

// Run recorded callbacks and products before this, since their code goes away with the library.
// The handle is cleared at the end, so a second call does nothing.
void unload_plugin(plugin_t& plugin) {
    if (plugin.handle != nullptr && dlclose(plugin.handle) != 0)
        ADD_FAILURE() << "dlclose: " << dlerror();
    plugin = plugin_t{};
}

void call_products() {
    // Goes in slot order and skips a slot whose key is 0 or whose function is empty, the condition
    // that forget_productlist leaves behind.
    for (int slot = 0; slot < PRODUCTLIST_SIZE; ++slot)
        if (gr2.product_keys[slot] != 0 && gr2.products[slot].fn)
            gr2.products[slot].fn();
}

}  // namespace rec

using rec::recorder;
using rec::state;

// ---------------------------------------------------------------- host objects

ordersolver_t gr;
storage_t globals;
productlist_t gr2;
namespace {
// Has to stay below gr2: within one source file, static objects are destroyed in the reverse order
// of their construction.
rec::productlist_guard_t productlist_guard;
}
namespace config {
uint8_t debug = 0;
}

void ordersolver_t::op_attachment(unsigned point, unsigned texture_target, unsigned format) {
    recorder("op_attachment").i(point).i(texture_target).i(format);
}
void ordersolver_t::op_target2(const char* target, glm::ivec2 size, int samples) {
    // The size is logged as two separate ints, so a 4x4 target "probe" without samples reads
    // "op_target2(probe, 4, 4, 0)" and its ints are {4, 4, 0}.
    recorder("op_target2").s(target).i(size.x).i(size.y).i(samples);
}
void ordersolver_t::op_texsrc(const texture_t* texture) { recorder("op_texsrc").p(texture); }
void ordersolver_t::op_blitfb(const char* source) { recorder("op_blitfb").s(source); }
void ordersolver_t::op_shader(const shader_t* shader) { recorder("op_shader").p(shader); }
void ordersolver_t::op_func(void (*callback)()) {
    recorder("op_func").p(reinterpret_cast<const void*>(callback));
}
void ordersolver_t::op_render(int32_t mode, int32_t count, int32_t vao) {
    recorder("op_render").i(mode).i(count).i(vao);
}
void ordersolver_t::op_texsmp(const char* uniform, const char* target, unsigned sampler) {
    recorder("op_texsmp").s(uniform).s(target).i(sampler);
}
void ordersolver_t::op_blit() { recorder("op_blit"); }
void ordersolver_t::op_return() { recorder("op_return"); }

// The cast drops the fraction, so a parameter set to 2.75 reads as 2 here and as 2.75 through
// getf.
int storage_t::get(const char* key) { return static_cast<int>(rec::read_param("get", key).x); }
float storage_t::getf(const char* key) { return rec::read_param("getf", key).x; }
glm::vec2 storage_t::getvec2(const char* key) {
    const rec::param_t v = rec::read_param("getvec2", key);
    return {v.x, v.y};
}
glm::vec3 storage_t::getvec3(const char* key) {
    const rec::param_t v = rec::read_param("getvec3", key);
    return {v.x, v.y, v.z};
}

bool shader_t::createshaders(const char* vertex, const char* middle, const char* fragment) {
    recorder("createshaders").p(this).s(vertex).s(middle).s(fragment);
    rec::shader_build_t build;
    build.shader = this;
    // Kept beside the text, because a null source and an empty one are both stored as an empty
    // string.
    build.vertex_null = vertex == nullptr;
    build.vertex = vertex == nullptr ? "" : vertex;
    build.middle_null = middle == nullptr;
    build.fragment = fragment == nullptr ? "" : fragment;
    state().builds.push_back(std::move(build));
    // No source is compiled, so a plug-in that tests the result takes its success path.
    return true;
}

int shader_t::uniform(const char* name) {
    const std::string key = name == nullptr ? std::string() : std::string(name);
    auto& names = state().uniform_names;
    // The list is shared by all shaders: the first new name gets 0, the next 1, and a known name
    // gets its old location back whichever shader asks. This is what lets uniform_name work from
    // the location alone.
    int location = 0;
    while (static_cast<size_t>(location) < names.size() && names[location] != key)
        ++location;
    if (static_cast<size_t>(location) == names.size())
        names.push_back(key);
    recorder("uniform").p(this).s(name).extra_int(location);
    return location;
}

shader_t::~shader_t() {
    ++state().shader_destructors;
    recorder r("~shader_t");
    r.p(this);
    // Adds one int per byte of the object as it is on entry to the destructor, so a test can see
    // what state the plug-in left it in.
    const auto* bytes = reinterpret_cast<const unsigned char*>(this);
    for (size_t k = 0; k < sizeof(shader_t); ++k)
        r.extra_int(bytes[k]);
}

namespace {
// Called after the method's record is filed, so the hook finds the call at the end of the log. It
// gets a mutable texture and can fill in fields that the plug-in reads next.
void texture_called(const char* method, texture_t* texture) {
    if (state().texture_hook)
        state().texture_hook(method, texture);
}
}  // namespace

void texture_t::gen_fromfile(const char* path, bool keep_pixels) {
    recorder("gen_fromfile").p(this).s(path).i(keep_pixels);
    texture_called("gen_fromfile", this);
}
void texture_t::gen_noise(glm::ivec2 size) {
    recorder("gen_noise").p(this).i(size.x).i(size.y);
    texture_called("gen_noise", this);
}
void texture_t::update() {
    recorder("update").p(this);
    texture_called("update", this);
}
void texture_t::cleanup() {
    recorder("cleanup").p(this);
    texture_called("cleanup", this);
}
// Releases nothing: a bitwise copy of this object may live on.
texture_t::~texture_t() {
    ++state().texture_destructors;
    recorder("~texture_t").p(this);
    texture_called("~texture_t", this);
}

// ------------------------------------------------------------------ the runtime

extern "C" int rand() noexcept {
    std::lock_guard<std::mutex> lock(rec::rand_mutex);
    rec::state_t& s = state();
    // Calls of rand() are only counted; they leave no entry in the log.
    ++s.rand_calls;
    // The lock is still held here and std::mutex is not recursive, so a generator must not call
    // rand() or script_rand() itself.
    if (s.rand_generator)
        return s.rand_generator();
    if (s.rand_next < s.rand_script.size())
        return s.rand_script[s.rand_next++];
    return s.rand_after;
}

// ------------------------------------------------------- GL through GLEW's pointers

namespace {

void GLAPIENTRY rec_GenVertexArrays(GLsizei n, GLuint* arrays) { rec::gen_names("glGenVertexArrays", n, arrays); }
void GLAPIENTRY rec_GenBuffers(GLsizei n, GLuint* buffers) { rec::gen_names("glGenBuffers", n, buffers); }
void GLAPIENTRY rec_GenSamplers(GLsizei n, GLuint* samplers) { rec::gen_names("glGenSamplers", n, samplers); }
void GLAPIENTRY rec_DeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    rec::delete_names("glDeleteVertexArrays", n, arrays);
}
void GLAPIENTRY rec_DeleteBuffers(GLsizei n, const GLuint* buffers) { rec::delete_names("glDeleteBuffers", n, buffers); }
void GLAPIENTRY rec_DeleteSamplers(GLsizei n, const GLuint* samplers) {
    rec::delete_names("glDeleteSamplers", n, samplers);
}
void GLAPIENTRY rec_BindVertexArray(GLuint array) { recorder("glBindVertexArray").i(array); }
void GLAPIENTRY rec_BindBuffer(GLenum target, GLuint buffer) { recorder("glBindBuffer").i(target).i(buffer); }

void GLAPIENTRY rec_BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    recorder("glBufferData").i(target).i(size).p(data).i(usage);
    rec::buffer_upload_t upload;
    upload.target = target;
    upload.size = size;
    upload.null_data = data == nullptr;
    // The bytes are copied now because GL lets the caller reuse its memory as soon as glBufferData
    // returns. A null pointer only reserves storage, so the size is kept and bytes stays empty.
    if (data != nullptr && size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        upload.bytes.assign(bytes, bytes + size);
    }
    upload.usage = usage;
    state().uploads.push_back(std::move(upload));
}

void GLAPIENTRY rec_EnableVertexAttribArray(GLuint index) { recorder("glEnableVertexAttribArray").i(index); }
void GLAPIENTRY rec_DisableVertexAttribArray(GLuint index) { recorder("glDisableVertexAttribArray").i(index); }

// The offset argument is shown as the byte offset it stands for.
void GLAPIENTRY rec_VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                        GLsizei stride, const void* pointer) {
    // Logged with i() rather than p(), which would show only "ptr": an offset of 8 appears as 8
    // and is also the last of the ints.
    recorder("glVertexAttribPointer")
        .i(index).i(size).i(type).i(normalized).i(stride)
        .i(static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer)));
}

void GLAPIENTRY rec_UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    recorder r("glUniformMatrix4fv");
    r.i(location).i(count).i(transpose).p(value);
    // A matrix has 16 floats, so a count of 2 adds 32. They are kept in the order passed; the
    // transpose flag is logged but not applied.
    for (GLsizei k = 0; k < 16 * count; ++k)
        r.extra_float(value[k]);
}
// The location is the first of the ints and can be turned back into a name with uniform_name; the
// value goes to the floats.
void GLAPIENTRY rec_Uniform1f(GLint location, GLfloat v0) { recorder("glUniform1f").i(location).f(v0); }
void GLAPIENTRY rec_Uniform2f(GLint location, GLfloat v0, GLfloat v1) {
    recorder("glUniform2f").i(location).f(v0).f(v1);
}
void GLAPIENTRY rec_Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
    recorder("glUniform3f").i(location).f(v0).f(v1).f(v2);
}
void GLAPIENTRY rec_Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    recorder("glUniform4f").i(location).f(v0).f(v1).f(v2).f(v3);
}
void GLAPIENTRY rec_Uniform1i(GLint location, GLint v0) { recorder("glUniform1i").i(location).i(v0); }
void GLAPIENTRY rec_SamplerParameteri(GLuint sampler, GLenum pname, GLint param) {
    recorder("glSamplerParameteri").i(sampler).i(pname).i(param);
}
void GLAPIENTRY rec_BlendFunci(GLuint buf, GLenum src, GLenum dst) {
    recorder("glBlendFunci").i(buf).i(src).i(dst);
}

}  // namespace

// GLEW's headers turn glGenVertexArrays into a call through this variable. A constant address as
// its initial value makes it ready before any static initialiser with code runs, with no
// glewInit() and no GL context.
PFNGLGENVERTEXARRAYSPROC __glewGenVertexArrays = rec_GenVertexArrays;
PFNGLGENBUFFERSPROC __glewGenBuffers = rec_GenBuffers;
PFNGLGENSAMPLERSPROC __glewGenSamplers = rec_GenSamplers;
PFNGLDELETEVERTEXARRAYSPROC __glewDeleteVertexArrays = rec_DeleteVertexArrays;
PFNGLDELETEBUFFERSPROC __glewDeleteBuffers = rec_DeleteBuffers;
PFNGLDELETESAMPLERSPROC __glewDeleteSamplers = rec_DeleteSamplers;
PFNGLBINDVERTEXARRAYPROC __glewBindVertexArray = rec_BindVertexArray;
PFNGLBINDBUFFERPROC __glewBindBuffer = rec_BindBuffer;
PFNGLBUFFERDATAPROC __glewBufferData = rec_BufferData;
PFNGLENABLEVERTEXATTRIBARRAYPROC __glewEnableVertexAttribArray = rec_EnableVertexAttribArray;
PFNGLDISABLEVERTEXATTRIBARRAYPROC __glewDisableVertexAttribArray = rec_DisableVertexAttribArray;
PFNGLVERTEXATTRIBPOINTERPROC __glewVertexAttribPointer = rec_VertexAttribPointer;
PFNGLUNIFORMMATRIX4FVPROC __glewUniformMatrix4fv = rec_UniformMatrix4fv;
PFNGLUNIFORM1FPROC __glewUniform1f = rec_Uniform1f;
PFNGLUNIFORM2FPROC __glewUniform2f = rec_Uniform2f;
PFNGLUNIFORM3FPROC __glewUniform3f = rec_Uniform3f;
PFNGLUNIFORM4FPROC __glewUniform4f = rec_Uniform4f;
PFNGLUNIFORM1IPROC __glewUniform1i = rec_Uniform1i;
PFNGLSAMPLERPARAMETERIPROC __glewSamplerParameteri = rec_SamplerParameteri;
PFNGLBLENDFUNCIPROC __glewBlendFunci = rec_BlendFunci;

// ------------------------------------------------------------- system GL functions

extern "C" {
// These functions date from early GL and are called directly rather than through a GLEW pointer,
// so they are defined under their real names with C linkage.
void GLAPIENTRY glEnable(GLenum cap) { recorder("glEnable").i(cap); }
void GLAPIENTRY glDisable(GLenum cap) { recorder("glDisable").i(cap); }
void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) { recorder("glBlendFunc").i(sfactor).i(dfactor); }
void GLAPIENTRY glLineWidth(GLfloat width) { recorder("glLineWidth").f(width); }
void GLAPIENTRY glPointSize(GLfloat size) { recorder("glPointSize").f(size); }
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    recorder("glDrawArrays").i(mode).i(first).i(count);
}
}
