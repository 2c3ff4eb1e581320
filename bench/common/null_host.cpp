/*
 * Defines the host's globals, methods and GL entry points as stubs, and keeps one piece of working
 * state, a short list of parameters. A benchmark fills that list through set_param, and the
 * storage_t getters read it back through param, each narrowing the same vec3 to its own type. The
 * GLEW pointers are initialised with stubs as well, so GL calls made through them need neither a
 * context nor glewInit. The other calls return at once, with a fixed result where the signature
 * asks for one.
 */
#include "bench/common/null_host.h"

#include "host/ombrix.h"

#include <cstdlib>
#include <cstring>

ordersolver_t gr;
storage_t globals;
productlist_t gr2;
namespace config {
uint8_t debug = 0;
}

void ordersolver_t::op_attachment(unsigned, unsigned, unsigned) {}
void ordersolver_t::op_target2(const char*, glm::ivec2, int) {}
void ordersolver_t::op_texsrc(const texture_t*) {}
void ordersolver_t::op_blitfb(const char*) {}
void ordersolver_t::op_shader(const shader_t*) {}
// The callback is dropped, so a draw function handed over here is never called.
void ordersolver_t::op_func(void (*)()) {}
void ordersolver_t::op_render(int32_t, int32_t, int32_t) {}
void ordersolver_t::op_texsmp(const char*, const char*, unsigned) {}
void ordersolver_t::op_blit() {}
void ordersolver_t::op_return() {}

// ------------------------------------------------------------------ parameters

namespace {

// The struct holds the pointer while lookups compare the text, so equal keys match even when the
// benchmark and the plug-in hold them at different addresses.
struct param_t {
    const char* key;
    glm::vec3 value;
};

// A short list searched in order: a plug-in reads a handful of keys a frame,
// and a lookup that allocates would show in the timings.
param_t params[8];
// Entries below this index are filled. It never goes down, so values carry over from one benchmark
// of an executable to the next.
int param_count = 0;

glm::vec3 param(const char* key) {
    for (int k = 0; k < param_count; ++k)
        if (std::strcmp(params[k].key, key) == 0)
            return params[k].value;
    return glm::vec3(0.0f);
}

}  // namespace

// A known key is overwritten in place, which keeps keys unique. The library may call a benchmark
// function several times while it settles the iteration count: with five keys appended anew each
// time, the second call would find the list full at its fourth key and abort.
void null_host::set_param(const char* key, float x, float y, float z) {
    for (int k = 0; k < param_count; ++k)
        if (std::strcmp(params[k].key, key) == 0) {
            params[k].value = glm::vec3(x, y, z);
            return;
        }
    if (param_count == 8)
        std::abort();  // a benchmark's own mistake: more keys than the list holds
    params[param_count++] = param_t{key, glm::vec3(x, y, z)};
}

// The cast drops the fraction towards zero: 1.9 gives 1 and -1.9 gives -1.
int storage_t::get(const char* key) { return static_cast<int>(param(key).x); }
float storage_t::getf(const char* key) { return param(key).x; }
glm::vec2 storage_t::getvec2(const char* key) { return glm::vec2(param(key)); }
glm::vec3 storage_t::getvec3(const char* key) { return param(key); }

// ------------------------------------------------------------ shaders, textures

bool shader_t::createshaders(const char*, const char*, const char*) { return true; }
// GL ignores a glUniform call on location -1, so this is a valid answer for any name.
int shader_t::uniform(const char*) { return -1; }
shader_t::~shader_t() {}

void texture_t::gen_fromfile(const char*, bool) {}
void texture_t::gen_noise(glm::ivec2) {}
void texture_t::update() {}
void texture_t::cleanup() {}
texture_t::~texture_t() {}

// -------------------------------------------------------- GL through GLEW's pointers

namespace {
// Names are handed out from 1 on every call, so none is ever 0.
void GLAPIENTRY gen_names(GLsizei n, GLuint* names) {
    // Asking for three names gives 1, 2, 3, and the next call starts at 1 again; the stubs that
    // take names ignore them.
    for (GLsizei k = 0; k < n; ++k)
        names[k] = static_cast<GLuint>(k + 1);
}
void GLAPIENTRY delete_names(GLsizei, const GLuint*) {}
void GLAPIENTRY bind_array(GLuint) {}
void GLAPIENTRY bind_buffer(GLenum, GLuint) {}
void GLAPIENTRY buffer_data(GLenum, GLsizeiptr, const void*, GLenum) {}
void GLAPIENTRY enable_attribute(GLuint) {}
void GLAPIENTRY attribute_pointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {}
void GLAPIENTRY uniform_matrix(GLint, GLsizei, GLboolean, const GLfloat*) {}
void GLAPIENTRY uniform_1f(GLint, GLfloat) {}
void GLAPIENTRY uniform_2f(GLint, GLfloat, GLfloat) {}
void GLAPIENTRY uniform_3f(GLint, GLfloat, GLfloat, GLfloat) {}
void GLAPIENTRY sampler_parameter(GLuint, GLenum, GLint) {}
}  // namespace

// GLEW's header turns names such as glGenVertexArrays into these variables, so each stub must
// match the signature of its pointer type.
PFNGLGENVERTEXARRAYSPROC __glewGenVertexArrays = gen_names;
PFNGLGENBUFFERSPROC __glewGenBuffers = gen_names;
PFNGLGENSAMPLERSPROC __glewGenSamplers = gen_names;
PFNGLDELETEVERTEXARRAYSPROC __glewDeleteVertexArrays = delete_names;
PFNGLDELETEBUFFERSPROC __glewDeleteBuffers = delete_names;
PFNGLDELETESAMPLERSPROC __glewDeleteSamplers = delete_names;
PFNGLBINDVERTEXARRAYPROC __glewBindVertexArray = bind_array;
PFNGLBINDBUFFERPROC __glewBindBuffer = bind_buffer;
PFNGLBUFFERDATAPROC __glewBufferData = buffer_data;
PFNGLENABLEVERTEXATTRIBARRAYPROC __glewEnableVertexAttribArray = enable_attribute;
PFNGLVERTEXATTRIBPOINTERPROC __glewVertexAttribPointer = attribute_pointer;
PFNGLUNIFORMMATRIX4FVPROC __glewUniformMatrix4fv = uniform_matrix;
PFNGLUNIFORM1FPROC __glewUniform1f = uniform_1f;
PFNGLUNIFORM2FPROC __glewUniform2f = uniform_2f;
PFNGLUNIFORM3FPROC __glewUniform3f = uniform_3f;
PFNGLSAMPLERPARAMETERIPROC __glewSamplerParameteri = sampler_parameter;

// ------------------------------------------------------------- system GL functions

extern "C" {
// GLEW declares these old GL functions directly instead of through pointers, so they need real
// definitions with C linkage.
void GLAPIENTRY glEnable(GLenum) {}
void GLAPIENTRY glDisable(GLenum) {}
void GLAPIENTRY glBlendFunc(GLenum, GLenum) {}
void GLAPIENTRY glLineWidth(GLfloat) {}
}
