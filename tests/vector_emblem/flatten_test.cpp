// Adaptive flattening of one cubic into the path buffer, bit for bit.
#include "tests/vector_emblem/emblem_test.h"

#include <cmath>
#include <limits>

namespace {

using emblem_test::buffered;
using emblem_test::run_in_child;
using emblem_test::tess_fixture_t;

struct cubic_t {
    glm::vec2 p1, p2, p3, p4;
};

// Starts a path at p1 as the loader does and flattens one segment.
std::vector<glm::vec2> flatten(const cubic_t& c, float tol = 5.0f, int32_t level = 0) {
    tess_fixture_t f;
    f.tess->npoints = 1;
    f.tess->points[0] = c.p1;
    f.tess->flatten_cubic(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y, tol, level);
    return buffered(*f.tess);
}

void expect_points(const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(bits(got[i].x), bits(want[i].x)) << "point " << i;
        EXPECT_EQ(bits(got[i].y), bits(want[i].y)) << "point " << i;
    }
}

// The points one segment appends after p1: the end point alone where it is
// flat at level 0, and where the chord projection of its midpoint falls
// beyond an end of the chord, the halves' end points: the nearest chord point
// is then that end (t clamped to 0 or 1), not the projection itself.
TEST(FlattenCubic, segments_append_the_end_points_of_their_flat_pieces) {
    struct case_t {
        const char* what;
        cubic_t c;
        std::vector<glm::vec2> appended;
    } cases[] = {
        // Zero chord: the midpoint lies on p1, distance 0.
        {"four coincident points", {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, {{3, 4}}},
        {"straight, controls on the chord", {{0, 0}, {25, 0}, {75, 0}, {100, 0}}, {{100, 0}}},
        {"straight, controls beyond the ends", {{0, 0}, {-40, 0}, {140, 0}, {100, 0}}, {{100, 0}}},
        // A loop with p1 = p4 is measured from p1: (0, 3) is 3 away.
        {"small closed loop", {{0, 0}, {0, 4}, {0, 4}, {0, 0}}, {{0, 0}}},
        // Midpoint (31.25, 0), t = 3.125: 21.25 from p4, so the piece splits.
        {"midpoint beyond p4 (t > 1)", {{0, 0}, {40, 0}, {40, 0}, {10, 0}}, {{31.25f, 0}, {10, 0}}},
        // Midpoint (-21.25, 0), t = -2.125: 21.25 from p1.
        {"midpoint before p1 (t < 0)", {{0, 0}, {-30, 0}, {-30, 0}, {10, 0}}, {{-21.25f, 0}, {10, 0}}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<glm::vec2> expected = {c.c.p1};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        expect_points(flatten(c.c), expected);
    }
}

TEST(FlattenCubic, a_large_closed_loop_is_split_by_its_distance_from_p1) {
    // Midpoint (0, 7.5): 56.25 > 25 from p1, although the chord has no length.
    const auto points = flatten({{0, 0}, {0, 10}, {0, 10}, {0, 0}});
    EXPECT_GT(points.size(), 2u);
    EXPECT_EQ(points.back(), glm::vec2(0, 0));
}

TEST(FlattenCubic, pieces_come_depth_first_in_curve_order) {
    // Level 0: midpoint (8, 12), 144 from the chord: split. Each half is then
    // flat (its midpoint about 2.9 from its chord): the halves' end points
    // (8, 12) and (16, 0) follow in that order.
    expect_points(flatten({{0, 0}, {0, 16}, {16, 16}, {16, 0}}), {{0, 0}, {8, 12}, {16, 0}});
    // At tolerance 2 the halves split again: the quarter points come in order
    // along the curve (x grows), ending with p4.
    const auto finer = flatten({{0, 0}, {0, 16}, {16, 16}, {16, 0}}, 2.0f);
    ASSERT_EQ(finer.size(), 5u);
    EXPECT_EQ(finer[2], glm::vec2(8, 12));
    for (size_t i = 1; i < finer.size(); ++i)
        EXPECT_GT(finer[i].x, finer[i - 1].x);
    EXPECT_EQ(finer.back(), glm::vec2(16, 0));
}

TEST(FlattenCubic, a_distance_exactly_at_the_tolerance_is_flat) {
    // Chord (0,0)-(8,0) with both controls at (4, y): the midpoint is
    // (4, fl(1.5 y) / 2), right above the chord's middle. y = fl(20/3) makes
    // fl(1.5 y) exactly 10, so dist2 is exactly 25.
    const float at = from_bits(0x40D55555);  // 6.6666665
    const float above = from_bits(0x40D55558);  // fl(1.5 y) = 10 + 2^-19: dist2 just over 25
    expect_points(flatten({{0, 0}, {4, at}, {4, at}, {8, 0}}), {{0, 0}, {8, 0}});
    EXPECT_GT(flatten({{0, 0}, {4, above}, {4, above}, {8, 0}}).size(), 2u);

    // The same with an exact tolerance: midpoint (4, 6), dist2 36 against 6 * 6.
    const cubic_t c{{0, 0}, {0, 8}, {8, 8}, {8, 0}};
    EXPECT_EQ(flatten(c, 6.0f).size(), 2u);
    EXPECT_GT(flatten(c, std::nextafter(6.0f, 0.0f)).size(), 2u);
}

TEST(FlattenCubic, levels_past_twelve_append_nothing) {
    const cubic_t flat{{0, 0}, {25, 0}, {75, 0}, {100, 0}};
    const cubic_t curved{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(flatten(flat, 5.0f, 12).size(), 2u);    // level 12 is still examined
    EXPECT_EQ(flatten(flat, 5.0f, 13).size(), 1u);    // level 13 is not
    EXPECT_EQ(flatten(flat, 5.0f, 100).size(), 1u);
    // Not flat at level 12: both halves arrive at 13 and the end point is lost.
    EXPECT_EQ(flatten(curved, 5.0f, 12).size(), 1u);
}

TEST(FlattenCubic, a_nan_coordinate_makes_the_piece_flat_at_once) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN in a control point: dist2 is NaN, the piece is flat.
    expect_points(flatten({{0, 0}, {nan, 50}, {100, 100}, {100, 0}}), {{0, 0}, {100, 0}});
    // NaN in the end point: stored as it is.
    const auto points = flatten({{0, 0}, {0, 50}, {100, 100}, {nan, 0}});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(std::isnan(points[1].x));
    EXPECT_EQ(points[1].y, 0.0f);
}

TEST(FlattenCubic, the_buffer_takes_256_points_and_the_next_one_ends_the_process) {
    tess_fixture_t f;
    f.tess->npoints = 255;
    f.tess->flatten_cubic(0, 0, 1, 0, 2, 0, 3, 0, 5.0f, 0);
    EXPECT_EQ(f.tess->npoints, 256);
    EXPECT_EQ(f.tess->points[255], glm::vec2(3, 0));

    const auto result = run_in_child([&] {
        config::debug = 1;  // the exit is silent whatever the flag says
        f.tess->flatten_cubic(0, 0, 1, 0, 2, 0, 4, 0, 5.0f, 0);
    });
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(f.tess->npoints, 256);
}

}  // namespace
