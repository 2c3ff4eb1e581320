/*
 * Creates and deletes a vertex array and buffer through names the caller owns, which must start at
 * 0 for the skip.
 */
#include "effects/common/vertex_objects.h"

#include "host/ombrix.h"

void create_vertex_objects(uint32_t& vao, uint32_t& vbo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
}

void delete_vertex_objects(const uint32_t& vao, const uint32_t& vbo) {
    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
    if (vbo != 0)
        glDeleteBuffers(1, &vbo);
}
