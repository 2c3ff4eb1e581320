// The line field drawn by the stand-in host on llvmpipe: brantic.so over a
// backdrop painted by a test-only plug-in, read back from "polys".
//
// This executable defines rand, so the plug-ins it loads take their chords
// from a script: a few chords from known results, all the others from results
// 0, which make every point (1, 0). Scaled by "brantic.contract" = (1, 1) and
// projected, (1, 0) lies outside the view, so those chords draw nothing and the
// few scripted ones stand alone.
#include "ombrix/gl_context.h"
#include "ombrix/host_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct rand_script_t {
    std::vector<int> results;  // returned first, in order
    std::vector<int> filler;   // then this, over and over
    size_t next = 0;
    int64_t calls = 0;
};
rand_script_t rand_script;

void script_rand(std::vector<int> results, std::vector<int> filler) {
    rand_script.results = std::move(results);
    rand_script.filler = std::move(filler);
    rand_script.next = 0;
    rand_script.calls = 0;
}

}  // namespace

// The host runs the plug-ins on this one thread: no lock needed.
extern "C" int rand() noexcept {
    const size_t k = rand_script.next++;
    ++rand_script.calls;
    if (k < rand_script.results.size())
        return rand_script.results[k];
    const std::vector<int>& filler = rand_script.filler;
    return filler.empty() ? 0 : filler[(k - rand_script.results.size()) % filler.size()];
}

namespace {

using ombrix::pixels_t;

// What one line fragment adds: (0.2, 0.5, 1.0) * (pow(0.5, 2.2) + 0.2).
const glm::vec3 LINE_COLOUR = glm::vec3(0.2f, 0.5f, 1.0f) * 0.41763764f;
// Exact in every channel of GL_R11F_G11F_B10F, so an untouched texel reads
// back as these very values.
const glm::vec3 BACKDROP(0.25f, 0.125f, 0.0625f);

glm::vec3 texel(const pixels_t& pixels, int x, int y) {
    return glm::vec3(pixels.at(x, y, 0), pixels.at(x, y, 1), pixels.at(x, y, 2));
}

// The results that give one chord from angle a to angle b, each a multiple of
// 2*pi / 256: only the highest byte of each random byte float is set.
std::vector<int> chord_results(int a_byte, int b_byte) {
    return {0, 0, 0, a_byte, 0, 0, 0, b_byte};
}

// How many line fragments, in sample units, a texel holds above the backdrop:
// k when it reads BACKDROP + k / samples * LINE_COLOUR within the rounding of
// GL_R11F_G11F_B10F (5 or 6 mantissa bits, rounded at each blend and at the
// resolve), -1 when it reads anything else.
int fragments_in(glm::vec3 value, int samples) {
    const glm::vec3 step = LINE_COLOUR / static_cast<float>(samples);
    const int k = static_cast<int>(std::lround((value.z - BACKDROP.z) / step.z));
    if (k < 0)
        return -1;
    const glm::vec3 expected = BACKDROP + static_cast<float>(k) * step;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(value[c] - expected[c]) > expected[c] / 32.0f)
            return -1;
    return k;
}

class LineFieldGl : public ::testing::Test {
protected:
    void SetUp() override {
        session = new ombrix::host_session;
        std::string error;
        ASSERT_TRUE(session->open_context(error)) << error;
        ASSERT_TRUE(session->load_plugin(FIXTURE_DIR "/line_field_backdrop.so", error)) << error;
        ASSERT_TRUE(session->load_plugin(OMBRIX_PLUGIN_DIR "/brantic.so", error)) << error;
        set("backdrop.colour=0.25,0.125,0.0625");
        set("brantic.rotta=0");
        set("brantic.rotta2=0");
        set("brantic.contract=1,1");
    }
    void TearDown() override { delete session; }

    void set(const std::string& assignment) {
        std::string error;
        ASSERT_TRUE(session->parameters().set_assignment(assignment, error)) << error;
    }

    // Starts the plug-ins with rand answering `results`, then `filler` over
    // and over (zeros: every further chord collapses to the point (1, 0)).
    void start(std::vector<int> results, std::vector<int> filler = {0}) {
        script_rand(std::move(results), std::move(filler));
        session->start();
        EXPECT_EQ(rand_script.calls, 16000);
    }

    pixels_t read_polys() {
        pixels_t pixels;
        EXPECT_TRUE(session->read_target("polys", pixels));
        return pixels;
    }

    int samples() const { return session->target_samples("polysAA"); }

    ombrix::host_session* session = nullptr;
};

TEST_F(LineFieldGl, chords_add_their_blue_per_fragment_over_the_backdrop_copy) {
    // Twenty chords from spread results; the other 1980 draw nothing.
    std::vector<int> results;
    uint32_t state = 12345;
    for (int k = 0; k < 20 * 8; ++k) {
        state = state * 1103515245u + 12345u;
        results.push_back(static_cast<int>(state >> 1));
    }
    start(results);
    session->set_size(96, 54);
    session->run_frame();

    ASSERT_EQ(samples(), ombrix::gl_max_samples());
    const pixels_t first = read_polys();
    ASSERT_EQ(first.width, 96);
    ASSERT_EQ(first.height, 54);
    int lit = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const glm::vec3 value = texel(first, x, y);
            const int k = fragments_in(value, samples());
            ASSERT_GE(k, 0) << "texel " << x << "," << y << " reads " << value.x << ", " << value.y
                            << ", " << value.z;
            if (k == 0) {
                // Untouched texels keep the backdrop's bits.
                ASSERT_EQ(value, BACKDROP) << "texel " << x << "," << y;
            }
            lit += k > 0;
        }
    EXPECT_GT(lit, 100);
    EXPECT_LT(lit, first.width * first.height / 2);

    // The next frame has another "effutime" and the same picture.
    session->run_frame();
    const pixels_t second = read_polys();
    EXPECT_EQ(second.rgba, first.rgba);
}

TEST_F(LineFieldGl, diameter_lands_where_the_camera_turns_it) {
    // One diameter from angle pi/4 to 5*pi/4: the model's line y = x, through
    // the figure's centre, which the camera puts at the centre of texel
    // (31, 31). Each case gives the direction the line must take on the
    // screen, x to the right and y up; a 63 x 63 target keeps the aspect 1.
    struct case_t {
        const char* what;
        const char* rotta;
        const char* rotta2;
        float direction;  // radians, counter-clockwise from the x axis
    };
    const float pi = 3.14159265f;
    const case_t cases[] = {
        {"facing the camera, mirrored top to bottom", "0", "0", -pi / 4},
        {"spun counter-clockwise by rotta2 radians", "0", "0.78539819", 0.0f},
        {"edge-on, seen along the model's x axis", "0.5", "0", pi / 2},
        {"turned half about the vertical axis: mirrored left to right too", "1", "0", pi / 4},
    };
    start(chord_results(32, 160));
    session->set_size(63, 63);
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        set(std::string("brantic.rotta=") + c.rotta);
        set(std::string("brantic.rotta2=") + c.rotta2);
        session->run_frame();

        const pixels_t pixels = read_polys();
        ASSERT_EQ(pixels.width, 63);
        int lit = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const int k = fragments_in(texel(pixels, x, y), samples());
                ASSERT_GE(k, 0) << "texel " << x << "," << y;
                if (k == 0)
                    continue;
                // Distance of the texel's centre from the expected line.
                const float dx = static_cast<float>(x) - 31.0f;
                const float dy = static_cast<float>(y) - 31.0f;
                const float distance = std::fabs(-std::sin(c.direction) * dx + std::cos(c.direction) * dy);
                ASSERT_LE(distance, 1.5f) << "texel " << x << "," << y << " lit";
                ++lit;
            }
        // The line crosses most of the target (edge-on, its far end stops
        // short of the top).
        EXPECT_GE(lit, 48);
    }
}

TEST_F(LineFieldGl, contract_scales_piece_starts_by_x_and_piece_ends_by_y) {
    // The diameter's pieces start at 1, 0.8, ..., -0.8 and end at 0.8, 0.6,
    // ..., -1 times the point at pi/4, which the facing camera puts 1.4923698
    // (2.1105297 * 0.70710677) to the right of and below the centre of a
    // square target. Scaling the starts and the ends apart moves the far ends
    // of the drawn diagonal apart: measured from the centre of texel (31, 31)
    // along the diagonal, in texels, toward the bottom right and the top left.
    //
    // The other chords collapse to the point at pi/2. Their pieces are drawn
    // (many times over) only when one scale is 0: from the centre straight
    // down, off the diagonal. Where the pieces overlap the rounding of the
    // target format adds up, so this test measures extents, not colours.
    struct case_t {
        const char* contract;
        float bottom_right, top_left;  // in units of the point at pi/4
    };
    const case_t cases[] = {
        {"0.5,0.5", 0.5f, 0.5f},
        {"0.5,0", 0.5f, 0.4f},  // every piece from its start to the centre
        {"0,0.5", 0.4f, 0.5f},  // every piece from the centre to its end
    };
    const float texels_per_unit = 1.4923698f * 31.5f * std::sqrt(2.0f);
    start(chord_results(32, 160), chord_results(64, 64));
    session->set_size(63, 63);
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.contract);
        set(std::string("brantic.contract=") + c.contract);
        session->run_frame();

        const pixels_t pixels = read_polys();
        ASSERT_EQ(pixels.width, 63);
        float farthest_bottom_right = 0.0f, farthest_top_left = 0.0f;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const float dx = static_cast<float>(x - 31), dy = static_cast<float>(y - 31);
                const bool on_diagonal = std::fabs(dx + dy) / std::sqrt(2.0f) <= 1.5f;
                if (!on_diagonal || texel(pixels, x, y) == BACKDROP)
                    continue;
                const float along = (dx - dy) / std::sqrt(2.0f);
                farthest_bottom_right = std::max(farthest_bottom_right, along);
                farthest_top_left = std::max(farthest_top_left, -along);
            }
        EXPECT_NEAR(farthest_bottom_right, c.bottom_right * texels_per_unit, 1.5f);
        EXPECT_NEAR(farthest_top_left, c.top_left * texels_per_unit, 1.5f);
    }
}

TEST_F(LineFieldGl, contract_zero_puts_every_vertex_at_the_centre) {
    // The same diameter, drawn as built in frame 0; from frame 1 on every
    // vertex is scaled to the figure's centre, which lands at the centre of
    // texel (16, 16) of a 33 x 33 target.
    set("brantic.contract=1,1@0");
    set("brantic.contract=0,0@1-");
    start(chord_results(32, 160));
    session->set_size(33, 33);

    session->run_frame();
    const pixels_t drawn = read_polys();
    int lit = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            lit += texel(drawn, x, y) != BACKDROP;
    EXPECT_GE(lit, 33);

    session->run_frame();
    const pixels_t contracted = read_polys();
    ASSERT_EQ(contracted.width, 33);
    for (int y = 0; y < contracted.height; ++y)
        for (int x = 0; x < contracted.width; ++x) {
            if (x == 16 && y == 16) {
                EXPECT_GE(fragments_in(texel(contracted, x, y), samples()), 0);
                continue;
            }
            ASSERT_EQ(texel(contracted, x, y), BACKDROP) << "texel " << x << "," << y;
        }
}

}  // namespace
