// Hole removal: every hole is cut open and spliced into the outer polygon
// around it, which leaves one weakly simple polygon that ear clipping can
// take. A hole is joined by a bridge edge there and back from one of its
// vertices to the nearest outer vertex it can see, or, where the hole touches
// the outline (or a hole merged before it) at a vertex or on an edge, without
// a bridge at the touching point.
//
// The polygons are kept as rings of nodes during the work, with every vertex
// and every edge in a grid, so that the nearest vertices of a hole and the
// edges near a bridge are found without looking at the whole shape.
#include "compat/polypartition/cell_grid.h"
#include "compat/polypartition/geometry.h"
#include "compat/polypartition/polypartition.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

using tppl::cross;
using tppl::in_cone;

namespace {

struct node_t {
    TPPLPoint p;
    long prev, next;
    long ring;
};

// One edge, from node `from` to node `to`, with its end points as they were
// when it was stored in the grid (edges only ever shrink or move to copies
// of their end points, so the grid's buckets stay valid for them).
struct edge_t {
    TPPLPoint a, b;
    long from, to;
};

struct ring_t {
    bool outer;      // an outer polygon, or a hole merged into one
    bool bridgeable; // an outer polygon of at least three points
    long first;      // its first node, -1 when it has none
    long list_index; // position in the input list, for ties
};

struct shape_t {
    std::vector<node_t> nodes;
    std::vector<edge_t> edges;
    std::vector<long> edge_from;  // per node: the edge that leaves it
    std::vector<ring_t> rings;
    tppl::cell_grid_t vertex_grid, edge_grid;
    std::vector<unsigned> seen;  // per edge: the query that last tested it
    unsigned query = 0;

    const TPPLPoint& at(long n) const { return nodes[static_cast<size_t>(n)].p; }
    node_t& node(long n) { return nodes[static_cast<size_t>(n)]; }
    const node_t& node(long n) const { return nodes[static_cast<size_t>(n)]; }

    // Takes the point by value: it may be a node's own, and the array grows.
    long add_node(TPPLPoint p, long ring) {
        nodes.push_back({p, -1, -1, ring});
        edge_from.push_back(-1);
        vertex_grid.insert(p.x, p.y, static_cast<long>(nodes.size()) - 1);
        return static_cast<long>(nodes.size()) - 1;
    }

    long add_edge(long from, long to) {
        edges.push_back({at(from), at(to), from, to});
        seen.push_back(0);
        const long e = static_cast<long>(edges.size()) - 1;
        edge_from[static_cast<size_t>(from)] = e;
        edge_grid.insert_box(at(from).x, at(from).y, at(to).x, at(to).y, e);
        return e;
    }

    bool is_outer(long n) const { return rings[static_cast<size_t>(node(n).ring)].outer; }
    bool is_candidate(long n) const { return rings[static_cast<size_t>(node(n).ring)].bridgeable; }

    // The corners of every ring at x's position and the edges through it,
    // those of ring `skip` left out.
    tppl::corners_t corners_at(const TPPLPoint& x, long skip) const {
        tppl::corners_t corners;
        for (long k : vertex_grid.bucket(vertex_grid.column(x.x), vertex_grid.row(x.y)))
            if (at(k) == x && node(k).ring != skip) corners.push_back({at(node(k).prev), at(node(k).next)});
        for (long e : edge_grid.bucket(edge_grid.column(x.x), edge_grid.row(x.y))) {
            const edge_t& edge = edges[static_cast<size_t>(e)];
            if (node(edge.from).ring != skip && tppl::strictly_on(edge.a, edge.b, x))
                corners.push_back({edge.a, edge.b});
        }
        return corners;
    }

    // Node o and another corner at its position (not one of ring `skip`, the
    // hole being joined) run along the same two lines in opposite
    // directions: together they cover nothing, and the area that o's angle
    // seems to hold belongs to whatever else passes there.
    bool is_cancelled(long o, long skip) const {
        const TPPLPoint& x = at(o);
        const TPPLPoint &p = at(node(o).prev), &q = at(node(o).next);
        auto same = [&](const TPPLPoint& a, const TPPLPoint& b) { return cross(x, a, b) == 0 && tppl::dot(x, a, b) > 0; };
        for (long k : vertex_grid.bucket(vertex_grid.column(x.x), vertex_grid.row(x.y))) {
            if (k == o || at(k) != x || node(k).ring == skip) continue;
            if (same(p, at(node(k).next)) && same(q, at(node(k).prev))) return true;
        }
        return false;
    }

    // The shape is filled next to x in the direction of d, counting every
    // ring but `skip`.
    bool filled(const TPPLPoint& x, const TPPLPoint& d, long skip) const {
        return tppl::filled_towards(corners_at(x, skip), x, d) == 1;
    }

    // The bridge v - o starts into the filled area at both ends, with every
    // ring that passes there counted (a hole touching an end, or copies that
    // cancel, can leave a single corner's angle empty), and meets no edge
    // except the ones at v and o themselves.
    bool bridge_is_clear(long v, long o) {
        const TPPLPoint &a = at(v), &b = at(o);
        if (!filled(a, b, -1) || !filled(b, a, -1)) return false;
        ++query;
        return edge_grid.visit_box(a.x, a.y, b.x, b.y, [&](long e) {
            edge_t& edge = edges[static_cast<size_t>(e)];
            if (seen[static_cast<size_t>(e)] == query) return true;
            seen[static_cast<size_t>(e)] = query;
            if (edge.from == v || edge.to == v || edge.from == o || edge.to == o) return true;
            return !tppl::bridge_blocked(a, b, edge.a, edge.b);
        });
    }

    // Position of node n in its ring counted from the ring's first node.
    long index_in_ring(long n) const {
        long i = 0;
        for (long k = rings[static_cast<size_t>(node(n).ring)].first; k != n; k = node(k).next) ++i;
        return i;
    }

    bool comes_first(long a, long b) const {
        const long ra = rings[static_cast<size_t>(node(a).ring)].list_index;
        const long rb = rings[static_cast<size_t>(node(b).ring)].list_index;
        if (ra != rb) return ra < rb;
        return index_in_ring(a) < index_in_ring(b);
    }
};

// A point in the direction of the inside of the angle at x from next round
// to prev (the filled side of prev -> x -> next); x itself when there is none.
TPPLPoint inside_direction(const TPPLPoint& prev, const TPPLPoint& x, const TPPLPoint& next) {
    const double ux = prev.x - x.x, uy = prev.y - x.y, wx = next.x - x.x, wy = next.y - x.y;
    const TPPLPoint tries[] = {{x.x + ux + wx, x.y + uy + wy, 0},
                               {x.x - ux - wx, x.y - uy - wy, 0},
                               {x.x - uy, x.y + ux, 0},
                               {x.x + uy, x.y - ux, 0}};
    for (const TPPLPoint& d : tries)
        if (d != x && in_cone(prev, x, next, d)) return d;
    return x;
}

// The hole's empty angle at v lies inside the filled angle of the boundary
// prev -> x -> next at v's position, and the shape without the hole is
// filled there.
bool hole_fits(const shape_t& s, long v, const TPPLPoint& prev, const TPPLPoint& next) {
    const node_t& h = s.node(v);
    if (!tppl::angle_within(s.at(h.next), s.at(h.prev), h.p, prev, next)) return false;
    const TPPLPoint d = inside_direction(s.at(h.next), h.p, s.at(h.prev));
    return d != h.p && s.filled(h.p, d, h.ring);
}

// An outer vertex at v's own position whose filled angle holds the hole
// there: the hole can be spliced in without a bridge.
long touching_vertex(const shape_t& s, long v) {
    const TPPLPoint& p = s.at(v);
    const std::vector<long>& bucket = s.vertex_grid.bucket(s.vertex_grid.column(p.x), s.vertex_grid.row(p.y));
    for (long o : bucket) {
        if (!s.is_candidate(o) || s.at(o) != p) continue;
        if (tppl::is_spike(s.at(s.node(o).prev), p, s.at(s.node(o).next)) || s.is_cancelled(o, s.node(v).ring)) continue;
        if (hole_fits(s, v, s.at(s.node(o).prev), s.at(s.node(o).next))) return o;
    }
    return -1;
}

// An outer edge that runs through v's position, with the hole on its filled
// side: the hole can be spliced into it there.
long touching_edge(const shape_t& s, long v) {
    const TPPLPoint& p = s.at(v);
    const std::vector<long>& bucket = s.edge_grid.bucket(s.edge_grid.column(p.x), s.edge_grid.row(p.y));
    for (long e : bucket) {
        const edge_t& edge = s.edges[static_cast<size_t>(e)];
        if (!s.is_candidate(edge.from)) continue;
        const TPPLPoint &a = s.at(edge.from), &b = s.at(edge.to);
        if (tppl::strictly_on(a, b, p) && hole_fits(s, v, a, b)) return e;
    }
    return -1;
}

// The nearest outer vertex that v can see: the bridge starts into the filled
// side at both ends and meets no edge. Among vertices at the same distance
// the one listed first wins. Buckets are taken ring by ring around v, and a
// candidate is tested only once no unvisited bucket can hold a nearer one.
long nearest_visible_vertex(shape_t& s, long v) {
    const tppl::cell_grid_t& grid = s.vertex_grid;
    const TPPLPoint& hp = s.at(v);
    const TPPLPoint& hprev = s.at(s.node(v).prev);
    const TPPLPoint& hnext = s.at(s.node(v).next);
    struct candidate_t {
        double d2;
        long node;
        bool operator<(const candidate_t& o) const { return d2 > o.d2; }  // nearest on top
    };
    if (tppl::is_spike(hprev, hp, hnext)) return -1;
    std::priority_queue<candidate_t> pending;
    const long c = grid.column(hp.x), r = grid.row(hp.y);
    const long rings = std::max(grid.width, grid.height);
    const double cell = std::min(grid.cell_w, grid.cell_h);
    for (long ring = 0; ring <= rings; ++ring) {
        for (long row = r - ring; row <= r + ring; ++row) {
            if (row < 0 || row >= grid.height) continue;
            const bool edge_row = row == r - ring || row == r + ring;
            for (long col = c - ring; col <= c + ring; col += edge_row ? 1 : 2 * std::max(ring, 1L)) {
                if (col < 0 || col >= grid.width) continue;
                for (long o : grid.bucket(col, row)) {
                    if (!s.is_candidate(o)) continue;
                    const double dx = s.at(o).x - hp.x, dy = s.at(o).y - hp.y;
                    const double d2 = dx * dx + dy * dy;
                    pending.push({d2 == d2 ? d2 : HUGE_VAL, o});
                }
            }
        }
        // Every bucket further out is at least `ring` buckets away.
        const double reach = ring < rings ? static_cast<double>(ring) * cell : HUGE_VAL;
        const double bound = reach * reach;
        long best = -1;
        double best_d2 = 0;
        while (!pending.empty() && (pending.top().d2 < bound || ring == rings)) {
            const candidate_t top = pending.top();
            if (best >= 0 && top.d2 != best_d2) break;
            pending.pop();
            const long o = top.node;
            const node_t& on = s.node(o);
            if (tppl::is_spike(s.at(on.prev), s.at(o), s.at(on.next))) continue;
            if (!in_cone(s.at(on.prev), s.at(o), s.at(on.next), hp)) continue;
            if (!in_cone(hprev, hp, hnext, s.at(o))) continue;
            if (s.is_cancelled(o, s.node(v).ring) || !s.bridge_is_clear(v, o)) continue;
            if (best < 0 || s.comes_first(o, best)) best = o;
            best_d2 = top.d2;
        }
        if (best >= 0) return best;
    }
    return -1;
}

void relabel_hole(shape_t& s, long v, long ring) {
    long k = v;
    do {
        s.node(k).ring = ring;
        k = s.node(k).next;
    } while (k != v);
}

// outer o, the hole from v round to v, a copy of o, then o's old successor.
void splice_by_bridge(shape_t& s, long o, long v) {
    const long ring = s.node(o).ring;
    relabel_hole(s, v, ring);
    const long on = s.node(o).next, vp = s.node(v).prev;
    const long o2 = s.add_node(s.at(o), ring);
    const long v2 = s.add_node(s.at(v), ring);
    // The edge o -> on keeps its place and now leaves the copy.
    const long outer_edge = s.edge_from[static_cast<size_t>(o)];
    s.edges[static_cast<size_t>(outer_edge)].from = o2;
    s.edge_from[static_cast<size_t>(o2)] = outer_edge;
    s.edges[static_cast<size_t>(s.edge_from[static_cast<size_t>(vp)])].to = v2;
    s.node(vp).next = v2;
    s.node(v2) = {s.at(v), vp, o2, ring};
    s.node(o2) = {s.at(o), v2, on, ring};
    s.node(on).prev = o2;
    s.node(o).next = v;
    s.node(v).prev = o;
    s.add_edge(o, v);
    s.add_edge(v2, o2);
}

// Outer o at v's position: o, the hole from v's successor round to v, then
// o's old successor. The two nodes there each keep one part of the angle.
void splice_at_vertex(shape_t& s, long o, long v) {
    const long ring = s.node(o).ring;
    relabel_hole(s, v, ring);
    const long on = s.node(o).next, vn = s.node(v).next;
    const long eo = s.edge_from[static_cast<size_t>(o)], ev = s.edge_from[static_cast<size_t>(v)];
    s.edges[static_cast<size_t>(eo)].from = v;
    s.edges[static_cast<size_t>(ev)].from = o;
    s.edge_from[static_cast<size_t>(o)] = ev;
    s.edge_from[static_cast<size_t>(v)] = eo;
    s.node(o).next = vn;
    s.node(vn).prev = o;
    s.node(v).next = on;
    s.node(on).prev = v;
}

// Outer edge u -> w through v's position: u, the hole from v round to a copy
// of v, then w.
void splice_into_edge(shape_t& s, long e, long v) {
    const long u = s.edges[static_cast<size_t>(e)].from, w = s.edges[static_cast<size_t>(e)].to;
    const long ring = s.node(u).ring;
    relabel_hole(s, v, ring);
    const long vp = s.node(v).prev;
    const long v2 = s.add_node(s.at(v), ring);
    s.edges[static_cast<size_t>(e)].b = s.at(v);
    s.edges[static_cast<size_t>(e)].to = v;
    s.edges[static_cast<size_t>(s.edge_from[static_cast<size_t>(vp)])].to = v2;
    s.node(vp).next = v2;
    s.node(v2) = {s.at(v), vp, w, ring};
    s.node(w).prev = v2;
    s.node(u).next = v;
    s.node(v).prev = u;
    s.add_edge(v2, w);
}

// Joins the hole whose nodes start at `first` (m of them, `start` its
// rightmost) into the outer polygon that holds it; false when no vertex of
// the hole finds a way in.
bool join_hole(shape_t& s, long first, long m, long start) {
    // The rightmost vertex first, then the others from right to left.
    std::vector<long> order;
    for (long i = 0; i < m; ++i) order.push_back(first + i);
    auto x_of = [&](long n) { return s.at(n).x == s.at(n).x ? s.at(n).x : -HUGE_VAL; };
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        if (a == start || b == start) return a == start && b != start;
        return x_of(a) > x_of(b);
    });
    for (long v : order) {
        const long o = touching_vertex(s, v);
        if (o >= 0) {
            splice_at_vertex(s, o, v);
            return true;
        }
        const long e = touching_edge(s, v);
        if (e >= 0) {
            splice_into_edge(s, e, v);
            return true;
        }
        const long near = nearest_visible_vertex(s, v);
        if (near >= 0) {
            splice_by_bridge(s, near, v);
            return true;
        }
    }
    return false;
}

}  // namespace

int TPPLPartition::RemoveHoles(TPPLPolyList* inpolys, TPPLPolyList* outpolys) {
    bool any_hole = false;
    for (const TPPLPoly& poly : *inpolys) any_hole = any_hole || poly.IsHole();
    if (!any_hole) {
        outpolys->insert(outpolys->end(), inpolys->begin(), inpolys->end());
        return 1;
    }

    // The work is done on rings of our own, so that a failure leaves the
    // caller's output as it was. A hole of fewer than three points encloses
    // nothing: there is nothing to cut out.
    shape_t s;
    long points = 0, holes = 0;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const TPPLPoly& poly : *inpolys) {
        if (poly.IsHole() && poly.GetNumPoints() < 3) continue;
        points += poly.GetNumPoints();
        holes += poly.IsHole() ? 1 : 0;
        for (long i = 0; i < poly.GetNumPoints(); ++i) {
            x0 = std::min(x0, poly[i].x), y0 = std::min(y0, poly[i].y);
            x1 = std::max(x1, poly[i].x), y1 = std::max(y1, poly[i].y);
        }
    }
    const long all_points = points + 2 * holes;
    s.vertex_grid.init(x0, y0, x1, y1, all_points);
    s.edge_grid.init(x0, y0, x1, y1, all_points);
    s.nodes.reserve(static_cast<size_t>(all_points));
    s.edge_from.reserve(static_cast<size_t>(all_points));

    struct hole_t {
        long first, count, start;
        double right;
    };
    std::vector<hole_t> hole_list;
    long list_index = 0;
    for (const TPPLPoly& poly : *inpolys) {
        const long n = poly.GetNumPoints();
        if (poly.IsHole() && n < 3) continue;
        const long ring = static_cast<long>(s.rings.size());
        s.rings.push_back({!poly.IsHole(), !poly.IsHole() && n >= 3, n > 0 ? static_cast<long>(s.nodes.size()) : -1,
                           list_index++});
        const long first = static_cast<long>(s.nodes.size());
        for (long i = 0; i < n; ++i) s.add_node(poly[i], ring);
        for (long i = 0; i < n; ++i) {
            s.node(first + i).prev = first + (i + n - 1) % n;
            s.node(first + i).next = first + (i + 1) % n;
        }
        for (long i = 0; i < n; ++i) s.add_edge(first + i, first + (i + 1) % n);
        if (poly.IsHole()) {
            long hi = 0;
            for (long i = 1; i < n; ++i)
                if (poly[i].x > poly[hi].x) hi = i;
            hole_list.push_back({first, n, first + hi, poly[hi].x == poly[hi].x ? poly[hi].x : -HUGE_VAL});
        }
    }

    // The hole reaching furthest right first: everything right of its
    // rightmost vertex is outline or holes already merged.
    std::stable_sort(hole_list.begin(), hole_list.end(),
                     [](const hole_t& a, const hole_t& b) { return a.right > b.right; });
    for (const hole_t& hole : hole_list) {
        if (!join_hole(s, hole.first, hole.count, hole.start)) return 0;
    }

    for (const ring_t& ring : s.rings) {
        if (!ring.outer) continue;
        TPPLPoly poly;
        long n = 0;
        if (ring.first >= 0) {
            long k = ring.first;
            do {
                ++n;
                k = s.node(k).next;
            } while (k != ring.first);
        }
        poly.Init(n);
        long k = ring.first;
        for (long i = 0; i < n; ++i, k = s.node(k).next) poly[i] = s.at(k);
        outpolys->push_back(poly);
    }
    return 1;
}
