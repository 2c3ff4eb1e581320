// A host that answers every import of quelde.so and does nothing, so that a
// benchmark measures the plug-in's own work. Parameters answer fixed values.
#include "host/ombrix.h"

#include <cstring>

// Defines the host's objects, member functions and GLEW function pointers so that calls to them
// end here. Drawing orders and texture calls are dropped, the parameter getters answer from
// constants, and GL calls made through the pointers reach local stubs, which need no GL context.
// No call leaves state behind, so the answers do not depend on call order.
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
// The function is neither stored nor called, so recording this order does not run its work.
void ordersolver_t::op_func(void (*)()) {}
void ordersolver_t::op_render(int32_t, int32_t, int32_t) {}
void ordersolver_t::op_texsmp(const char*, const char*, unsigned) {}
void ordersolver_t::op_blit() {}
void ordersolver_t::op_return() {}

// A resolution of 1920 x 1080, scale 1, white.
int storage_t::get(const char*) { return 0; }
// Only an exact key match gives 1.5; every other key, a misspelt one included, gives 1.0.
float storage_t::getf(const char* key) { return std::strcmp(key, "effutime") == 0 ? 1.5f : 1.0f; }
glm::vec2 storage_t::getvec2(const char* key) {
    return std::strcmp(key, "effureso") == 0 ? glm::vec2(1920.0f, 1080.0f) : glm::vec2(1.0f, 1.0f);
}
glm::vec3 storage_t::getvec3(const char*) { return glm::vec3(1.0f); }

bool shader_t::createshaders(const char*, const char*, const char*) { return true; }
int shader_t::uniform(const char*) { return -1; }
shader_t::~shader_t() {}

void texture_t::gen_fromfile(const char*, bool) {}
void texture_t::gen_noise(glm::ivec2) {}
void texture_t::update() {}
void texture_t::cleanup() {}
texture_t::~texture_t() {}

namespace {
// Numbering restarts at 1 in each call: n = 2 writes 1 and 2, and the next call repeats them. Zero
// is avoided because GL reserves it for no object; repeats do no harm while the bind and delete
// stubs ignore names.
void GLAPIENTRY gen_names(GLsizei n, GLuint* names) {
    for (GLsizei k = 0; k < n; ++k)
        names[k] = static_cast<GLuint>(k + 1);
}
void GLAPIENTRY delete_names(GLsizei, const GLuint*) {}
void GLAPIENTRY bind_array(GLuint) {}
void GLAPIENTRY bind_buffer(GLenum, GLuint) {}
void GLAPIENTRY buffer_data(GLenum, GLsizeiptr, const void*, GLenum) {}
void GLAPIENTRY enable_attribute(GLuint) {}
void GLAPIENTRY attribute_pointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {}
void GLAPIENTRY uniform_1f(GLint, GLfloat) {}
void GLAPIENTRY uniform_2f(GLint, GLfloat, GLfloat) {}
void GLAPIENTRY uniform_3f(GLint, GLfloat, GLfloat, GLfloat) {}
}  // namespace

// GLEW's macros call through these pointers. Their initialisers are constant addresses, so they
// are set before any constructor runs, without glewInit.
PFNGLGENVERTEXARRAYSPROC __glewGenVertexArrays = gen_names;
PFNGLGENBUFFERSPROC __glewGenBuffers = gen_names;
PFNGLDELETEVERTEXARRAYSPROC __glewDeleteVertexArrays = delete_names;
PFNGLDELETEBUFFERSPROC __glewDeleteBuffers = delete_names;
PFNGLBINDVERTEXARRAYPROC __glewBindVertexArray = bind_array;
PFNGLBINDBUFFERPROC __glewBindBuffer = bind_buffer;
PFNGLBUFFERDATAPROC __glewBufferData = buffer_data;
PFNGLENABLEVERTEXATTRIBARRAYPROC __glewEnableVertexAttribArray = enable_attribute;
PFNGLVERTEXATTRIBPOINTERPROC __glewVertexAttribPointer = attribute_pointer;
PFNGLUNIFORM1FPROC __glewUniform1f = uniform_1f;
PFNGLUNIFORM2FPROC __glewUniform2f = uniform_2f;
PFNGLUNIFORM3FPROC __glewUniform3f = uniform_3f;
