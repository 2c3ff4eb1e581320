// brantic.so: the line field's globals, start-up and teardown: the chord
// geometry uploaded once, and the GL objects that hold it.
#include "effects/line_field/line_field.h"

#include "effects/common/vertex_objects.h"
#include "effects/line_field/chords.h"
#include "effects/line_field/shaders.h"
#include "frame/frame.h"

// When these are built and released: frame/frame.h.
std::vector<glm::vec2> chord_verts;
uint32_t vao;
uint32_t vbo;
glm::mat4 mvp(1.0f);
float line_width;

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
