// quelde.so: the vector emblem's globals, start-up and teardown: the drawing
// read once, tessellated, uploaded, and the GL objects that hold it.
#include "effects/vector_emblem/vector_emblem.h"

#include "effects/vector_emblem/diagnostics.h"
#include "effects/vector_emblem/emblem_image.h"
#include "effects/vector_emblem/shaders.h"
#include "effects/vector_emblem/tessellator.h"
#include "frame/frame.h"

#include <vector>

// When these are built and released: frame/frame.h.
glm::vec2 aspect;
int32_t vertex_count;
uint32_t vao;
uint32_t vbo;

namespace {

// Relative to the host's working directory.
constexpr char EMBLEM_FILE[] = "data/kestrum.svg";

}  // namespace

void init_effect() {
    shader.createshaders(VERTEX_SHADER, nullptr, FRAGMENT_SHADER);
    // Not create_vertex_objects: the emblem has always made its buffer before
    // its vertex array and binds the array only after the upload, and its
    // start-up keeps that GL call order.
    glGenBuffers(1, &vbo);
    glGenVertexArrays(1, &vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);

    std::vector<emblem_vertex_t> vertices;
    tessellator_t tess{};
    tess.out = &vertices;

    debug_message("loading %s\n", EMBLEM_FILE);
    // A missing or unreadable file is no error: the emblem then draws nothing.
    tessellate_file(EMBLEM_FILE, tess);

    const int32_t n = static_cast<int32_t>(vertices.size());
    debug_message("upping verts for %d: %d\n", 0, n);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * sizeof(emblem_vertex_t),
                 n > 0 ? vertices.data() : nullptr, GL_STATIC_DRAW);
    vertex_count = n;

    glBindVertexArray(vao);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(emblem_vertex_t),
                          reinterpret_cast<const void*>(offsetof(emblem_vertex_t, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(emblem_vertex_t),
                          reinterpret_cast<const void*>(offsetof(emblem_vertex_t, r)));
    // The vertex array and the buffer stay bound: the host finds them so.
    // The geometry is freed with `vertices` and `tess`; only GL keeps it.
}

void teardown_effect() {
    // GL ignores a zero name, so neither is tested; both keep their values.
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
}
