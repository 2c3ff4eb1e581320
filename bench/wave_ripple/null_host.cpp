// A host that answers every import of lopmere.so and does nothing, so that the
// benchmark measures the plug-in's own work.
#include "host/ombrix.h"

// Satisfies the host's symbols with empty orders, zero parameters and successful shader creation,
// and routes the GL sampler calls to local stubs through GLEW's pointers. No state is kept between
// calls.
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
void ordersolver_t::op_func(void (*)()) {}
void ordersolver_t::op_render(int32_t, int32_t, int32_t) {}
void ordersolver_t::op_texsmp(const char*, const char*, unsigned) {}
void ordersolver_t::op_blit() {}
void ordersolver_t::op_return() {}

int storage_t::get(const char*) { return 0; }
float storage_t::getf(const char*) { return 0.0f; }
// Every key gives zero, so a size read here is 0 x 0 and must not be used as a divisor.
glm::vec2 storage_t::getvec2(const char*) { return glm::vec2(0.0f); }
glm::vec3 storage_t::getvec3(const char*) { return glm::vec3(0.0f); }

bool shader_t::createshaders(const char*, const char*, const char*) { return true; }
// GL silently ignores uniform writes to location -1.
int shader_t::uniform(const char*) { return -1; }
shader_t::~shader_t() {}

void texture_t::gen_fromfile(const char*, bool) {}
void texture_t::gen_noise(glm::ivec2) {}
void texture_t::update() {}
void texture_t::cleanup() {}
texture_t::~texture_t() {}

namespace {
// Writes 1 to n, so no name is GL's reserved 0; n = 0 writes nothing.
void GLAPIENTRY gen_samplers(GLsizei n, GLuint* names) {
    for (GLsizei k = 0; k < n; ++k)
        names[k] = static_cast<GLuint>(k + 1);
}
void GLAPIENTRY delete_samplers(GLsizei, const GLuint*) {}
void GLAPIENTRY sampler_parameter(GLuint, GLenum, GLint) {}
}  // namespace

// Set from constant addresses, so sampler calls work without glewInit.
PFNGLGENSAMPLERSPROC __glewGenSamplers = gen_samplers;
PFNGLDELETESAMPLERSPROC __glewDeleteSamplers = delete_samplers;
PFNGLSAMPLERPARAMETERIPROC __glewSamplerParameteri = sampler_parameter;
