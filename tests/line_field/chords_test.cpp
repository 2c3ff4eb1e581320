// The chord geometry that first uploads, bit for bit from scripted rand results.
#include "tests/line_field/line_field_test.h"

#include <cmath>

namespace {

using line_field_test::LineField;

constexpr size_t POINTS = 40000;
constexpr int POINTS_PER_CHORD = 20;

TEST_F(LineField, zero_rand_puts_all_40000_points_at_1_0_in_one_stream_upload) {
    rec::script_rand({}, 0);
    const std::vector<glm::vec2> points = start();

    ASSERT_EQ(rec::buffer_uploads().size(), 1u);
    const rec::buffer_upload_t& upload = rec::buffer_uploads()[0];
    EXPECT_EQ(upload.target, 0x8892u);   // GL_ARRAY_BUFFER
    EXPECT_EQ(upload.size, 320000);
    EXPECT_FALSE(upload.null_data);
    EXPECT_EQ(upload.usage, 0x88E0u);    // GL_STREAM_DRAW
    EXPECT_EQ(rec::rand_calls(), 16000);

    ASSERT_EQ(points.size(), POINTS);
    for (size_t k = 0; k < points.size(); ++k) {
        ASSERT_EQ(bits(points[k].x), 0x3F800000u) << "point " << k;
        ASSERT_EQ(bits(points[k].y), 0x00000000u) << "point " << k;
    }
}

TEST_F(LineField, chord_from_quarter_to_half_turn_ends_by_the_same_expression) {
    // a: highest byte 64 -> u = 0.25, a = 1.5707964; b: 128 -> 0.5, b = 3.1415927.
    rec::script_rand({0, 0, 0, 64, 0, 0, 0, 128}, 0);
    const std::vector<glm::vec2> points = start();
    ASSERT_EQ(points.size(), POINTS);

    // First point (cos a, sin a).
    EXPECT_EQ(bits(points[0].x), bits(-4.3711388e-08f));
    EXPECT_EQ(bits(points[0].y), bits(1.0f));
    // The last point is 1 * d + start, not (cos b, sin b) = (-1, -8.742278e-08).
    EXPECT_EQ(bits(points[19].x), bits(-1.0f));
    EXPECT_EQ(bits(points[19].y), bits(-1.1920929e-07f));
    EXPECT_NE(bits(points[19].y), bits(-8.742278e-08f));
    // The next chord starts from all-zero results again.
    EXPECT_EQ(bits(points[20].x), bits(1.0f));
}

TEST_F(LineField, tenth_piece_starts_at_nine_divided_by_ten) {
    // a = 0: start (1, 0); b = 3.1415927: cos b = -1, so dx = -2 exactly and
    // a point's x is 1 - 2t, which shows the piece parameter t bit for bit.
    rec::script_rand({0, 0, 0, 0, 0, 0, 0, 128}, 0);
    const std::vector<glm::vec2> points = start();
    ASSERT_EQ(points.size(), POINTS);

    const float nine_tenths = from_bits(0x3F666666);     // 9 / 10.0f = 0.89999998
    const float nine_times_0_1 = from_bits(0x3F666667);  // 9 * 0.1f = 0.90000004
    EXPECT_EQ(bits(points[18].x), bits(1.0f - 2.0f * nine_tenths));
    EXPECT_NE(bits(points[18].x), bits(1.0f - 2.0f * nine_times_0_1));
    EXPECT_EQ(bits(points[17].x), bits(points[18].x));
}

TEST_F(LineField, pieces_join_bit_for_bit_and_run_from_circle_to_circle) {
    rec::script_rand(line_field_test::spread_rand());
    const std::vector<glm::vec2> points = start();
    ASSERT_EQ(points.size(), POINTS);
    EXPECT_EQ(rec::rand_calls(), 16000);

    for (size_t chord = 0; chord < POINTS / POINTS_PER_CHORD; ++chord) {
        const glm::vec2* p = &points[chord * POINTS_PER_CHORD];
        for (int piece = 0; piece + 1 < 10; ++piece) {
            // Record 2i + 1 ends piece i, record 2i + 2 starts piece i + 1.
            ASSERT_EQ(bits(p[2 * piece + 1].x), bits(p[2 * piece + 2].x)) << "chord " << chord;
            ASSERT_EQ(bits(p[2 * piece + 1].y), bits(p[2 * piece + 2].y)) << "chord " << chord;
        }
        // Piece 0 starts and piece 9 ends on the unit circle, and the pieces
        // step evenly along the chord.
        ASSERT_NEAR(std::hypot(p[0].x, p[0].y), 1.0, 1e-6) << "chord " << chord;
        ASSERT_NEAR(std::hypot(p[19].x, p[19].y), 1.0, 1e-6) << "chord " << chord;
        const glm::vec2 step = (p[19] - p[0]) * 0.1f;
        ASSERT_NEAR(p[10].x, p[0].x + 5.0f * step.x, 1e-6) << "chord " << chord;
        ASSERT_NEAR(p[10].y, p[0].y + 5.0f * step.y, 1e-6) << "chord " << chord;
    }
}

// The angle of a point on the unit circle, in [0, 2*pi).
double circle_angle(glm::vec2 p) {
    const double angle = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x));
    return angle < 0.0 ? angle + 2.0 * M_PI : angle;
}

TEST_F(LineField, no_angle_passes_6_2585454) {
    rec::script_rand(line_field_test::spread_rand());
    const std::vector<glm::vec2> points = start();
    ASSERT_EQ(points.size(), POINTS);

    // Both chord ends lie at angles a and b (the last point within rounding).
    double largest = 0.0;
    for (size_t k = 0; k < POINTS; k += POINTS_PER_CHORD) {
        largest = std::max(largest, circle_angle(points[k]));
        largest = std::max(largest, circle_angle(points[k + 19]));
    }
    EXPECT_LE(largest, 6.2585454 + 1e-6);
    // 4000 angles spread over [0, 6.2585454]: the top percent is reached.
    EXPECT_GT(largest, 6.2);
}

TEST_F(LineField, rand_results_are_taken_modulo_255) {
    struct case_t {
        int result;
        double angle;  // of every point: all results alike make every chord a point
    };
    // 254, 509, 764 and 32639 leave byte 254: the largest angle, 6.2585454.
    // 255 and 510 leave byte 0: angle 0.
    const case_t cases[] = {
        {254, 6.2585454}, {509, 6.2585454}, {764, 6.2585454}, {32639, 6.2585454},
        {255, 0.0}, {510, 0.0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.result);
        TearDown();
        SetUp();
        rec::script_rand({}, c.result);
        const std::vector<glm::vec2> points = start();
        ASSERT_EQ(points.size(), POINTS);
        EXPECT_NEAR(circle_angle(points[0]), c.angle, 1e-6);
        for (size_t k = 1; k < POINTS; ++k) {
            ASSERT_EQ(bits(points[k].x), bits(points[0].x)) << "point " << k;
            ASSERT_EQ(bits(points[k].y), bits(points[0].y)) << "point " << k;
        }
    }
}

}  // namespace
