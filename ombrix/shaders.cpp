// shader_t: compiling and linking the plug-ins' texts behind the host's own
// version line, `u_time` declaration and full-target vertex stage.
#include "ombrix/shaders.h"

#include "host/ombrix.h"
#include "ombrix/gl_context.h"
#include "ombrix/report.h"

#include <set>
#include <vector>

namespace ombrix {

// GLSL wants the version line ahead of any other code, so this text goes first and the text that
// follows must not bring a version line of its own.
const char* const SHADER_PREAMBLE =
    "#version 330 compatibility\n"
    "uniform float u_time;\n";

// Needs no vertex buffer, only three vertices. IDs 0, 1 and 2 give corners (0,0), (2,0) and (0,2),
// hence positions (-1,-1), (3,-1) and (-1,3). The triangle reaches past the target, and the part
// left after clipping has coordinates from 0 to 1.
const char* const FULL_TARGET_VERTEX =
    "\n"
    "out vec2 v_uv;\n"
    "out vec2 v_uv2;\n"
    "void main() {\n"
    "\tvec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "\tv_uv = corner;\n"
    "\tv_uv2 = corner;\n"
    "\tgl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

namespace {

// Read by createshaders only while a shader has no label yet, so a later change of owner does not
// rename it.
std::string owner_name;

// Labels live as long as the process: a shader_t keeps a pointer to its label.
const char* intern_label(const std::string& text) {
    // Inserting into a std::set moves no element, so pointers handed out earlier stay valid; equal
    // texts share one.
    static std::set<std::string> labels;
    return labels.insert(text).first->c_str();
}

// Must run before the object is deleted. The buffer is zeroed and one byte longer than GL's
// length, so a length of 0 yields an empty string.
std::string shader_log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log;
}

// Answers 0 after reporting the compile log, with the failed object already deleted, so the caller
// has only the other stage to clean up.
GLuint compile(GLenum stage, const char* text, const char* label, const char* stage_name) {
    const GLuint object = glCreateShader(stage);
    const char* sources[2] = {SHADER_PREAMBLE, text};
    glShaderSource(object, 2, sources, nullptr);
    glCompileShader(object);
    GLint compiled = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        report(report_id::shader_not_compiled, label,
               std::string("shader \"") + label + "\": the " + stage_name +
               " stage does not compile:\n" + shader_log(object, false));
        glDeleteShader(object);
        return 0;
    }
    return object;
}

// Leaves the fields as they are; callers zero them so that no name is deleted twice. Without a
// current context or a loaded GLEW it makes no GL call.
void release(shader_t& shader) {
    if (!gl_context_current() || __glewDeleteProgram == nullptr)
        return;
    if (shader.program != 0)
        glDeleteProgram(shader.program);
    if (shader.vertex_shader != 0)
        glDeleteShader(shader.vertex_shader);
    if (shader.fragment_shader != 0)
        glDeleteShader(shader.fragment_shader);
}

}  // namespace

void set_shader_owner(const std::string& owner) { owner_name = owner; }

}  // namespace ombrix

bool shader_t::createshaders(const char* vertex, const char* middle, const char* fragment) {
    using namespace ombrix;
    // A rebuild drops the earlier program first, so these fields must be zero or valid names even
    // on the first call. `linked` stays 0 on every failing return below.
    release(*this);
    program = vertex_shader = fragment_shader = 0;
    linked = 0;
    if (label == nullptr) {
        static int unnamed = 0;
        label = intern_label(owner_name.empty() ? "shader " + std::to_string(++unnamed)
                                                : owner_name);
    }
    if (middle != nullptr) {
        report(report_id::shader_texts_unusable, label,
               std::string("shader \"") + label + "\": a middle stage is not supported; the shader draws nothing");
        return false;
    }
    if (fragment == nullptr) {
        report(report_id::shader_texts_unusable, label,
               std::string("shader \"") + label + "\": no fragment text; the shader draws nothing");
        return false;
    }
    // Both stages are compiled before either result is tested, so one call reports the errors of
    // both.
    vertex_shader = compile(GL_VERTEX_SHADER, vertex != nullptr ? vertex : FULL_TARGET_VERTEX, label, "vertex");
    fragment_shader = compile(GL_FRAGMENT_SHADER, fragment, label, "fragment");
    if (vertex_shader == 0 || fragment_shader == 0) {
        release(*this);
        vertex_shader = fragment_shader = 0;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex_shader);
    glAttachShader(program, fragment_shader);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        report(report_id::shader_not_linked, label,
               std::string("shader \"") + label + "\" does not link:\n" + shader_log(program, true));
        release(*this);
        program = vertex_shader = fragment_shader = 0;
        return false;
    }
    linked = 1;
    return true;
}

// Answers -1 for an unlinked shader, as GL does for a name that is not an active uniform; the
// glUniform calls silently ignore that location.
int shader_t::uniform(const char* name) {
    if (linked == 0 || program == 0 || name == nullptr)
        return -1;
    return glGetUniformLocation(program, name);
}

// Runs at unload on the plug-in's object (all zero if it was never built) and
// deletes what was built, while the host's context is still current.
shader_t::~shader_t() {
    ombrix::release(*this);
    program = vertex_shader = fragment_shader = 0;
    linked = 0;
}
