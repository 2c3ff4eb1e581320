// zorvane.so rendered by the stand-in host on real GL: one reset frame, then
// simulated frames, read back from "polys". The checks are what a viewer
// would notice: where the sparks are, their colour, that overlapping sparks
// add up, and that "polys" is the resolve of the multisampled drawing.
#include "ombrix/host_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// The plug-in's rand resolves to this executable's: a fixed xorshift
// sequence, so the scene is the same on every run and the real generator is
// never seeded.
extern "C" int rand() noexcept {
    static uint64_t state = 0x9e3779b97f4a7c15ull;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<int>(state >> 33);
}

namespace {

using ombrix::pixels_t;

// Big enough that the sparks rarely share a sample, so each pixel stays far
// from the precision limits of the packed float target; 4:3 so that a
// projection without the aspect ratio would stretch the disc sideways.
constexpr int WIDTH = 960;
constexpr int HEIGHT = 720;
constexpr int SIMULATED_FRAMES = 24;
constexpr double SPARKS = 90000.0;

// After the reset a spark sits at D in [0.1, 0.19960785) along its unit
// direction and then moves 0.01 of it per simulated frame.
constexpr double FARTHEST_SPARK = 0.19960785 + 0.01 * SIMULATED_FRAMES;

// Radius in pixels of the outline of a ball of radius r around the origin,
// seen from the eye 2 units away: tan of the outline's angle is
// r / sqrt(4 - r^2), times the vertical focal factor 2.1105297 in NDC and
// half the height in pixels. The aspect ratio makes it a circle in pixels.
double outline_radius(double r) {
    return 2.1105297 * r / std::sqrt(4.0 - r * r) * (HEIGHT / 2.0);
}

struct colour_t {
    double r, g, b;
};

// A channel value as GL_R11F_G11F_B10F stores it: 6 mantissa bits for red
// and green, 5 for blue (round to nearest).
double packed(double value, int mantissa_bits) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const double scale = std::ldexp(1.0, mantissa_bits + 1);
    return std::ldexp(std::nearbyint(fraction * scale) / scale, exponent);
}

// The format has no sign: a negative channel is stored as 0.
colour_t stored(colour_t c) {
    return {packed(std::max(c.r, 0.0), 6), packed(std::max(c.g, 0.0), 6), packed(std::max(c.b, 0.0), 5)};
}

// The target rounds every blend and the resolve to a 6-bit mantissa (red,
// green), toward zero on llvmpipe: a pixel drifts a few units in the last
// place (1/64 each) from the hue, and the sum over the whole target falls
// short by about 1.5 %.
constexpr double HUE_TOLERANCE = 0.05;
constexpr double TOTAL_TOLERANCE = 0.03;

class SparkRender : public ::testing::Test {
protected:
    void SetUp() override {
        session = new ombrix::host_session;
        std::string error;
        ASSERT_TRUE(session->open_context(error)) << error;
        ASSERT_TRUE(session->load_plugin(OMBRIX_PLUGIN_DIR "/zorvane.so", error)) << error;
        session->set_size(WIDTH, HEIGHT);
        set("zorv.reset=1@0");
        set("zorv.reset=0@1-");
        set("zorv.center=0");
        set("frameskip=0");
    }
    void TearDown() override { delete session; }

    void set(const std::string& assignment) {
        std::string error;
        ASSERT_TRUE(session->parameters().set_assignment(assignment, error)) << error;
    }

    // The reset frame and the simulated frames; "polys" as they leave it.
    pixels_t render(double colorfade) {
        set("zorv.colorfade=" + std::to_string(colorfade));
        session->run_frames(1 + SIMULATED_FRAMES);
        pixels_t pixels;
        EXPECT_TRUE(session->read_target("polys", pixels));
        return pixels;
    }

    ombrix::host_session* session = nullptr;
};

bool lit(const pixels_t& p, int x, int y) {
    return p.at(x, y, 0) > 0.0f || p.at(x, y, 1) > 0.0f || p.at(x, y, 2) > 0.0f;
}

TEST_F(SparkRender, sparks_fill_the_disc_the_camera_and_the_step_give) {
    const pixels_t pixels = render(0.0);
    ASSERT_EQ(pixels.width, WIDTH);
    ASSERT_EQ(pixels.height, HEIGHT);

    // Farthest lit pixel centre from the image centre, across and up, and
    // the centre of all the light.
    double reach_x = 0.0, reach_y = 0.0, light = 0.0, sum_x = 0.0, sum_y = 0.0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (!lit(pixels, x, y))
                continue;
            const double dx = x + 0.5 - WIDTH / 2.0;
            const double dy = y + 0.5 - HEIGHT / 2.0;
            reach_x = std::max(reach_x, std::abs(dx));
            reach_y = std::max(reach_y, std::abs(dy));
            const double red = pixels.at(x, y, 0);
            light += red;
            sum_x += red * dx;
            sum_y += red * dy;
        }
    // One simulated frame more or less moves the outline by about 4 pixels.
    const double outline = outline_radius(FARTHEST_SPARK);
    EXPECT_NEAR(reach_x, outline, 2.0);
    EXPECT_NEAR(reach_y, outline, 2.0);
    ASSERT_GT(light, 0.0);
    EXPECT_NEAR(sum_x / light, 0.0, 0.5);
    EXPECT_NEAR(sum_y / light, 0.0, 0.5);
}

struct colour_case {
    const char* name;
    double colorfade;
    colour_t colour;  // mix((1, 0.3, 1), (0.2, 0.5, 1), colorfade), not clamped
};

void PrintTo(const colour_case& c, std::ostream* out) {
    *out << c.name << ": colorfade " << c.colorfade << " -> (" << c.colour.r << ", " << c.colour.g << ", " << c.colour.b << ")";
}

class SparkColour : public SparkRender, public ::testing::WithParamInterface<colour_case> {};

TEST_P(SparkColour, every_spark_adds_one_pixel_of_its_colour) {
    const pixels_t pixels = render(GetParam().colorfade);
    const colour_t spark = stored(GetParam().colour);

    // The hue of every lit pixel: sums of a few sparks, averaged over four
    // samples, each step rounded to 6 or 5 mantissa bits.
    colour_t total{0.0, 0.0, 0.0};
    double brightest = 0.0;
    int off_hue = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (!lit(pixels, x, y))
                continue;
            const colour_t p{pixels.at(x, y, 0), pixels.at(x, y, 1), pixels.at(x, y, 2)};
            total.r += p.r;
            total.g += p.g;
            total.b += p.b;
            const double sparks_here = p.b / spark.b;
            brightest = std::max(brightest, sparks_here);
            const bool on_hue = std::abs(p.r - spark.r * sparks_here) <= HUE_TOLERANCE * spark.r * sparks_here &&
                                std::abs(p.g - spark.g * sparks_here) <= HUE_TOLERANCE * spark.g * sparks_here;
            if (!on_hue && ++off_hue <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is (" << p.r << ", " << p.g << ", " << p.b << ")";
        }
    EXPECT_EQ(off_hue, 0);

    // A one-pixel point covers four samples' worth wherever it lands, and
    // additive blending keeps every spark: the light of the whole target is
    // 90000 sparks' colour. Without blending the overlapped ones would be
    // lost; with bigger points it would be several times as much.
    // A channel whose colour is negative adds nothing anywhere.
    const double totals[] = {total.r, total.g, total.b};
    const double channels[] = {spark.r, spark.g, spark.b};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        if (channels[c] == 0.0)
            EXPECT_EQ(totals[c], 0.0);
        else
            EXPECT_NEAR(totals[c] / (SPARKS * channels[c]), 1.0, TOTAL_TOLERANCE);
    }
    // Where sparks overlap the pixel is brighter than any one spark.
    EXPECT_GT(brightest, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Colorfade, SparkColour,
                         ::testing::Values(colour_case{"colorfade_0", 0.0, {1.0, 0.3, 1.0}},
                                           colour_case{"colorfade_1", 1.0, {0.2, 0.5, 1.0}},
                                           colour_case{"colorfade_0_5", 0.5, {0.6, 0.4, 1.0}},
                                           colour_case{"colorfade_2", 2.0, {-0.6, 0.7, 1.0}}),
                         [](const ::testing::TestParamInfo<colour_case>& info) { return info.param.name; });

TEST_F(SparkRender, polys_is_the_resolve_of_the_multisampled_drawing) {
    const pixels_t polys = render(0.0);
    EXPECT_EQ(session->target_samples("polys"), 0);
    EXPECT_GT(session->target_samples("polysAA"), 1);
    const std::vector<std::string> order{"polysAA", "polys"};
    EXPECT_EQ(session->last_block_order(), order);

    pixels_t drawing;
    ASSERT_TRUE(session->read_target("polysAA", drawing));
    ASSERT_EQ(drawing.rgba.size(), polys.rgba.size());
    EXPECT_EQ(std::memcmp(drawing.rgba.data(), polys.rgba.data(), polys.rgba.size() * sizeof(float)), 0);

    // Points that miss a pixel's centre light only some of its samples: the
    // resolve leaves fractions of a spark's red, which single sampling never would.
    int partial = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const float red = polys.at(x, y, 0);
            partial += red != std::floor(red);
        }
    EXPECT_GT(partial, 1000);
}

}  // namespace
