// One SVG path into one polygon, and a parsed drawing walked shape by shape.
#include "effects/vector_emblem/emblem_image.h"
#include "tests/vector_emblem/emblem_test.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using emblem_test::path_builder_t;
using emblem_test::points_of;
using emblem_test::run_in_child;
using emblem_test::stderr_of;
using emblem_test::tess_fixture_t;

using points_t = std::vector<glm::vec2>;

// The polygon and corner add_path appends for `path`.
struct added_t {
    points_t polygon;
    glm::vec2 corner;
};
added_t add_one(NSVGpath& path) {
    tess_fixture_t f;
    glm::vec2 survivors[MAX_PATH_POINTS];
    add_path(path, *f.tess, survivors);
    EXPECT_EQ(f.tess->shape_polys.size(), 1u);
    EXPECT_EQ(f.tess->path_mins.size(), 1u);
    if (f.tess->shape_polys.empty() || f.tess->path_mins.empty())
        return {};
    EXPECT_FALSE(f.tess->shape_polys.front().IsHole());
    return {points_of(f.tess->shape_polys.front()), f.tess->path_mins.front()};
}

TEST(AddPath, closed_squares_lose_the_start_and_closing_points_and_turn_counter_clockwise) {
    // Buffered: (0,0) (10,0) (10,10) (0,10) (0,0) and the closing (0,0). The
    // first (0,0) is dropped against the closing point, the closing point
    // against its predecessor.
    path_builder_t forward({0, 0});
    forward.line_to({10, 0}).line_to({10, 10}).line_to({0, 10}).line_to({0, 0});
    EXPECT_EQ(forward.finish(true).npts, 13);
    EXPECT_EQ(add_one(forward.path).polygon, (points_t{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    // Traced the other way the survivors have a negative area and are reversed.
    path_builder_t backward({0, 0});
    backward.line_to({0, 10}).line_to({10, 10}).line_to({10, 0}).line_to({0, 0});
    EXPECT_EQ(add_one(backward.finish(true)).polygon,
              (points_t{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

TEST(AddPath, an_open_path_ending_near_its_start_drops_the_start_point) {
    path_builder_t path({0, 0});
    path.line_to({20, 0}).line_to({20, 20}).line_to({0.05f, 0.05f});
    EXPECT_EQ(add_one(path.finish(false)).polygon,
              (points_t{{20, 0}, {20, 20}, {0.05f, 0.05f}}));
}

TEST(AddPath, a_point_within_a_tenth_of_the_last_kept_one_is_dropped) {
    // (10, 0.0625) is dropped; (10, 0.125) is then measured from (10, 0), the
    // last point kept, not from the dropped one. (0.1, 10) lies exactly 0.1
    // from (0, 10): only a greater distance keeps a point.
    path_builder_t path({0, 0});
    path.line_to({10, 0}).line_to({10, 0.0625f}).line_to({10, 0.125f}).line_to({0, 10}).line_to({0.1f, 10});
    EXPECT_EQ(add_one(path.finish(true)).polygon,
              (points_t{{10, 0}, {10, 0.125f}, {0, 10}, {0, 0}}));
}

TEST(AddPath, a_path_within_a_tenth_of_itself_still_gives_an_empty_polygon_and_its_corner) {
    path_builder_t path({5, 7});
    path.line_to({5.05f, 7}).line_to({5.05f, 7.05f});
    const added_t added = add_one(path.finish(true));
    EXPECT_TRUE(added.polygon.empty());
    EXPECT_EQ(added.corner, glm::vec2(5, 7));
}

TEST(AddPath, the_corner_is_the_paths_bounds_minimum) {
    path_builder_t path({0, 0});
    path.line_to({10, 0}).line_to({10, 10});
    NSVGpath& p = path.finish(true);
    p.bounds[0] = -3.5f;  // the reader's bounds, whatever the points say
    p.bounds[1] = 42.0f;
    EXPECT_EQ(add_one(p).corner, glm::vec2(-3.5f, 42.0f));
}

TEST(AddPath, a_nan_point_is_dropped_by_the_duplicate_test) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    path_builder_t path({0, 0});
    path.line_to({10, 0}).line_to({10, 10}).add({0, 10}).add({0, 10}).add({nan, 5});
    const points_t polygon = add_one(path.finish(true)).polygon;
    // The NaN end point is appended unchanged by the flattening, then dropped:
    // the closing (0,0) is compared with (10,10), the last point kept.
    EXPECT_EQ(polygon, (points_t{{10, 0}, {10, 10}, {0, 0}}));
}

// A closed path of `segments` straight segments along a zigzag: each appends
// one point, and the closing point makes segments + 2.
path_builder_t zigzag(int segments) {
    path_builder_t path({0, 0});
    for (int i = 1; i <= segments; ++i)
        path.line_to({float(i) * 4.0f, float(i % 2) * 4.0f});
    return path;
}

TEST(AddPath, a_path_of_256_points_is_taken_and_257_end_the_process_silently) {
    // 1 + 254 + the closing point = 256; the start point is then dropped
    // against the closing point.
    path_builder_t full = zigzag(254);
    EXPECT_EQ(add_one(full.finish(true)).polygon.size(), 255u);

    path_builder_t over = zigzag(255);  // the closing point is the 257th
    const auto closing = run_in_child([&] {
        config::debug = 1;
        add_one(over.finish(true));
    });
    EXPECT_EQ(closing.exit_status, 1);
    EXPECT_EQ(closing.output, "");

    path_builder_t flattened = zigzag(255);  // the 257th point comes from the flattening
    flattened.line_to({2000, 0});
    const auto flattening = run_in_child([&] { add_one(flattened.finish(false)); });
    EXPECT_EQ(flattening.exit_status, 1);
    EXPECT_EQ(flattening.output, "");
}

// ---------------------------------------------------------------- whole drawings

struct shape_builder_t {
    std::vector<path_builder_t> paths;
    NSVGshape shape{};
    NSVGshape& finish(unsigned int color, signed char type = NSVG_PAINT_COLOR) {
        shape.fill.type = type;
        shape.fill.color = color;
        shape.paths = nullptr;
        for (size_t i = paths.size(); i-- > 0;) {
            paths[i].finish(paths[i].path.closed != 0);
            paths[i].path.next = shape.paths;
            shape.paths = &paths[i].path;
        }
        return shape;
    }
};

path_builder_t square_path(float lo, float hi) {
    path_builder_t path({lo, lo});
    path.line_to({hi, lo}).line_to({hi, hi}).line_to({lo, hi}).line_to({lo, lo});
    path.finish(true);
    return path;
}

std::string shape_line(const NSVGshape& shape) {
    char line[128];
    std::snprintf(line, sizeof line, "adding shape %p, ft %d, %08X\n", static_cast<const void*>(&shape),
                  int(shape.fill.type), shape.fill.color);
    return line;
}

TEST(TessellateImage, centres_on_the_drawing_and_takes_each_colour_from_the_low_three_bytes) {
    // Bytes from the lowest: 64, 128, 255, 128.
    shape_builder_t s;
    s.paths.push_back(square_path(0, 10));
    NSVGimage image{101.0f, 40.0f, &s.finish(0x80FF8040u)};

    tess_fixture_t f;
    tessellate_image(image, *f.tess);
    EXPECT_EQ(f.tess->cx, 50.5f);
    EXPECT_EQ(f.tess->cy, 20.0f);
    ASSERT_EQ(f.vertices.size(), 6u);
    for (const emblem_vertex_t& v : f.vertices) {
        EXPECT_EQ(bits(v.r), bits(64.0f / 255.0f));
        EXPECT_EQ(bits(v.g), bits(128.0f / 255.0f));
        EXPECT_EQ(v.b, 1.0f);
    }
    // Every vertex is a corner of the square, centred and flipped.
    for (const emblem_vertex_t& v : f.vertices) {
        EXPECT_TRUE(v.x == 0 - 50.5f || v.x == 10 - 50.5f) << v.x;
        EXPECT_TRUE(v.y == 20.0f || v.y == 10.0f) << v.y;
    }
}

TEST(TessellateImage, every_shape_is_taken_whatever_its_fill) {
    const signed char types[] = {NSVG_PAINT_NONE, NSVG_PAINT_LINEAR_GRADIENT, NSVG_PAINT_RADIAL_GRADIENT};
    for (signed char type : types) {
        shape_builder_t s;
        s.paths.push_back(square_path(0, 10));
        NSVGimage image{10.0f, 10.0f, &s.finish(0, type)};
        tess_fixture_t f;
        const std::string messages = stderr_of(1, [&] { tessellate_image(image, *f.tess); });
        EXPECT_EQ(f.vertices.size(), 6u) << int(type);
        EXPECT_EQ(messages.rfind(shape_line(s.shape), 0), 0u) << messages;
    }
}

TEST(TessellateImage, writes_one_line_per_shape_and_runs_shapes_without_paths) {
    shape_builder_t empty;
    shape_builder_t square;
    square.paths.push_back(square_path(0, 10));
    NSVGshape& second = square.finish(0xFF0000FFu);
    NSVGshape& first = empty.finish(0x12345678u, -1);
    first.next = &second;
    NSVGimage image{10.0f, 10.0f, &first};

    tess_fixture_t f;
    EXPECT_EQ(stderr_of(1, [&] { tessellate_image(image, *f.tess); }),
              shape_line(first) + "trying to determine holes!\ntriangulating..\n" + shape_line(second) +
                  "trying to determine holes!\ntriangulating..\n");
    EXPECT_NE(shape_line(first).find(", ft -1, 12345678\n"), std::string::npos);
    EXPECT_EQ(f.vertices.size(), 6u);
}

TEST(TessellateImage, a_drawing_without_shapes_gives_nothing) {
    NSVGimage image{10.0f, 10.0f, nullptr};
    tess_fixture_t f;
    EXPECT_EQ(stderr_of(1, [&] { tessellate_image(image, *f.tess); }), "");
    EXPECT_TRUE(f.vertices.empty());
}

TEST(TessellateImage, each_shape_tests_its_holes_among_its_own_paths_only) {
    // A small square inside a large one, in two shapes: both are filled, the
    // small one drawn over the large one. In one shape the small one is a hole.
    shape_builder_t outer, inner, both;
    outer.paths.push_back(square_path(0, 100));
    inner.paths.push_back(square_path(25, 75));
    both.paths.push_back(square_path(0, 100));
    both.paths.push_back(square_path(25, 75));
    NSVGshape& a = outer.finish(0);
    a.next = &inner.finish(0);
    NSVGimage separate{100.0f, 100.0f, &a};
    NSVGimage together{100.0f, 100.0f, &both.finish(0)};

    tess_fixture_t f1, f2;
    tessellate_image(separate, *f1.tess);
    tessellate_image(together, *f2.tess);
    EXPECT_DOUBLE_EQ(-emblem_test::doubled_area(f1.vertices) / 2.0, 10000.0 + 2500.0);
    EXPECT_DOUBLE_EQ(-emblem_test::doubled_area(f2.vertices) / 2.0, 10000.0 - 2500.0);
}

}  // namespace
