// Load, start-up and shut-down of the line field: its globals, the chord
// geometry uploaded once, and the GL objects that hold it.
#include "effects/line_field/line_field.h"

#include "effects/common/vertex_objects.h"
#include "effects/line_field/chords.h"
#include "effects/line_field/shaders.h"
#include "frame/frame.h"

// The frame's globals initialise ahead of these, so at unload the storage of
// chord_verts is freed first, then the shader, then the texture list.
std::vector<glm::vec2> chord_verts;
uint32_t vao;
uint32_t vbo;
glm::mat4 mvp;
float line_width;

namespace {

// The line field's static initialiser, run while the library loads, after
// chord_verts above is constructed empty. vao, vbo and line_width stay
// zero-filled.
bool init_globals() {
    mvp = glm::mat4(1.0f);
    return true;
}

const bool globals_initialised = init_globals();

}  // namespace

void init_effect() {
    shader.createshaders(VERTEX_SHADER, nullptr, FRAGMENT_SHADER);
    create_vertex_objects(vao, vbo);

    append_chords(chord_verts);

    // Uploaded once; the usage hint stays GL_STREAM_DRAW as the effect has
    // always declared it.
    const int32_t n = static_cast<int32_t>(chord_verts.size());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * sizeof(glm::vec2),
                 n > 0 ? chord_verts.data() : nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    // The vertex array and the buffer stay bound: the host finds them so.
}

void teardown_effect() {
    delete_vertex_objects(vao, vbo);
}
