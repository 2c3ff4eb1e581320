// The vertex array and buffer of an effect that draws one attribute stream
// (spark burst, line field).
#pragma once

#include <cstdint>

// Generates the vertex array, then the buffer, and binds both in that order,
// so the attribute set-up that follows describes the buffer in this array.
// Both stay bound for the host.
void create_vertex_objects(uint32_t& vao, uint32_t& vbo);

// Deletes the vertex array first, while the buffer it refers to still exists,
// then the buffer; a name still 0 (start-up never ran) is skipped. The names
// keep their values.
void delete_vertex_objects(const uint32_t& vao, const uint32_t& vbo);
