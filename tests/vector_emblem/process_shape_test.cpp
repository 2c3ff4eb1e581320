// Hole parity, hole merging and triangulation of one shape's polygons.
#include "tests/vector_emblem/emblem_test.h"

#include <cmath>

namespace {

using emblem_test::doubled_area;
using emblem_test::points_of;
using emblem_test::polygon;
using emblem_test::stderr_of;
using emblem_test::tess_fixture_t;

using points_t = std::vector<glm::vec2>;

glm::vec2 min_corner(const points_t& points) {
    glm::vec2 m = points.empty() ? glm::vec2(0) : points[0];
    for (const glm::vec2& p : points)
        m = glm::min(m, p);
    return m;
}

// Adds a path's polygon as the loader does, with the minimum corner of its
// points as the path's bounds corner unless one is given.
void add(tess_fixture_t& f, const points_t& points) {
    f.tess->shape_polys.push_back(polygon(points));
    f.tess->path_mins.push_back(min_corner(points));
}
void add(tess_fixture_t& f, const points_t& points, glm::vec2 corner) {
    f.tess->shape_polys.push_back(polygon(points));
    f.tess->path_mins.push_back(corner);
}

points_t square(float lo, float hi) { return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}; }

std::vector<bool> holes(const tess_fixture_t& f) {
    std::vector<bool> flags;
    for (const TPPLPoly& poly : f.tess->shape_polys)
        flags.push_back(poly.IsHole());
    return flags;
}

const TPPLPoly& poly_at(const tess_fixture_t& f, size_t i) {
    auto it = f.tess->shape_polys.begin();
    std::advance(it, i);
    return *it;
}

// In the vertex coordinates (y up) polypartition's counter-clockwise
// triangles are clockwise: the doubled area is minus twice the drawing area.
double drawn_area(const tess_fixture_t& f) { return -doubled_area(f.vertices) / 2.0; }

TEST(ProcessShape, a_shape_without_polygons_writes_both_messages_and_nothing_else) {
    tess_fixture_t f;
    EXPECT_EQ(stderr_of(1, [&] { f.tess->process_shape(); }),
              "trying to determine holes!\ntriangulating..\n");
    EXPECT_TRUE(f.vertices.empty());
    EXPECT_EQ(stderr_of(0, [&] { f.tess->process_shape(); }), "");
}

TEST(ProcessShape, a_triangle_is_emitted_in_stored_order_centred_and_flipped) {
    tess_fixture_t f;
    f.tess->cx = 50.5f;
    f.tess->cy = 20.25f;
    f.tess->r = 0.25f;
    f.tess->g = 0.5f;
    f.tess->b = 1.0f;
    add(f, {{10, 10}, {30, 10}, {20, 40}});  // positive shoelace area: kept as is
    EXPECT_EQ(stderr_of(1, [&] { f.tess->process_shape(); }),
              "trying to determine holes!\ntriangulating..\n");

    ASSERT_EQ(f.vertices.size(), 3u);
    const glm::vec2 want[] = {{10 - 50.5f, -(10 - 20.25f)}, {30 - 50.5f, -(10 - 20.25f)},
                              {20 - 50.5f, -(40 - 20.25f)}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bits(f.vertices[i].x), bits(want[i].x)) << i;
        EXPECT_EQ(bits(f.vertices[i].y), bits(want[i].y)) << i;
        EXPECT_EQ(f.vertices[i].r, 0.25f);
        EXPECT_EQ(f.vertices[i].g, 0.5f);
        EXPECT_EQ(f.vertices[i].b, 1.0f);
    }
    EXPECT_FALSE(poly_at(f, 0).IsHole());
}

TEST(ProcessShape, one_polygon_is_never_a_hole_and_is_triangulated_alone) {
    tess_fixture_t f;
    add(f, square(0, 100));
    f.tess->process_shape();
    EXPECT_EQ(holes(f), (std::vector<bool>{false}));
    EXPECT_EQ(poly_at(f, 0).GetOrientation(), TPPL_CCW);
    EXPECT_EQ(f.vertices.size(), 6u);
    EXPECT_DOUBLE_EQ(drawn_area(f), 10000.0);
}

TEST(ProcessShape, the_inner_outline_of_a_ring_becomes_a_clockwise_hole) {
    tess_fixture_t f;
    add(f, square(0, 100));
    add(f, square(25, 75));
    f.tess->process_shape();
    EXPECT_EQ(holes(f), (std::vector<bool>{false, true}));
    EXPECT_EQ(poly_at(f, 1).GetOrientation(), TPPL_CW);
    // One merged polygon: 4 + 4 points and the two ends of the bridge.
    EXPECT_EQ(f.vertices.size(), 3u * 8u);
    EXPECT_DOUBLE_EQ(drawn_area(f), 100.0 * 100.0 - 50.0 * 50.0);
}

TEST(ProcessShape, an_island_inside_a_hole_stays_filled) {
    // Listed innermost first: the island is tested before the hole is known.
    tess_fixture_t f;
    add(f, square(40, 80));
    add(f, square(0, 120));
    add(f, square(20, 100));
    f.tess->process_shape();
    EXPECT_EQ(holes(f), (std::vector<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(drawn_area(f), (120.0 * 120.0 - 80.0 * 80.0) + 40.0 * 40.0);
}

// The crossing rules, each seen in whether polygon A (listed first) becomes a
// hole. A's path corner is chosen so that its ray runs straight left from
// a = (200, 0): o = (-824, 0), d = (-1024, 0).
TEST(ProcessShape, ray_crossing_rules) {
    const points_t a_poly = {{200, 0}, {210, 0}, {205, 5}};
    const glm::vec2 a_corner = {176, 1000};
    // An edge through the ray at x = 0, rising by h over its length (u = 0.5),
    // inside a polygon whose other crossing lies behind a (s < 0).
    auto thin = [](float h) {
        return points_t{{-100, -h / 2}, {100, h / 2}, {300, 50}, {300, -50}};
    };
    struct case_t {
        const char* what;
        points_t other;
        bool hole;
    } cases[] = {
        // den = -1024 h: 2^-20 and the float nearest 1e-6 (below the double
        // 1e-6) are parallel, 2^-19 is not.
        {"den 2^-19 crosses", thin(std::ldexp(1.0f, -29)), true},
        {"den 2^-20 is parallel", thin(std::ldexp(1.0f, -30)), false},
        {"den float(1e-6) is parallel", thin(1e-6f / 1024.0f), false},
        // Vertices on the ray: the edge leaving one crosses (u = 0), the edge
        // arriving does not (u = 1), an edge along the ray is parallel. So a
        // triangle with an edge on the ray crosses once, and so does one that
        // touches the ray with one vertex only (either rule counts one of
        // its two edges there).
        {"edge along the ray", {{0, 0}, {-50, 50}, {-50, 0}}, true},
        {"vertex touching the ray", {{0, 0}, {50, 50}, {-50, 50}}, true},
        // Only one edge ends or starts on the ray, at x = 100; the other
        // end of the edge along the ray lies behind a. Arriving (u = 1)
        // does not count, leaving (u = 0) does.
        {"edge arriving on the ray (u = 1)", {{100, 50}, {100, 0}, {300, 0}, {300, 50}}, false},
        {"edge leaving the ray (u = 0)", {{100, -50}, {300, -50}, {300, 0}, {100, 0}}, true},
        // A crossing far beyond o still counts (s > 1).
        {"crossing beyond o", {{-2000, -50}, {300, -50}, {300, 50}, {-2000, 50}}, true},
        {"no crossing", square(500, 600), false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        tess_fixture_t f;
        add(f, a_poly, a_corner);
        add(f, c.other, glm::vec2(-5000, -5000));
        f.tess->process_shape();
        EXPECT_EQ(poly_at(f, 0).IsHole(), c.hole);
        if (c.hole) {
            EXPECT_EQ(poly_at(f, 0).GetOrientation(), TPPL_CW);
        }
    }
}

TEST(ProcessShape, a_first_vertex_on_another_edge_counts_that_edge) {
    // a = (50, 0) on the square's bottom edge: s = 0 there; the ray then
    // leaves downward and meets nothing else.
    tess_fixture_t f;
    add(f, square(0, 100));
    add(f, {{50, 0}, {60, 10}, {40, 10}});
    f.tess->process_shape();
    EXPECT_EQ(holes(f), (std::vector<bool>{false, true}));
}

TEST(ProcessShape, an_empty_polygon_is_skipped_and_never_a_hole) {
    // An empty polygon inside the ring takes no part; the ring is drawn.
    tess_fixture_t f;
    add(f, square(0, 100));
    add(f, {}, glm::vec2(50, 50));
    add(f, square(25, 75));
    const std::string messages = stderr_of(1, [&] { f.tess->process_shape(); });
    EXPECT_EQ(holes(f), (std::vector<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(drawn_area(f), 7500.0);
    EXPECT_EQ(messages, "trying to determine holes!\ntriangulating..\nError\n");
}

TEST(ProcessShape, polygons_of_fewer_than_three_points_report_an_error_and_give_no_triangle) {
    const points_t cases[] = {{}, {{5, 5}}, {{5, 5}, {9, 9}}};
    for (const points_t& points : cases) {
        SCOPED_TRACE(points.size());
        tess_fixture_t f;
        add(f, points);
        EXPECT_EQ(stderr_of(1, [&] { f.tess->process_shape(); }),
                  "trying to determine holes!\ntriangulating..\nError\n");
        EXPECT_TRUE(f.vertices.empty());
        EXPECT_EQ(stderr_of(0, [&] { f.tess->process_shape(); }), "");
    }
}

TEST(ProcessShape, a_shape_whose_holes_cannot_be_joined_is_dropped_silently) {
    // Two overlapping squares: each one's ray leaves through the other once,
    // so both are holes and no outer polygon is left to join them to.
    tess_fixture_t f;
    add(f, {{100, 100}, {0, 100}, {0, 0}, {100, 0}});
    add(f, {{50, 30}, {150, 30}, {150, 130}, {50, 130}});
    EXPECT_EQ(stderr_of(1, [&] { f.tess->process_shape(); }),
              "trying to determine holes!\ntriangulating..\n");
    EXPECT_EQ(holes(f), (std::vector<bool>{true, true}));
    EXPECT_TRUE(f.vertices.empty());
}

TEST(ProcessShape, shapes_append_after_earlier_shapes) {
    tess_fixture_t f;
    add(f, {{0, 0}, {10, 0}, {0, 10}});
    f.tess->process_shape();
    f.tess->shape_polys.clear();
    f.tess->path_mins.clear();
    f.tess->r = 1.0f;
    add(f, square(0, 10));
    f.tess->process_shape();
    ASSERT_EQ(f.vertices.size(), 9u);
    EXPECT_EQ(f.vertices[0].r, 0.0f);
    EXPECT_EQ(f.vertices[3].r, 1.0f);
}

}  // namespace
