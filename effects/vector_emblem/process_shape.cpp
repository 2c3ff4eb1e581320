// Holes, hole merging and triangulation of one shape's polygons.
#include "effects/vector_emblem/diagnostics.h"
#include "effects/vector_emblem/tessellator.h"

#include <cmath>

namespace {

struct point_t {
    float x;
    float y;
};

inline point_t to_float(const TPPLPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Parallel lines have no crossing parameter. The comparison is made in double
// against the double 1e-6, so a float |den| equal to 1e-6f (just below that
// double) still counts as parallel.
inline bool parallel(float den) { return std::fabs(static_cast<double>(den)) < 1e-6; }

// Whether the ray from a through o, and on beyond it, crosses the edge p..q:
// at its start vertex it does (u = 0), at its end vertex it does not (u = 1).
bool ray_crosses(point_t a, point_t d, point_t p, point_t q) {
    const float ex = q.x - p.x;
    const float ey = q.y - p.y;

    const float den = ey * d.x - ex * d.y;
    if (parallel(den))
        return false;
    const float u = -((p.y - a.y) * d.x - (p.x - a.x) * d.y) / den;

    const float den2 = ex * d.y - ey * d.x;
    if (parallel(den2))
        return false;
    const float s = -((a.y - p.y) * ex - (a.x - p.x) * ey) / den2;

    return u >= 0.0f && u < 1.0f && s >= 0.0f;
}

// Crossings of A's ray with the edges of every other polygon of the shape,
// in their current order (holes found earlier are already reversed).
int count_crossings(const TPPLPolyList& polys, const TPPLPoly* self, point_t a, point_t d) {
    int count = 0;
    for (const TPPLPoly& other : polys) {
        if (&other == self)
            continue;
        const long n = other.GetNumPoints();
        for (long i = 0; i < n; ++i) {
            const point_t p = to_float(other[i]);
            const point_t q = to_float(other[(i + 1) % n]);
            if (ray_crosses(a, d, p, q))
                ++count;
        }
    }
    return count;
}

}  // namespace

void tessellator_t::process_shape() {
    debug_message("trying to determine holes!\n");

    // Parity: a polygon whose first vertex sees an odd number of the other
    // outlines' edges along a ray out of the shape lies inside an odd number
    // of outlines, so it is a hole. The ray aims 1000 pixels beyond the
    // minimum corner of the polygon's own path bounds, which is outside
    // every outline of the shape for all but huge drawings.
    TPPLPartition partition;
    std::size_t index = 0;
    for (auto it = shape_polys.begin(); it != shape_polys.end(); ++it, ++index) {
        TPPLPoly& poly = *it;
        if (poly.GetNumPoints() == 0)
            continue;
        const glm::vec2 m = path_mins[index];
        const point_t a = to_float(poly[0]);
        const point_t o = {m.x - 1000.0f, m.y - 1000.0f};
        const point_t d = {o.x - a.x, o.y - a.y};
        if (count_crossings(shape_polys, &poly, a, d) % 2 == 1) {
            poly.SetHole(true);
            poly.SetOrientation(TPPL_CW);
        }
    }

    debug_message("triangulating..\n");

    // A hole that cannot be joined leaves merged empty: the shape is lost as
    // a whole, without a message.
    TPPLPolyList merged;
    partition.RemoveHoles(&shape_polys, &merged);

    for (const TPPLPoly& poly : merged) {
        TPPLPoly copy = poly;
        TPPLPolyList triangles;
        if (partition.Triangulate_EC(&copy, &triangles) == 0)
            debug_message("Error\n");
        // The triangles found before a failure are drawn all the same.
        for (const TPPLPoly& triangle : triangles) {
            for (long k = 0; k < triangle.GetNumPoints(); ++k) {
                const point_t v = to_float(triangle[k]);
                out->push_back({v.x - cx, -(v.y - cy), r, g, b});
            }
        }
    }
}
