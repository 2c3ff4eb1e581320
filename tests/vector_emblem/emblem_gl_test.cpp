// The emblem of data/kestrum.svg drawn by the stand-in host on llvmpipe and
// read back from "polys": where it lies, what is filled, its colour, and how
// "quelde.as" and the target's shape move it.
#include "ombrix/host_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using ombrix::pixels_t;

// Drawing points of data/kestrum.svg (640 x 640, centre (320, 320)).
struct point_t {
    float x, y;
    const char* what;
};
const point_t island = {320, 320, "star in the window"};
const point_t window = {380, 260, "window around the star"};
const point_t shield = {160, 170, "shield's upper left"};
const point_t beside_shield = {480, 470, "between shield and ring, lower right"};
const point_t ring_right = {601, 320, "ring, right"};
const point_t ring_top = {320, 39, "ring, top"};
const point_t beyond_right = {638, 320, "outside the ring, right"};
const point_t beyond_top = {320, 2, "outside the ring, top"};

class EmblemGl : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous = cwd;
        // The plug-in reads data/kestrum.svg from the working directory.
        ASSERT_EQ(chdir(EMBLEM_SOURCE_DIR), 0);
        session = new ombrix::host_session;
        std::string error;
        ASSERT_TRUE(session->open_context(error)) << error;
        ASSERT_TRUE(session->load_plugin(OMBRIX_PLUGIN_DIR "/quelde.so", error)) << error;
    }
    void TearDown() override {
        delete session;
        ASSERT_EQ(chdir(previous.c_str()), 0);
    }

    void set(const std::string& assignment) {
        std::string error;
        ASSERT_TRUE(session->parameters().set_assignment(assignment, error)) << error;
    }

    // Renders one frame at w x h and reads "polys".
    pixels_t render(int w, int h, float scale) {
        session->set_size(w, h);
        set("quelde.as=" + std::to_string(scale));
        session->run_frame();
        pixels_t pixels;
        EXPECT_TRUE(session->read_target("polys", pixels));
        EXPECT_EQ(pixels.width, w);
        EXPECT_EQ(pixels.height, h);
        return pixels;
    }

    ombrix::host_session* session = nullptr;
    std::string previous;
};

// The texel a drawing point lands on at scale 1: 500 drawing pixels from
// the centre reach the target's edge vertically, and as many target
// pixels horizontally (the aspect correction).
float red_at(const pixels_t& pixels, const point_t& p) {
    const float clip_x = (p.x - 320.0f) * 0.002f * float(pixels.height) / float(pixels.width);
    const float clip_y = -(p.y - 320.0f) * 0.002f;
    const int x = int(std::floor((clip_x + 1.0f) * 0.5f * float(pixels.width)));
    const int y = int(std::floor((clip_y + 1.0f) * 0.5f * float(pixels.height)));
    return pixels.at(x, y, 0);
}

void expect_filled(const pixels_t& pixels, std::initializer_list<point_t> points, bool filled) {
    for (const point_t& p : points) {
        const float red = red_at(pixels, p);
        if (filled)
            EXPECT_GT(red, 0.5f) << p.what;
        else
            EXPECT_EQ(red, 0.0f) << p.what;
    }
}

TEST_F(EmblemGl, the_emblem_is_centred_with_its_window_open_and_its_star_filled) {
    set("quelde.mycol=1,0.5,0.25");
    const pixels_t pixels = render(160, 160, 1.0f);
    expect_filled(pixels, {island, shield, ring_right, ring_top}, true);
    expect_filled(pixels, {window, beside_shield, beyond_right, beyond_top}, false);

    // The parameter colour times the shimmer, 0.90 to 1.00 (with the rounding
    // of the target's 10- and 11-bit floats).
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const float r = pixels.at(x, y, 0);
            if (r < 0.999f * 0.9f * 0.97f)
                continue;  // empty, or an edge texel partly covered
            EXPECT_LE(r, 1.0f * 1.02f) << x << "," << y;
            EXPECT_GE(pixels.at(x, y, 1), 0.5f * 0.9f * 0.97f) << x << "," << y;
            EXPECT_LE(pixels.at(x, y, 1), 0.5f * 1.02f) << x << "," << y;
            EXPECT_GE(pixels.at(x, y, 2), 0.25f * 0.9f * 0.95f) << x << "," << y;
            EXPECT_LE(pixels.at(x, y, 2), 0.25f * 1.04f) << x << "," << y;
        }
}

TEST_F(EmblemGl, the_scale_shrinks_turns_or_collapses_the_emblem) {
    set("quelde.mycol=1,1,1");
    struct case_t {
        const char* what;
        float scale;
        std::vector<point_t> filled, empty;
    } cases[] = {
        // At half size the ring lies where the shield's outer part was.
        {"half size", 0.5f, {{460.5f, 320, "ring at half size"}, island}, {ring_right, ring_top}},
        // Turned by half a turn: the shield's upper left shows at the lower
        // right, where the upright emblem is empty, and the reverse.
        {"half turn", -1.0f, {beside_shield, island, ring_right, ring_top}, {shield, window}},
        // Every vertex at the centre: no triangle covers a sample.
        {"scale 0", 0.0f, {}, {island, shield, ring_right, ring_top}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        const pixels_t pixels = render(160, 160, c.scale);
        for (const point_t& p : c.filled)
            expect_filled(pixels, {p}, true);
        for (const point_t& p : c.empty)
            expect_filled(pixels, {p}, false);
        if (c.filled.empty()) {
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x)
                    for (int channel = 0; channel < 3; ++channel)
                        ASSERT_EQ(pixels.at(x, y, channel), 0.0f) << x << "," << y;
        }
    }
}

TEST_F(EmblemGl, a_wide_target_keeps_the_emblems_proportions) {
    set("quelde.mycol=1,1,1");
    const pixels_t pixels = render(320, 160, 1.0f);
    // Without the correction the ring would lie twice as far out sideways,
    // and the texels beside it would show the shield.
    expect_filled(pixels, {ring_right, ring_top, {39, 320, "ring, left"}, island}, true);
    expect_filled(pixels, {beyond_right, beyond_top, {2, 320, "outside the ring, left"}, window}, false);
}

}  // namespace
