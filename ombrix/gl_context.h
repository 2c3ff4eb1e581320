// A GL context without a display: EGL on Mesa's surfaceless platform, made
// current on the calling thread, with GLEW's entry points loaded.
#pragma once

#include <string>

namespace ombrix {

// Creates the process's context once and makes it current; later calls answer
// the first result. False with a message when EGL or GL is missing or too old.
bool open_gl_context(std::string& error);
// Destroys the context (after every plug-in has been unloaded).
void close_gl_context();
bool gl_context_current();

// Limits of the context, valid once it is open.
int gl_max_samples();
int gl_max_texture_size();

// "GL_OUT_OF_MEMORY" and the like for a glGetError code.
std::string gl_error_name(unsigned error);

}  // namespace ombrix
