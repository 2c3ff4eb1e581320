// Ear clipping. The polygon is kept as a ring of indices; after each clip
// only the two neighbours of the clipped vertex can change their ear status,
// so each step costs one scan for the best ear and two ear tests: O(n^2).
// Repeated points and points on a straight run, which are never ears, are
// dropped without a triangle once no ear is left.
#include "compat/polypartition/geometry.h"
#include "compat/polypartition/polypartition.h"

#include <algorithm>
#include <cmath>
#include <vector>

using tppl::cross;

namespace {

tppl_float corner_angle(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& c) {
    const tppl_float ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

// The triangle's smallest angle: the larger it is, the better shaped the triangle.
tppl_float shape_measure(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& c) {
    return std::min({corner_angle(a, b, c), corner_angle(b, c, a), corner_angle(c, a, b)});
}

bool inside_or_on(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& c, const TPPLPoint& p) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

struct ring_t {
    const TPPLPoly& poly;
    std::vector<long> prev, next;
    std::vector<char> active, ear;
    std::vector<tppl_float> measure;

    explicit ring_t(const TPPLPoly& p) : poly(p) {
        const long n = p.GetNumPoints();
        prev.resize(n);
        next.resize(n);
        active.assign(n, 1);
        ear.assign(n, 0);
        measure.assign(n, 0);
        for (long i = 0; i < n; ++i) {
            prev[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
        }
    }

    // An ear: a strict left turn whose triangle holds no other remaining
    // vertex, on its border included. Points at a corner's position (the
    // doubled ends of a hole's bridge, duplicate points) do not count.
    void update(long i) {
        const TPPLPoint& a = poly[prev[i]];
        const TPPLPoint& b = poly[i];
        const TPPLPoint& c = poly[next[i]];
        ear[i] = 0;
        if (!(cross(a, b, c) > 0)) return;  // also rejects a NaN turn
        for (long k = next[next[i]]; k != prev[i]; k = next[k]) {
            const TPPLPoint& p = poly[k];
            if (p == a || p == b || p == c) continue;
            if (inside_or_on(a, b, c, p)) return;
        }
        ear[i] = 1;
        measure[i] = shape_measure(a, b, c);
    }

    // A vertex that covers no area: a repeat of a neighbour, or a point on
    // the straight line between its neighbours. Dropping it changes nothing
    // of the outline.
    bool is_flat(long i) const {
        const TPPLPoint& a = poly[prev[i]];
        const TPPLPoint& b = poly[i];
        const TPPLPoint& c = poly[next[i]];
        return cross(a, b, c) == 0 && (b == a || b == c || tppl::within(a, c, b));
    }
};

}  // namespace

int TPPLPartition::Triangulate_EC(TPPLPoly* poly, TPPLPolyList* triangles) {
    const long n = poly->GetNumPoints();
    if (n < 3) return 0;
    if (n == 3) {
        triangles->push_back(*poly);
        return 1;
    }

    ring_t ring(*poly);
    for (long i = 0; i < n; ++i) ring.update(i);

    TPPLPoly triangle;
    for (long remaining = n; remaining > 3; --remaining) {
        long best = -1;
        for (long i = 0; i < n; ++i) {
            if (ring.active[i] && ring.ear[i] && (best < 0 || ring.measure[i] > ring.measure[best])) best = i;
        }
        // With no ear left, duplicates and straight-through points are the only
        // vertices that can still go without a triangle.
        bool flat = false;
        if (best < 0) {
            for (long i = 0; i < n && best < 0; ++i) {
                if (ring.active[i] && ring.is_flat(i)) best = i;
            }
            if (best < 0) return 0;
            flat = true;
        }

        const long p = ring.prev[best], q = ring.next[best];
        if (!flat) {
            triangle.Triangle((*poly)[p], (*poly)[best], (*poly)[q]);
            triangles->push_back(triangle);
        }
        ring.active[best] = 0;
        ring.next[p] = q;
        ring.prev[q] = p;
        ring.update(p);
        ring.update(q);
    }

    long first = 0;
    while (!ring.active[first]) ++first;
    const TPPLPoint& a = (*poly)[first];
    const TPPLPoint& b = (*poly)[ring.next[first]];
    const TPPLPoint& c = (*poly)[ring.next[ring.next[first]]];
    const tppl_float area2 = cross(a, b, c);
    // The last three points: a clockwise rest means the polygon was not simple;
    // a flat rest covers nothing and adds no triangle.
    if (area2 < 0) return 0;
    if (area2 > 0) {
        triangle.Triangle(a, b, c);
        triangles->push_back(triangle);
    }
    return 1;
}
