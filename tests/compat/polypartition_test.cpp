// Polygons, hole removal and ear clipping of our polypartition layer.
#include "compat/polypartition/polypartition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using pts_t = std::vector<std::pair<double, double>>;

TPPLPoly make_poly(const pts_t& pts, bool hole = false) {
    TPPLPoly poly;
    poly.Init(static_cast<long>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) poly[static_cast<long>(i)] = TPPLPoint{pts[i].first, pts[i].second, 0};
    poly.SetHole(hole);
    return poly;
}

pts_t points_of(const TPPLPoly& poly) {
    pts_t out;
    for (long i = 0; i < poly.GetNumPoints(); ++i) out.emplace_back(poly[i].x, poly[i].y);
    return out;
}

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
        const double a = 2 * M_PI * (clockwise ? -i : i) / n;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return pts;
}

pts_t square(double x0, double y0, double size, bool clockwise = false) {
    if (clockwise) return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}};
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// Triangulates and checks what every successful triangulation must give:
// counter-clockwise triangles of three points whose areas add up to `area`.
void expect_triangulation(TPPLPoly poly, double area, const std::string& label) {
    TPPLPartition pp;
    TPPLPolyList tris;
    ASSERT_EQ(pp.Triangulate_EC(&poly, &tris), 1) << label;
    double sum = 0;
    for (const TPPLPoly& t : tris) {
        ASSERT_EQ(t.GetNumPoints(), 3) << label;
        EXPECT_GT(signed_area(t), 0) << label << ": a triangle is not counter-clockwise";
        sum += signed_area(t);
    }
    EXPECT_NEAR(sum, area, 1e-9 * std::max(1.0, std::fabs(area))) << label;
}

TEST(polypartition_poly, set_orientation_reverses_only_the_other_sign) {
    struct case_t {
        const char* label;
        pts_t pts;
        int wanted;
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
        EXPECT_EQ(points_of(poly), c.after) << c.label;
    }
}

TEST(polypartition_poly, copies_are_deep_and_init_clears_the_hole_flag) {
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
    EXPECT_EQ(b.GetPoint(1).x, 0);
    EXPECT_EQ(a.GetNumPoints(), 4);
}

TEST(polypartition_remove_holes, without_holes_appends_a_copy_of_the_input) {
    TPPLPolyList in = {make_poly(square(0, 0, 10)), make_poly({{1, 1}, {2, 2}})};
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
TEST(polypartition_remove_holes, merged_polygons_triangulate_to_the_filled_area) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> polys;
        size_t merged;
        double area;
    };
    const double a16 = std::fabs(signed_area(make_poly(circle(0, 0, 1, 16))));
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
            area += signed_area(p);
            TPPLPartition tp;
            TPPLPolyList tris;
            ASSERT_EQ(tp.Triangulate_EC(&p, &tris), 1) << c.label;
            for (const TPPLPoly& t : tris) EXPECT_GT(signed_area(t), 0) << c.label;
        }
        EXPECT_NEAR(area, c.area, 1e-9 * c.area) << c.label;
        for (TPPLPoly& p : out) expect_triangulation(p, signed_area(p), c.label);
    }
}

// The bridge runs from the rightmost hole vertex to the nearest outer vertex
// it can see: each case names the outer vertex it must reach.
TEST(polypartition_remove_holes, bridge_takes_the_nearest_visible_vertex) {
    struct case_t {
        const char* label;
        std::vector<std::pair<pts_t, bool>> polys;
        size_t outer_index;  // where the bridge leaves the outline
        std::pair<double, double> outer_end, hole_end;
        double area;
    };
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
            points += p.first.size() + (p.second ? 2 : 0);
        }
        TPPLPolyList out;
        TPPLPartition pp;
        ASSERT_EQ(pp.RemoveHoles(&in, &out), 1) << c.label;
        ASSERT_EQ(out.size(), 1u) << c.label;
        const pts_t merged = points_of(out.front());
        ASSERT_EQ(merged.size(), points) << c.label;
        EXPECT_EQ(merged[c.outer_index], c.outer_end) << c.label;
        EXPECT_EQ(merged[c.outer_index + 1], c.hole_end) << c.label;
        expect_triangulation(out.front(), c.area, c.label);
    }
}

TEST(polypartition_remove_holes, hole_no_outer_vertex_can_see_fails_and_leaves_output) {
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

TEST(polypartition_triangulate, simple_polygons_cover_their_area) {
    struct case_t {
        const char* label;
        pts_t pts;
    };
    pts_t star;
    for (int i = 0; i < 20; ++i) {
        const double r = i % 2 ? 3 : 10, a = 2 * M_PI * i / 20;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    pts_t comb = {{0, 0}, {50, 0}, {50, 10}};
    for (int x = 45; x > 0; x -= 10) {
        comb.emplace_back(x, 10);
        comb.emplace_back(x, 30);
        comb.emplace_back(x - 5, 30);
        comb.emplace_back(x - 5, 10);
    }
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

TEST(polypartition_triangulate, clips_the_best_shaped_ear_first) {
    // Clipping at (10, -1) would leave a sliver; the ears at (0, 0) and
    // (20, 0) both have a smallest angle of 45 degrees and the first wins.
    TPPLPoly poly = make_poly({{0, 0}, {10, -1}, {20, 0}, {10, 10}});
    TPPLPartition pp;
    TPPLPolyList tris;
    ASSERT_EQ(pp.Triangulate_EC(&poly, &tris), 1);
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(points_of(tris.front()), (pts_t{{10, 10}, {0, 0}, {10, -1}}));
    EXPECT_EQ(points_of(tris.back()), (pts_t{{10, -1}, {20, 0}, {10, 10}}));
}

TEST(polypartition_triangulate, small_and_broken_polygons) {
    struct case_t {
        const char* label;
        pts_t pts;
        int result;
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
        if (c.pts.size() == 3) {
            EXPECT_EQ(points_of(tris.front()), c.pts) << c.label;
        } else {
            for (const TPPLPoly& t : tris) EXPECT_GT(signed_area(t), 0) << c.label;
        }
    }
}

}  // namespace
