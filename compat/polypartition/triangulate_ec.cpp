// Ear clipping of a weakly simple polygon: the output of hole removal, with
// its bridges and touching points, repeated points, straight runs, spikes
// and pinches.
//
// The polygon is kept as a ring of indices. After each clip only the two
// neighbours of the clipped vertex change their ear status, so each step
// tests two ears; the ears wait in heaps ordered by their shape, and the
// points inside an ear's triangle are found through a grid of the vertices:
// O(n log n) for drawings whose ears hold few points.
//
// Which ear goes first: among the ears whose triangle holds no other vertex
// at all (away from its own corners), the one whose triangle has the largest
// smallest angle, the lowest index on a tie; when there is none, a point on a
// straight run is dropped without a triangle; only then an ear with other
// vertices on its border whose edges stay outside it.
//
// Points that cover no area and stand in the way of ears, a repeat of a
// neighbour or the tip of a spike that runs out and back on one line, go at
// once, without a triangle: a ring that is nothing but spikes leaves nothing.
#include "compat/polypartition/cell_grid.h"
#include "compat/polypartition/geometry.h"
#include "compat/polypartition/polypartition.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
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

enum class kind_t : char {
    none,      // a reflex corner, or an ear blocked by the boundary
    ear,       // an ear with no other vertex in its triangle, corners aside
    ear_touch, // an ear with other vertices on its border, their edges outside it
    straight,  // on the straight line between its neighbours
    spike,     // a repeat of a neighbour, or the tip of a spike
};

struct heap_entry_t {
    tppl_float measure;
    long index;
    unsigned stamp;
    bool operator<(const heap_entry_t& o) const {
        return measure != o.measure ? measure < o.measure : index > o.index;
    }
};

struct clipper_t {
    const TPPLPoly& poly;
    long remaining;
    std::vector<long> prev, next;
    std::vector<char> active;
    std::vector<kind_t> kind;
    std::vector<unsigned> stamp;
    std::priority_queue<heap_entry_t> ears, touching_ears;
    std::set<long> straight;
    std::vector<long> spikes;
    tppl::cell_grid_t grid;
    mutable std::vector<long> copies[3];  // scratch of the ear test: other vertices at a, b and c
    mutable std::vector<long> passing[3];  // and edges through a, b and c, by their first vertex
    mutable tppl::corners_t corners;

    explicit clipper_t(const TPPLPoly& p) : poly(p), remaining(p.GetNumPoints()) {
        const long n = remaining;
        prev.resize(n);
        next.resize(n);
        active.assign(n, 1);
        kind.assign(n, kind_t::none);
        stamp.assign(n, 0);
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (long i = 0; i < n; ++i) {
            prev[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
            x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y);
            x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
        }
        grid.init(x0, y0, x1, y1, n);
        for (long i = 0; i < n; ++i) grid.insert(p[i].x, p[i].y, i);
    }

    const TPPLPoint& at(long i) const { return poly[i]; }

    // Even-odd of a point inside the remaining ring, for the rare ear whose
    // corners cannot tell.
    bool ring_holds(long start, double x, double y) const {
        bool inside = false;
        long k = start;
        do {
            const TPPLPoint &p = at(k), &q = at(next[k]);
            if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y)) inside = !inside;
            k = next[k];
        } while (k != start);
        return inside;
    }

    // The ear test for the left turn a, b, c at i. No other remaining vertex
    // may lie inside the triangle; one on its border (a copy of a corner, the
    // doubled end of a bridge, a point of a touching ring, a point on the
    // diagonal) blocks it only when one of its two edges runs into the
    // triangle. Where copies sit at a corner, the corners there must show the
    // triangle filled: rings that cancel, such as a hole repeating part of
    // its outline, leave it empty.
    kind_t ear_kind(long i) const {
        const long ia = prev[i], ic = next[i];
        const TPPLPoint &a = at(ia), &b = at(i), &c = at(ic);
        bool touched = false;
        for (std::vector<long>& v : copies) v.clear();
        for (std::vector<long>& v : passing) v.clear();
        const TPPLPoint* corner_at[3] = {&a, &b, &c};
        // Edges that run through a corner without a vertex there count at that
        // corner as straight corners.
        auto note_passing = [&](long from) {
            for (int k = 0; k < 3; ++k)
                if (tppl::strictly_on(at(from), at(next[from]), *corner_at[k]) &&
                    std::find(passing[k].begin(), passing[k].end(), from) == passing[k].end())
                    passing[k].push_back(from);
        };
        auto into = [&](tppl_float s1, tppl_float s2, tppl_float s3, const TPPLPoint& q) {
            return (s1 != 0 || cross(a, b, q) > 0) && (s2 != 0 || cross(b, c, q) > 0) &&
                   (s3 != 0 || cross(c, a, q) > 0);
        };
        const bool clear = grid.visit_box(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                          std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), [&](long k) {
            if (!active[k]) return true;
            note_passing(k);
            note_passing(prev[k]);
            if (k == i || k == ia || k == ic) return true;
            const TPPLPoint& p = at(k);
            const tppl_float s1 = cross(a, b, p);
            if (s1 < 0) return true;
            const tppl_float s2 = cross(b, c, p);
            if (s2 < 0) return true;
            const tppl_float s3 = cross(c, a, p);
            if (s3 < 0) return true;
            if (s1 > 0 && s2 > 0 && s3 > 0) return false;
            if (into(s1, s2, s3, at(prev[k])) || into(s1, s2, s3, at(next[k]))) return false;
            if (p == a) {
                copies[0].push_back(k);
            } else if (p == b) {
                copies[1].push_back(k);
            } else if (p == c) {
                copies[2].push_back(k);
            } else {
                touched = true;
            }
            return true;
        });
        if (!clear) return kind_t::none;
        const long corner[3] = {ia, i, ic};
        bool any_copy = false;
        for (int k = 0; k < 3; ++k) {
            if (copies[k].empty() && passing[k].empty()) continue;
            any_copy = true;
            copies[k].push_back(corner[k]);
            corners.clear();
            for (long n : copies[k]) corners.push_back({at(prev[n]), at(next[n])});
            for (long n : passing[k]) corners.push_back({at(n), at(next[n])});
            const TPPLPoint& x = at(corner[k]);
            // Towards the triangle from this corner: the sum of its two sides.
            const TPPLPoint& u = k == 0 ? b : a;
            const TPPLPoint& w = k == 2 ? b : c;
            const TPPLPoint d{u.x + w.x - x.x, u.y + w.y - x.y, 0};
            const int filled = tppl::filled_towards(corners, x, d);
            if (filled == 0) return kind_t::none;
            if (filled == 1) {
                any_copy = false;
                break;
            }
        }
        if (any_copy && !ring_holds(i, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3)) return kind_t::none;
        return touched ? kind_t::ear_touch : kind_t::ear;
    }

    void classify(long i) {
        straight.erase(i);
        ++stamp[i];
        const TPPLPoint &a = at(prev[i]), &b = at(i), &c = at(next[i]);
        const tppl_float turn = cross(a, b, c);
        if (turn == 0 && (b == a || b == c || !tppl::within(a, c, b))) {
            kind[i] = kind_t::spike;
            spikes.push_back(i);
        } else if (turn == 0) {
            kind[i] = kind_t::straight;
            straight.insert(i);
        } else if (turn > 0) {  // also rejects a NaN turn
            kind[i] = ear_kind(i);
            if (kind[i] != kind_t::none) {
                tppl_float m = shape_measure(a, b, c);
                if (m != m) m = -HUGE_VAL;
                (kind[i] == kind_t::ear ? ears : touching_ears).push({m, i, stamp[i]});
            }
        } else {
            kind[i] = kind_t::none;
        }
    }

    // Takes i out of the ring and updates its two neighbours.
    void remove(long i) {
        const long p = prev[i], q = next[i];
        active[i] = 0;
        straight.erase(i);
        next[p] = q;
        prev[q] = p;
        --remaining;
        if (remaining > 3) {
            classify(p);
            classify(q);
        }
    }

    void drop_spikes() {
        while (!spikes.empty() && remaining > 3) {
            const long i = spikes.back();
            spikes.pop_back();
            if (active[i] && kind[i] == kind_t::spike) remove(i);
        }
    }

    long best_of(std::priority_queue<heap_entry_t>& heap, kind_t wanted) {
        while (!heap.empty()) {
            const heap_entry_t top = heap.top();
            heap.pop();
            if (active[top.index] && stamp[top.index] == top.stamp && kind[top.index] == wanted) return top.index;
        }
        return -1;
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

    clipper_t ring(*poly);
    for (long i = 0; i < n; ++i) ring.classify(i);
    // Spikes are taken in index order.
    std::reverse(ring.spikes.begin(), ring.spikes.end());
    ring.drop_spikes();

    TPPLPoly triangle;
    while (ring.remaining > 3) {
        long best = ring.best_of(ring.ears, kind_t::ear);
        bool flat = false;
        if (best < 0 && !ring.straight.empty()) {
            best = *ring.straight.begin();
            flat = true;
        }
        if (best < 0) best = ring.best_of(ring.touching_ears, kind_t::ear_touch);
        if (best < 0) return 0;
        if (!flat) {
            triangle.Triangle((*poly)[ring.prev[best]], (*poly)[best], (*poly)[ring.next[best]]);
            triangles->push_back(triangle);
        }
        ring.remove(best);
        ring.drop_spikes();
    }
    if (ring.remaining < 3) return 1;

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
