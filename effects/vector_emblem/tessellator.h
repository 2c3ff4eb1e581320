// The emblem's per-load builder: flattens each path of a shape into points,
// decides which of the shape's polygons are holes, merges and triangulates
// them, and appends the triangles as vertex records.
#pragma once

#include "compat/nanosvg/nanosvg.h"
#include "compat/polypartition/polypartition.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// Points one path may hold after flattening, its start and closing points
// included. One more ends the process.
constexpr int32_t MAX_PATH_POINTS = 256;

// One vertex of the emblem's buffer: a tight array of these is what the two
// vertex attributes read (a_pos 2 floats at 0, a_col 3 floats at 8, stride 20).
struct emblem_vertex_t {
    float x;  // 0: point x minus cx
    float y;  // 4: minus (point y minus cy): centred, y up
    float r;  // 8: the shape's fill colour, 0 to 1
    float g;  // 12
    float b;  // 16
};
static_assert(sizeof(emblem_vertex_t) == 20, "emblem_vertex_t is five tight floats");
static_assert(offsetof(emblem_vertex_t, x) == 0 && offsetof(emblem_vertex_t, y) == 4 &&
                  offsetof(emblem_vertex_t, r) == 8 && offsetof(emblem_vertex_t, g) == 12 &&
                  offsetof(emblem_vertex_t, b) == 16,
              "emblem_vertex_t keeps position at 0 and colour at 8");

// Coordinates are drawing pixels with y down, as the SVG reader gives them;
// only the emitted vertices are centred and flipped.
struct tessellator_t {
    float cx;                                 // half the drawing's width
    float cy;                                 // half the drawing's height
    std::vector<emblem_vertex_t>* out;        // the loader's vertex array; only appended to
    glm::vec2 points[MAX_PATH_POINTS];        // the path being built, in path order
    float r;                                  // current shape's fill colour, 0 to 1
    float g;
    float b;
    int32_t npoints;                          // valid entries at the start of points
    TPPLPolyList shape_polys;                 // the current shape's polygons, one per path
    std::vector<glm::vec2> path_mins;         // per polygon: its path's minimum bounds corner

    // Appends the end point of every flat piece of the cubic p1..p4 to points,
    // in curve order; never p1. level is the depth of this piece, 0 for a
    // whole segment; pieces deeper than 12 are dropped.
    void flatten_cubic(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4, float tol, int32_t level);

    // Marks and turns the holes of shape_polys, merges them into their outer
    // polygons, triangulates and appends three vertices per triangle to out.
    void process_shape();

    // Stores one point at points[npoints]. A path that would pass
    // MAX_PATH_POINTS ends the process with status 1 and no message.
    void append_point(float x, float y);
};

// One path into one polygon of tess.shape_polys (and its bounds corner into
// tess.path_mins): flattened at tolerance 5, closed if the path is, with
// near-duplicate points dropped into survivors, turned counter-clockwise.
void add_path(const NSVGpath& path, tessellator_t& tess, glm::vec2* survivors);
