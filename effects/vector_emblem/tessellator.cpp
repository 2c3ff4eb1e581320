// The tessellator's path work, one path of a shape into one polygon (holes
// and triangulation: process_shape.cpp).
//
// Adaptive flattening of cubic Bezier segments into the path buffer.
//
// Every step below is single precision and in this order on purpose: the
// points a drawing flattens to are meant to come out the same on every build.
#include "effects/vector_emblem/tessellator.h"

#include <cmath>
#include <cstdlib>

namespace {

// Deepest subdivision level still examined; a piece at 13 returns at once.
constexpr int32_t MAX_LEVEL = 12;

inline float mid(float a, float b) { return (a + b) * 0.5f; }

}  // namespace

void tessellator_t::append_point(float x, float y) {
    // A path this long is a broken emblem file; the effect has no way to
    // report it, so the whole process ends, silently.
    if (npoints >= MAX_PATH_POINTS)
        std::exit(1);
    points[npoints] = glm::vec2(x, y);
    ++npoints;
}

void tessellator_t::flatten_cubic(float x1, float y1, float x2, float y2, float x3, float y3,
                                  float x4, float y4, float tol, int32_t level) {
    if (level > MAX_LEVEL)
        return;

    // de Casteljau split at 0.5; p1234 is the curve point at the middle.
    const float x12 = mid(x1, x2), y12 = mid(y1, y2);
    const float x23 = mid(x2, x3), y23 = mid(y2, y3);
    const float x34 = mid(x3, x4), y34 = mid(y3, y4);
    const float x123 = mid(x12, x23), y123 = mid(y12, y23);
    const float x234 = mid(x23, x34), y234 = mid(y23, y34);
    const float x1234 = mid(x123, x234), y1234 = mid(y123, y234);

    // Squared distance of the midpoint from the chord p1..p4. A chord of
    // zero length leaves t undivided (0 for finite points): the distance is
    // then taken to p1.
    const float cx_ = x4 - x1;
    const float cy_ = y4 - y1;
    const float len2 = cx_ * cx_ + cy_ * cy_;
    float t = (x1234 - x1) * cx_ + (y1234 - y1) * cy_;
    if (len2 > 0.0f)
        t = t / len2;
    // The nearest chord point is p1 + s * c with s = 0, 1 or t. The product
    // with 0 is kept: for an infinite chord it gives NaN, and the piece is
    // then flat like any other piece with a NaN distance.
    const float s = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float nx = x1 + s * cx_;
    const float ny = y1 + s * cy_;
    const float dx = nx - x1234;
    const float dy = ny - y1234;
    const float dist2 = dx * dx + dy * dy;

    // Only a strictly greater distance splits; NaN compares false and so
    // counts as flat.
    if (dist2 > tol * tol) {
        flatten_cubic(x1, y1, x12, y12, x123, y123, x1234, y1234, tol, level + 1);
        flatten_cubic(x1234, y1234, x234, y234, x34, y34, x4, y4, tol, level + 1);
        return;
    }
    append_point(x4, y4);
}

namespace {

// Flatness tolerance in drawing pixels, compared squared with the distance of
// a piece's midpoint from its chord.
constexpr float FLATTEN_TOLERANCE = 5.0f;

// Points closer than this to the previous kept point are dropped.
constexpr float DUPLICATE_DISTANCE = 0.1f;

// Cyclic duplicate removal: the first point is compared with the last one
// (for a closed path, the closing point). Returns the number kept.
int32_t drop_duplicates(const tessellator_t& tess, glm::vec2* survivors) {
    int32_t kept = 0;
    glm::vec2 prev = tess.points[tess.npoints - 1];
    for (int32_t j = 0; j < tess.npoints; ++j) {
        const glm::vec2 p = tess.points[j];
        const float dx = prev.x - p.x;
        const float dy = prev.y - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // A NaN distance compares false: such a point is dropped.
        if (d > DUPLICATE_DISTANCE) {
            survivors[kept++] = p;
            prev = p;
        }
    }
    return kept;
}

}  // namespace

void add_path(const NSVGpath& path, tessellator_t& tess, glm::vec2* survivors) {
    const float* p = path.pts;
    int32_t kept = 0;
    // The reader gives a start point and three points per cubic. Only whole
    // segments are read, and a path without points gives an empty polygon,
    // so a malformed count never reads past the point array.
    if (path.npts >= 1 && p != nullptr) {
        tess.npoints = 1;
        tess.points[0] = glm::vec2(p[0], p[1]);
        for (int i = 0; i + 3 < path.npts; i += 3) {
            const float* s = p + 2 * i;
            tess.flatten_cubic(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], FLATTEN_TOLERANCE, 0);
        }
        if (path.closed)
            tess.append_point(p[0], p[1]);
        kept = drop_duplicates(tess, survivors);
    }

    TPPLPoly poly;
    poly.Init(kept);
    for (int32_t j = 0; j < kept; ++j) {
        poly[j].x = static_cast<double>(survivors[j].x);
        poly[j].y = static_cast<double>(survivors[j].y);
    }
    // A polygon of zero area (fewer than three points, collinear) keeps its order.
    poly.SetOrientation(TPPL_CCW);
    poly.SetHole(false);

    // Every path contributes a polygon and its corner, however few points it
    // kept: the two lists stay in step.
    tess.shape_polys.push_back(poly);
    tess.path_mins.push_back(glm::vec2(path.bounds[0], path.bounds[1]));
}
