// Polygons, hole removal and ear clipping of our polypartition layer.
#include "compat/polypartition/polypartition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using pts_t = std::vector<std::pair<double, double>>;

// The points go in exactly as listed, whichever way they turn, so a caller decides the orientation
// by the order it writes. The hole flag is set after Init because Init clears it.
TPPLPoly make_poly(const pts_t& pts, bool hole = false) {
    TPPLPoly poly;
    poly.Init(static_cast<long>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) poly[static_cast<long>(i)] = TPPLPoint{pts[i].first, pts[i].second, 0};
    poly.SetHole(hole);
    return poly;
}

// Drops the ids and keeps the starting point, so comparing two results is strict: the same ring
// begun at another vertex counts as different.
pts_t points_of(const TPPLPoly& poly) {
    pts_t out;
    for (long i = 0; i < poly.GetNumPoints(); ++i) out.emplace_back(poly[i].x, poly[i].y);
    return out;
}

// Shoelace sum, positive for a counter-clockwise ring and negative for a clockwise one. For (0,
// 0), (10, 0), (10, 10), (0, 10) the terms are 0, 100, 100 and 0, which gives 100. Without points
// the loop does not run, so the modulo by n is not reached and the area is 0.
double signed_area(const TPPLPoly& poly) {
    double a = 0;
    const long n = poly.GetNumPoints();
    for (long i = 0; i < n; ++i) a += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
    return a / 2;
}

// A regular polygon, counter-clockwise, or clockwise for a hole.
pts_t circle(double cx, double cy, double r, int n, bool clockwise = false) {
    pts_t pts;
    for (int i = 0; i < n; ++i) {
        // A negated index walks the same angles backwards, so both directions start at (cx + r,
        // cy).
        const double a = 2 * M_PI * (clockwise ? -i : i) / n;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return pts;
}

// Both directions start at the lower left corner; the clockwise ring goes up first, the other one
// goes right. Tests that compare point lists depend on this order.
pts_t square(double x0, double y0, double size, bool clockwise = false) {
    if (clockwise) return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}};
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// What every successful triangulation must give: counter-clockwise triangles
// of three points whose areas add up to `area`.
void expect_triangles(const TPPLPolyList& tris, double area, const std::string& label) {
    double sum = 0;
    for (const TPPLPoly& t : tris) {
        // A failed ASSERT leaves this helper only; the test that called it carries on with its
        // next statement.
        ASSERT_EQ(t.GetNumPoints(), 3) << label;
        EXPECT_GT(signed_area(t), 0) << label << ": a triangle is not counter-clockwise";
        sum += signed_area(t);
    }
    // The tolerance is relative but does not shrink below 1e-9: an area of 2000 may be off by
    // 2e-6, an area of 0 by 1e-9.
    EXPECT_NEAR(sum, area, 1e-9 * std::max(1.0, std::fabs(area))) << label;
}

// The polygon is taken by value, so the caller's copy stays as it was whatever Triangulate_EC does
// through the pointer. The list starts empty, so the sum is that of this polygon alone.
void expect_triangulation(TPPLPoly poly, double area, const std::string& label) {
    TPPLPartition pp;
    TPPLPolyList tris;
    ASSERT_EQ(pp.Triangulate_EC(&poly, &tris), 1) << label;
    expect_triangles(tris, area, label);
}

// ---- exact cover: every sample point inside the rings by even-odd lies in
// exactly one triangle, every point outside in none.

double cross3(double ox, double oy, double ax, double ay, double bx, double by) {
    // Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line
    // from o to a. For (0, 0), (1, 0), (0, 1) it is 1 * 1 - 0 * 0 = 1.
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Samples on a lattice of step 1/4 shifted by 5/128 and 11/128: with integer
// vertices every test below is exact, and a sample that falls on a triangle's
// or a ring's edge is left out rather than guessed. Returns the number of
// samples covered wrongly.
int cover_errors(const std::vector<pts_t>& rings, const TPPLPolyList& tris) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const pts_t& r : rings)
        for (const auto& p : r) {
            x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
            x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
        }
    // Without a single point the bounds keep their inverted start values, and there is nothing to
    // sample.
    if (x0 > x1) return 0;
    // The lattice begins about one unit outside the bounding box, so triangles that spill over the
    // outline are caught too. For a ring spanning 0 to 10, ox is -0.9609375 and nx is 12 / 0.25 =
    // 48, which puts the last sample near 10.79.
    const double step = 0.25, ox = x0 - 1 + 5.0 / 128, oy = y0 - 1 + 11.0 / 128;
    const long nx = static_cast<long>((x1 - x0 + 2) / step), ny = static_cast<long>((y1 - y0 + 2) / step);
    std::vector<int> count(nx * ny, 0);
    std::vector<char> skip(nx * ny, 0);
    auto index_of = [&](double v, double o) { return static_cast<long>(std::floor((v - o) / step)); };
    for (const TPPLPoly& t : tris) {
        const TPPLPoint &a = t[0], &b = t[1], &c = t[2];
        // Samples near the triangle's bounding box are tried, clamped to the lattice. For x from 0
        // to 10 with ox at -0.9609375 the indices run from 3, just left of the box, to 43 + 1 =
        // 44, just right of it.
        const long i0 = std::max(0L, index_of(std::min({a.x, b.x, c.x}), ox));
        const long i1 = std::min(nx - 1, index_of(std::max({a.x, b.x, c.x}), ox) + 1);
        const long j0 = std::max(0L, index_of(std::min({a.y, b.y, c.y}), oy));
        const long j1 = std::min(ny - 1, index_of(std::max({a.y, b.y, c.y}), oy) + 1);
        for (long j = j0; j <= j1; ++j)
            for (long i = i0; i <= i1; ++i) {
                const double x = ox + i * step, y = oy + j * step;
                const double s1 = cross3(a.x, a.y, b.x, b.y, x, y), s2 = cross3(b.x, b.y, c.x, c.y, x, y),
                             s3 = cross3(c.x, c.y, a.x, a.y, x, y);
                // Either winding counts as covered here. Orientation is checked apart from this,
                // by the sign of each triangle's area.
                if ((s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0)) {
                    ++count[j * nx + i];
                } else if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
                    skip[j * nx + i] = 1;  // on the triangle's edge
                }
            }
    }
    int errors = 0;
    for (long j = 0; j < ny; ++j) {
        const double y = oy + j * step;
        std::vector<std::pair<TPPLPoint, TPPLPoint>> spanning;  // edges the row's ray can cross, pointing up
        for (const pts_t& r : rings)
            for (size_t k = 0; k < r.size(); ++k) {
                TPPLPoint p{r[k].first, r[k].second, 0}, q{r[(k + 1) % r.size()].first, r[(k + 1) % r.size()].second, 0};
                // An edge counts when exactly one end is strictly above the row. A vertex at the
                // row's own height is thus not counted twice, and horizontal edges drop out.
                if ((p.y > y) == (q.y > y)) continue;
                // With the lower end first, the sign of the cross product below tells the side of
                // the edge regardless of the ring's direction. Otherwise outlines and clockwise
                // holes would be counted in opposite ways.
                if (p.y > q.y) std::swap(p, q);
                spanning.emplace_back(p, q);
            }
        for (long i = 0; i < nx; ++i) {
            const double x = ox + i * step;
            bool inside = false, on_edge = false;
            for (const auto& e : spanning) {
                const double s = cross3(e.first.x, e.first.y, e.second.x, e.second.y, x, y);
                on_edge = on_edge || s == 0;
                if (s > 0) inside = !inside;  // the edge passes to the right of the sample
            }
            if (on_edge || skip[j * nx + i]) continue;
            // Exactly one triangle is wanted inside and none outside. This finds a gap and an
            // overlap of equal size, which would cancel out in the sum of areas.
            if (count[j * nx + i] != (inside ? 1 : 0)) ++errors;
        }
    }
    return errors;
}

// Hole removal of `polys`, then ear clipping of every merged polygon: each
// step succeeds, every triangle is counter-clockwise, the areas add up to
// `area` and the triangles cover the rings' even-odd inside exactly.
void expect_holes_and_cover(const std::vector<std::pair<pts_t, bool>>& polys, double area, const std::string& label) {
    // The triangles of all merged polygons gather in one list, since the area and the cover are
    // checked for the shape as a whole. This relies on Triangulate_EC adding to the list it is
    // given.
    TPPLPolyList in, merged, tris;
    std::vector<pts_t> rings;
    for (const auto& p : polys) {
        in.push_back(make_poly(p.first, p.second));
        // The cover is measured against the rings as they were put in, not the merged outlines, so
        // a mistake made while joining holes shows up as well.
        rings.push_back(p.first);
    }
    TPPLPartition pp;
    ASSERT_EQ(pp.RemoveHoles(&in, &merged), 1) << label;
    for (TPPLPoly& p : merged) {
        EXPECT_FALSE(p.IsHole()) << label;
        EXPECT_EQ(pp.Triangulate_EC(&p, &tris), 1) << label;
    }
    expect_triangles(tris, area, label);
    EXPECT_EQ(cover_errors(rings, tris), 0) << label;
}

TEST(PolypartitionPoly, set_orientation_reverses_only_the_other_sign) {
    struct case_t {
        const char* label;
        pts_t pts;
        int wanted;
        // What GetOrientation must report for the points as listed. Rings without area, such as
        // collinear points or fewer than three, have no orientation and must come through
        // SetOrientation unchanged.
        int before;
        pts_t after;
    };
    const pts_t ccw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const pts_t cw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const case_t cases[] = {
        {"ccw kept", ccw, TPPL_CCW, TPPL_CCW, ccw},
        {"cw turned ccw", cw, TPPL_CCW, TPPL_CW, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"ccw turned cw", ccw, TPPL_CW, TPPL_CCW, {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"collinear kept", {{0, 0}, {5, 5}, {2, 2}}, TPPL_CCW, TPPL_ORIENTATION_NONE, {{0, 0}, {5, 5}, {2, 2}}},
        {"two points kept", {{3, 1}, {1, 3}}, TPPL_CW, TPPL_ORIENTATION_NONE, {{3, 1}, {1, 3}}},
        {"no points", {}, TPPL_CCW, TPPL_ORIENTATION_NONE, {}},
    };
    for (const case_t& c : cases) {
        TPPLPoly poly = make_poly(c.pts);
        EXPECT_EQ(poly.GetOrientation(), c.before) << c.label;
        poly.SetOrientation(c.wanted);
        // The exact order matters: a reversal turns the whole list round, so the old last point
        // comes first. The counter-clockwise square ending in (0, 10) becomes a clockwise one
        // starting there.
        EXPECT_EQ(points_of(poly), c.after) << c.label;
    }
}

TEST(PolypartitionPoly, copies_are_deep_and_init_clears_the_hole_flag) {
    TPPLPoly a = make_poly(square(0, 0, 1), true);
    a[0].id = 7;
    TPPLPoly b = a;
    b[0].x = 42;
    EXPECT_EQ(a[0].x, 0);
    EXPECT_EQ(b[0].id, 7);
    EXPECT_TRUE(b.IsHole());
    b.Init(2);
    EXPECT_FALSE(b.IsHole());
    ASSERT_EQ(b.GetNumPoints(), 2);
    // Point 1 of the unit square had x = 1, so a 0 here shows that Init gives cleared points
    // instead of keeping old coordinates. The four points of `a` must outlive this, as the copy
    // shares no storage with it.
    EXPECT_EQ(b.GetPoint(1).x, 0);
    EXPECT_EQ(a.GetNumPoints(), 4);
}

TEST(PolypartitionRemoveHoles, without_holes_appends_a_copy_of_the_input) {
    TPPLPolyList in = {make_poly(square(0, 0, 10)), make_poly({{1, 1}, {2, 2}})};
    // The output list is not empty beforehand, which shows that results are added behind what is
    // already there. The two-point polygon among the inputs is not a hole and must pass through as
    // it is.
    TPPLPolyList out = {make_poly(square(50, 50, 1))};
    TPPLPartition pp;
    ASSERT_EQ(pp.RemoveHoles(&in, &out), 1);
    ASSERT_EQ(out.size(), 3u);
    auto it = std::next(out.begin());
    EXPECT_EQ(points_of(*it++), square(0, 0, 10));
    EXPECT_EQ(points_of(*it), (pts_t{{1, 1}, {2, 2}}));
    EXPECT_EQ(in.size(), 2u);
}

// Each case: the input polygons, the number of polygons after hole removal
// and the filled area, which the triangulation of every merged polygon must
// add up to.
TEST(PolypartitionRemoveHoles, merged_polygons_triangulate_to_the_filled_area) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> polys;
        size_t merged;
        double area;
    };
    // The area of the 16-sided polygon of radius 1, not of a true circle, or the sums would miss
    // by more than the tolerance. Areas grow with the square of the radius, so the hole of radius
    // 5 takes away 25 times this.
    const double a16 = std::fabs(signed_area(make_poly(circle(0, 0, 1, 16))));
    // A hole disappears into the outline around it, so the expected count is that of the rings not
    // marked as holes. An island inside a hole stays a polygon of its own: two remain, filling 900
    // - 400 + 100 = 600.
    const case_t cases[] = {
        {"square ring", {{square(0, 0, 10), false}, {square(3, 3, 4, true), true}}, 1, 100 - 16},
        {"hole listed first", {{square(3, 3, 4, true), true}, {square(0, 0, 10), false}}, 1, 100 - 16},
        {"round ring", {{circle(0, 0, 10, 64), false}, {circle(0, 0, 5, 16, true), true}}, 1,
         std::fabs(signed_area(make_poly(circle(0, 0, 10, 64)))) - 25 * a16},
        {"three holes in a row",
         {{{{0, 0}, {100, 0}, {100, 20}, {0, 20}}, false},
          {square(10, 5, 10, true), true},
          {square(45, 5, 10, true), true},
          {square(80, 5, 10, true), true}},
         1, 2000 - 300},
        {"holes stacked on one vertical",
         {{square(0, 0, 30), false}, {square(10, 2, 6, true), true}, {square(10, 12, 6, true), true},
          {square(10, 22, 6, true), true}},
         1, 900 - 108},
        {"two outlines, one with a hole",
         {{square(0, 0, 10), false}, {square(20, 0, 10), false}, {square(23, 3, 4, true), true}}, 2, 200 - 16},
        {"island inside a hole",
         {{square(0, 0, 30), false}, {square(5, 5, 20, true), true}, {square(10, 10, 10), false}}, 2,
         900 - 400 + 100},
        {"hole of two points removed", {{square(0, 0, 10), false}, {{{2, 2}, {4, 4}}, true}}, 1, 100},
    };
    for (const case_t& c : cases) {
        TPPLPolyList in;
        for (const auto& p : c.polys) in.push_back(make_poly(p.first, p.second));
        TPPLPolyList out;
        TPPLPartition pp;
        ASSERT_EQ(pp.RemoveHoles(&in, &out), 1) << c.label;
        ASSERT_EQ(out.size(), c.merged) << c.label;
        double area = 0;
        for (TPPLPoly& p : out) {
            EXPECT_FALSE(p.IsHole()) << c.label;
            // Summed with its sign, so a merged outline that came out clockwise would lower the
            // total instead of passing unnoticed.
            area += signed_area(p);
            TPPLPartition tp;
            TPPLPolyList tris;
            ASSERT_EQ(tp.Triangulate_EC(&p, &tris), 1) << c.label;
            for (const TPPLPoly& t : tris) EXPECT_GT(signed_area(t), 0) << c.label;
        }
        EXPECT_NEAR(area, c.area, 1e-9 * c.area) << c.label;
        // Each merged polygon is also held to its own area, so that too much in one cannot make up
        // for too little in another.
        for (TPPLPoly& p : out) expect_triangulation(p, signed_area(p), c.label);
    }
}

// The bridge runs from the rightmost hole vertex to the nearest outer vertex
// it can see: each case names the outer vertex it must reach.
TEST(PolypartitionRemoveHoles, bridge_takes_the_nearest_visible_vertex) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> polys;
        size_t outer_index;  // where the bridge leaves the outline
        std::pair<double, double> outer_end, hole_end;
        double area;
    };
    // Expected positions follow from the order of joining. In the first case the outline gives
    // points 0 to 2, the right hole enters as (85, 50) and (80, 45), and its (75, 50) is point 5.
    // In the second, the squared distance from (70, 18) is 25 + 484 = 509 to (65, 40) but 900 + 4
    // = 904 to (100, 20), so distance alone would choose the hidden vertex.
    const case_t cases[] = {
        // The right hole goes first, bridged to (100, 50); its vertex (75, 50)
        // lies on the left hole's line to (100, 50) and is now the nearest
        // outline vertex, reached without touching anything else.
        {"hole vertex on the bridge line",
         {{{{0, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 100}}, false},
          {{{50, 50}, {55, 55}, {60, 50}, {55, 45}}, true},
          {{{75, 50}, {80, 55}, {85, 50}, {80, 45}}, true}},
         5, {75, 50}, {60, 50}, 10000 - 50 - 50},
        // (65, 40) on the far side of a slit is nearer than (100, 20), but the
        // slit's edges are in the way.
        {"nearer vertex behind an edge",
         {{{{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 22}, {100, 22}, {100, 40}, {65, 40}, {0, 40}}, false},
          {{{60, 12}, {60, 18}, {70, 18}, {70, 12}}, true}},
         2, {100, 20}, {70, 18}, 3840 - 60},
    };
    for (const case_t& c : cases) {
        TPPLPolyList in;
        size_t points = 0;
        for (const auto& p : c.polys) {
            in.push_back(make_poly(p.first, p.second));
            // A bridge is walked there and back, so its two end points appear twice and a hole
            // adds its own points plus 2. The first case gives 5 + 6 + 6 = 17.
            points += p.first.size() + (p.second ? 2 : 0);
        }
        TPPLPolyList out;
        TPPLPartition pp;
        ASSERT_EQ(pp.RemoveHoles(&in, &out), 1) << c.label;
        ASSERT_EQ(out.size(), 1u) << c.label;
        const pts_t merged = points_of(out.front());
        // Stops the case on a wrong count, before the merged points are read by index.
        ASSERT_EQ(merged.size(), points) << c.label;
        EXPECT_EQ(merged[c.outer_index], c.outer_end) << c.label;
        EXPECT_EQ(merged[c.outer_index + 1], c.hole_end) << c.label;
        expect_triangulation(out.front(), c.area, c.label);
    }
}

// Holes that touch their outline or one another. Square outline 0..10 unless
// the row gives its own; holes clockwise.
TEST(PolypartitionRemoveHoles, touching_holes_are_joined_and_cover_exactly) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> holes;  // after the outline
        double area;
        // Empty stands for the square from 0 to 10.
        pts_t outline;
    };
    std::vector<std::pair<pts_t, bool>> board;  // cells of a checkerboard, touching at their corners
    // Starting at j % 2 shifts odd rows by one cell: row 0 takes columns 0, 2, 4, 6, 8 and row 1
    // takes 1, 3, 5, 7, 9. That makes 50 unit cells meeting only at corners.
    for (int j = 0; j < 10; ++j)
        for (int i = j % 2; i < 10; i += 2) board.push_back({square(i, j, 1, true), true});
    // Areas are the outline less the holes, worked out by hand. The triangle (10, 5), (4, 2), (4,
    // 8) takes 6 * 6 / 2 = 18. The outline with the extra point (14, 5) has 100 + 20 = 120, and
    // the diamond repeating its loop takes 8 * 10 / 2 = 40.
    const case_t cases[] = {
        {"hole vertex inside an outer edge", {{{{10, 5}, {4, 2}, {4, 8}}, true}}, 100 - 18, {}},
        {"hole edge along an outer edge", {{{{3, 3}, {3, 7}, {10, 7}, {10, 3}}, true}}, 100 - 28, {}},
        {"hole at an outer vertex, its rightmost", {{{{10, 10}, {8, 4}, {4, 8}}, true}}, 100 - 16, {}},
        {"hole at an outer vertex, its leftmost", {{{{0, 0}, {4, 9}, {9, 4}}, true}}, 100 - 32.5, {}},
        {"holes sharing their rightmost apex",
         {{{{8, 5}, {2, 6}, {3, 9}}, true}, {{{8, 5}, {3, 1}, {2, 4}}, true}}, 100 - 19, {}},
        {"holes sharing an apex on the outline",
         {{{{10, 5}, {2, 6}, {3, 9}}, true}, {{{10, 5}, {3, 1}, {2, 4}}, true}}, 100 - 25, {}},
        {"holes stacked side by side",
         {{square(2, 2, 3, true), true}, {square(5, 2, 3, true), true}, {square(2, 5, 3, true), true}}, 100 - 27, {}},
        {"hole touching another along part of an edge",
         {{square(5, 2, 3, true), true}, {{{2, 3}, {2, 4}, {5, 4}, {5, 3}}, true}}, 100 - 12, {}},
        {"hole repeating an outline loop", {{{{10, 0}, {6, 5}, {10, 10}, {14, 5}}, true}}, 120 - 40,
         {{0, 0}, {10, 0}, {14, 5}, {10, 10}, {0, 10}}},
        {"50 holes of a checkerboard", board, 100 - 50, {}},
    };
    for (const case_t& c : cases) {
        std::vector<std::pair<pts_t, bool>> polys = {{c.outline.empty() ? square(0, 0, 10) : c.outline, false}};
        polys.insert(polys.end(), c.holes.begin(), c.holes.end());
        expect_holes_and_cover(polys, c.area, c.label);
    }
}

// Random shapes on a grid: filled cells whose outlines pinch where two cells
// meet at a corner (taken at random as one ring through the pinch or two
// rings touching there), with rectangles of filled cells cut out as extra
// holes that may touch the outline and one another; every shape sheared at
// random. A fixed seed keeps the run repeatable.
TEST(PolypartitionRemoveHoles, random_pinched_shapes_with_touching_holes_cover_exactly) {
    // The raw generator is used with a modulo rather than a standard distribution: its sequence is
    // fixed by the C++ standard, while distributions may differ from one library to another.
    std::mt19937 rng(20240611);
    // Each row is a 2x2 matrix, row by row. The entries are integers, which keeps the vertices
    // integer as the exact cover test needs, and the determinants are positive (1, or 2 for the
    // fourth), so no ring changes its direction.
    const int shears[][4] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 1, 1}, {1, -1, 1, 1}, {0, -1, 1, 0}};
    for (int sample = 0; sample < 300; ++sample) {
        const int size = 3 + static_cast<int>(rng() % 7);
        std::vector<char> filled(size * size);
        for (char& f : filled) f = rng() % 100 < 60;
        // Positions off the grid read as empty, so cells on the border get their outer edges
        // without a special case.
        auto cell = [&](int i, int j) { return i >= 0 && j >= 0 && i < size && j < size && filled[j * size + i]; };
        // Directed boundary edges, filled side on the left.
        std::multimap<std::pair<int, int>, std::pair<int, int>> out_edges;
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                if (!cell(i, j)) continue;
                // Each side facing an empty cell gives one edge. A lone cell at (0, 0) yields (0,
                // 0) to (1, 0) to (1, 1) to (0, 1) and back, counter-clockwise; the edges around
                // an enclosed gap come out clockwise, which later marks that ring as a hole.
                if (!cell(i, j - 1)) out_edges.insert({{i, j}, {i + 1, j}});
                if (!cell(i + 1, j)) out_edges.insert({{i + 1, j}, {i + 1, j + 1}});
                if (!cell(i, j + 1)) out_edges.insert({{i + 1, j + 1}, {i, j + 1}});
                if (!cell(i - 1, j)) out_edges.insert({{i, j + 1}, {i, j}});
            }
        std::map<std::pair<int, int>, bool> turn_left;  // per pinch point
        std::vector<pts_t> rings;
        // Each pass follows one ring and removes the edges it uses, so the loop ends when all
        // edges belong to a ring.
        while (!out_edges.empty()) {
            auto from = out_edges.begin()->first, to = out_edges.begin()->second;
            out_edges.erase(out_edges.begin());
            const auto start = from;
            pts_t ring = {{from.first, from.second}};
            while (to != start) {
                const int dx = to.first - from.first, dy = to.second - from.second;
                auto range = out_edges.equal_range(to);
                auto next = range.first;
                // Two edges leave a pinch point, one to the left of the arriving direction and one
                // to the right. Turning left stays with the same filled cell, turning right
                // crosses to the diagonal one. On the second arrival one edge remains and is taken
                // without a choice.
                if (std::next(range.first) != range.second) {
                    if (!turn_left.count(to)) turn_left[to] = rng() % 2;
                    for (auto it = range.first; it != range.second; ++it) {
                        const int ex = it->second.first - to.first, ey = it->second.second - to.second;
                        if ((dx * ey - dy * ex > 0) == turn_left[to]) next = it;
                    }
                }
                // Straight runs keep their inner points half of the time.
                const auto after = next->second;
                const bool straight = (after.first - to.first) * dy - (after.second - to.second) * dx == 0;
                if (!straight || sample % 2) ring.emplace_back(to.first, to.second);
                from = to;
                to = after;
                // `after` is a copy of the edge's end, so it stays valid once the edge is erased.
                out_edges.erase(next);
            }
            rings.push_back(ring);
        }
        // Extra holes: rectangles of filled cells, none overlapping another.
        std::vector<char> cut(size * size, 0);
        for (int tries = 0; tries < 4; ++tries) {
            const int i0 = rng() % size, j0 = rng() % size, w = 1 + rng() % 3, h = 1 + rng() % 3;
            // The grid bounds are tested first because the check for cut cells below indexes the
            // array directly. Only cells are compared, so rectangles may still share edges or
            // corners.
            bool fits = i0 + w <= size && j0 + h <= size;
            for (int j = j0; fits && j < j0 + h; ++j)
                for (int i = i0; fits && i < i0 + w; ++i) fits = cell(i, j) && !cut[j * size + i];
            if (!fits) continue;
            for (int j = j0; j < j0 + h; ++j)
                for (int i = i0; i < i0 + w; ++i) cut[j * size + i] = 1;
            // Listed clockwise, up first, so that its area comes out negative like that of the
            // other holes.
            rings.push_back({{i0, j0}, {i0, j0 + h}, {i0 + w, j0 + h}, {i0 + w, j0}});
        }
        const int* m = shears[rng() % 5];
        std::vector<std::pair<pts_t, bool>> polys;
        double area = 0;
        for (pts_t& r : rings) {
            for (auto& p : r) p = {m[0] * p.first + m[1] * p.second, m[2] * p.first + m[3] * p.second};
            // Measured after the shear, as one of the matrices doubles areas. The sign decides
            // whether the ring is a hole, and the signed sum is the filled area to expect.
            const double a = signed_area(make_poly(r));
            area += a;
            polys.push_back({r, a < 0});
        }
        expect_holes_and_cover(polys, area, "sample " + std::to_string(sample));
        // Stops at the first bad sample, whose number is in the message, instead of reporting the
        // rest of the 300.
        if (HasFailure()) return;
    }
}

// Failure is all or nothing: in the last case one hole could be joined, yet the polygon already in
// the output must remain the only one there.
TEST(PolypartitionRemoveHoles, hole_no_outer_vertex_can_see_fails_and_leaves_output) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> polys;
    };
    const case_t cases[] = {
        {"hole outside the outline", {{square(0, 0, 10), false}, {square(20, 0, 5, true), true}}},
        {"hole without an outline", {{square(0, 0, 10, true), true}}},
        {"one visible hole, one outside",
         {{square(0, 0, 10), false}, {square(2, 2, 2, true), true}, {square(-20, 0, 5, true), true}}},
    };
    for (const case_t& c : cases) {
        TPPLPolyList in;
        for (const auto& p : c.polys) in.push_back(make_poly(p.first, p.second));
        TPPLPolyList out = {make_poly(square(0, 0, 1))};
        TPPLPartition pp;
        EXPECT_EQ(pp.RemoveHoles(&in, &out), 0) << c.label;
        ASSERT_EQ(out.size(), 1u) << c.label;
        EXPECT_EQ(points_of(out.front()), square(0, 0, 1)) << c.label;
    }
}

TEST(PolypartitionTriangulate, simple_polygons_cover_their_area) {
    struct case_t {
        const char* label;
        pts_t pts;
    };
    pts_t star;
    for (int i = 0; i < 20; ++i) {
        // Radii alternate between 10 and 3, so the 20 vertices make ten points with a reflex
        // corner between each pair.
        const double r = i % 2 ? 3 : 10, a = 2 * M_PI * i / 20;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    pts_t comb = {{0, 0}, {50, 0}, {50, 10}};
    // Five teeth, 5 wide and 20 high, at x = 45, 35, 25, 15 and 5, on a bar of 50 by 10: 500 + 5 *
    // 100 = 1000 in all.
    for (int x = 45; x > 0; x -= 10) {
        comb.emplace_back(x, 10);
        comb.emplace_back(x, 30);
        comb.emplace_back(x - 5, 30);
        comb.emplace_back(x - 5, 10);
    }
    // The last tooth already ends at (0, 10), so the ring holds this point twice in a row, joined
    // by an edge of no length.
    comb.emplace_back(0, 10);
    const case_t cases[] = {
        {"square", square(0, 0, 10)},
        {"convex 16-gon", circle(0, 0, 10, 16)},
        {"convex 256-gon", circle(5, -3, 100, 256)},
        {"L shape", {{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}}},
        {"star", star},
        {"comb", comb},
        {"collinear runs", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}},
        {"collinear run into a notch", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 6}, {3, 1}, {0, 6}}},
        {"duplicate points", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}},
        {"all points doubled", {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {5, 8}, {5, 8}}},
    };
    for (const case_t& c : cases) {
        TPPLPoly poly = make_poly(c.pts);
        expect_triangulation(poly, signed_area(poly), c.label);
    }
}

// Weakly simple rings: each is triangulated in full, counter-clockwise, to
// its area, covering its even-odd inside exactly.
TEST(PolypartitionTriangulate, weakly_simple_rings_cover_exactly) {
    struct case_t {
        const char* label;
        pts_t pts;
        double area;
    };
    // Parts traced there and back enclose nothing, so a spike or a slit leaves the square at 100.
    // The pinched ring passes (4, 4) twice and holds two squares of 4 by 4, hence 32.
    const case_t cases[] = {
        {"zero-area spike", {{0, 0}, {10, 0}, {10, 10}, {10, 0}}, 0},
        {"zero-area ring traced there and back", {{0, 0}, {5, 0}, {10, 3}, {5, 0}}, 0},
        {"square with a spike out", {{0, 0}, {10, 0}, {10, 5}, {15, 5}, {10, 5}, {10, 10}, {0, 10}}, 100},
        {"square with a slit in", {{0, 0}, {10, 0}, {10, 5}, {4, 5}, {10, 5}, {10, 10}, {0, 10}}, 100},
        {"pinched ring", {{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}}, 32},
        {"repeated corner with an edge into the ear",
         {{0, 0}, {10, 0}, {9, 4}, {0, 0}, {4, 9}, {9, 4}, {10, 0}, {10, 10}, {0, 10}}, 100 - 32.5},
        {"overlapping collinear edges",
         {{0, 0}, {10, 0}, {10, 7}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}}, 100 - 28},
        // Three holes spliced into the right edge one after another.
        {"overlapping collinear edges, a comb of notches",
         {{0, 0}, {10, 0}, {10, 3}, {10, 2}, {8, 2}, {8, 3}, {10, 3}, {10, 6}, {10, 5}, {8, 5}, {8, 6}, {10, 6},
          {10, 9}, {10, 8}, {8, 8}, {8, 9}, {10, 9}, {10, 10}, {0, 10}},
         100 - 6},
    };
    for (const case_t& c : cases) {
        TPPLPoly poly = make_poly(c.pts);
        TPPLPartition pp;
        TPPLPolyList tris;
        ASSERT_EQ(pp.Triangulate_EC(&poly, &tris), 1) << c.label;
        double sum = 0;
        for (const TPPLPoly& t : tris) {
            EXPECT_GT(signed_area(t), 0) << c.label << ": a triangle is not counter-clockwise";
            sum += signed_area(t);
        }
        EXPECT_NEAR(sum, c.area, 1e-9 * std::max(1.0, c.area)) << c.label;
        // The even-odd count agrees with these areas: an edge walked in both directions flips the
        // inside twice and so has no effect.
        EXPECT_EQ(cover_errors({c.pts}, tris), 0) << c.label;
    }
}

TEST(PolypartitionTriangulate, clips_the_best_shaped_ear_first) {
    // Clipping at (10, -1) would leave a sliver; the ears at (0, 0) and
    // (20, 0) both have a smallest angle of 45 degrees and the first wins.
    TPPLPoly poly = make_poly({{0, 0}, {10, -1}, {20, 0}, {10, 10}});
    TPPLPartition pp;
    TPPLPolyList tris;
    ASSERT_EQ(pp.Triangulate_EC(&poly, &tris), 1);
    ASSERT_EQ(tris.size(), 2u);
    // The full point order is pinned. An ear is listed as the vertex before its tip, the tip and
    // the vertex after, so the middle point (0, 0) tells which ear went first; the last three
    // vertices follow as the second triangle.
    EXPECT_EQ(points_of(tris.front()), (pts_t{{10, 10}, {0, 0}, {10, -1}}));
    EXPECT_EQ(points_of(tris.back()), (pts_t{{10, -1}, {20, 0}, {10, 10}}));
}

TEST(PolypartitionTriangulate, small_and_broken_polygons) {
    struct case_t {
        const char* label;
        pts_t pts;
        int result;
        // Triangles cut before a failure stay in the list, so this can be above 0 with a result of
        // 0, as for the bow tie.
        size_t triangles;
    };
    const case_t cases[] = {
        {"no points", {}, 0, 0},
        {"one point", {{1, 1}}, 0, 0},
        {"two points", {{1, 1}, {2, 2}}, 0, 0},
        {"three points are the polygon itself", {{0, 0}, {0, 5}, {5, 0}}, 1, 1},
        // A bow tie: one ear, then a clockwise rest.
        {"self-intersecting bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0, 1},
        {"clockwise square has no ear", square(0, 0, 10, true), 0, 0},
        // Flat: nothing to cover, and nothing wrong with it.
        {"all points on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 0},
    };
    for (const case_t& c : cases) {
        TPPLPoly poly = make_poly(c.pts);
        TPPLPartition pp;
        TPPLPolyList tris;
        EXPECT_EQ(pp.Triangulate_EC(&poly, &tris), c.result) << c.label;
        EXPECT_EQ(tris.size(), c.triangles) << c.label;
        // Three points are handed on as they stand, without a look at their direction. The row's
        // triangle is clockwise with a signed area of -12.5, so the check for a positive area does
        // not apply to it.
        if (c.pts.size() == 3) {
            EXPECT_EQ(points_of(tris.front()), c.pts) << c.label;
        } else {
            for (const TPPLPoly& t : tris) EXPECT_GT(signed_area(t), 0) << c.label;
        }
    }
}

}  // namespace
