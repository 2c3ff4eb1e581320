/*
 * Keeps one EGL context for the whole process, with no surface behind it, and the size and sample
 * limits read from it. Opening goes through display, API, context and GLEW in that order, since
 * each step needs the one before. The display and context handles are the shared state: a failed
 * opening and a close both put them back to their empty values, so a later opening starts from the
 * beginning.
 */
#include "ombrix/gl_context.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>

namespace ombrix {
namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
// Both limits are 0 until an opening gets past GLEW, and closing leaves their last values in
// place.
int max_samples = 0;
int max_texture_size = 0;

// eglGetError also resets the thread's error code, so this must run straight after the failing
// call and only once for it.
std::string egl_error(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Callers build the message before this runs, so the EGL error is read before eglTerminate can
// replace it. The result is always false, which lets a caller return it directly.
bool fail(std::string& error, const std::string& message) {
    error = "no GL context: " + message;
    if (display != EGL_NO_DISPLAY)
        eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
    return false;
}

}  // namespace

bool open_gl_context(std::string& error) {
    // An existing context is only made current again on the calling thread; the limits are not
    // read anew. If that fails, the display is torn down as well.
    if (context != EGL_NO_CONTEXT)
        return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE ||
               fail(error, egl_error("eglMakeCurrent"));

    // This is an extension function, so its address is asked for at run time and may be null.
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display == nullptr)
        return fail(error, "EGL has no eglGetPlatformDisplayEXT (is Mesa's libegl-mesa0 installed?)");
    display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return fail(error, "EGL has no surfaceless platform");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return fail(error, egl_error("eglInitialize"));
    // EGL creates OpenGL ES contexts unless told otherwise, so desktop GL must be bound before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail(error, egl_error("eglBindAPI(EGL_OPENGL_API)"));

    const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, config_attributes, &config, 1, &configs) || configs < 1)
        config = nullptr;  // surfaceless rendering needs no config where EGL allows it
    const EGLint context_attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3,
        EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT)
        return fail(error, egl_error("eglCreateContext (GL 3.3 compatibility profile)"));
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail(error, egl_error("eglMakeCurrent"));

    // With an EGL context, Debian's GLEW loads the entry points and then
    // answers GLEW_ERROR_NO_GLX_DISPLAY: the pointers tell whether it worked.
    glewExperimental = GL_TRUE;
    // GLEW looks up its entry points through the current context, so this cannot move above
    // eglMakeCurrent.
    glewInit();
    if (__glewGenFramebuffers == nullptr || __glewBlitFramebuffer == nullptr ||
        __glewGenSamplers == nullptr || __glewTexImage2DMultisample == nullptr ||
        __glewCreateProgram == nullptr || __glewGenVertexArrays == nullptr)
        return fail(error, "GLEW could not load the GL 3.3 entry points");

    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    GLint colour_samples = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colour_samples);
    // A sample count has to suit both limits, so the smaller one holds: 8 and 4 give 4.
    max_samples = std::max(0, std::min(max_samples, colour_samples));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A target must fit in a texture and also be covered by one viewport: 16384 texels with a
    // viewport limit of 8192 by 8192 give 8192.
    max_texture_size = std::min({max_texture_size, viewport[0], viewport[1]});
    return true;
}

void close_gl_context() {
    if (display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
}

// Compares with the calling thread's own current context, so another thread gets false.
// order_solver::release relies on this to skip its GL delete call once the context is gone.
bool gl_context_current() {
    return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context;
}

int gl_max_samples() { return max_samples; }
int gl_max_texture_size() { return max_texture_size; }

std::string gl_error_name(unsigned error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: break;
    }
    // Codes without a case keep their number: 0x0507 gives "GL error 0x0507".
    char code[32];
    std::snprintf(code, sizeof code, "GL error 0x%04X", error);
    return code;
}

}  // namespace ombrix
