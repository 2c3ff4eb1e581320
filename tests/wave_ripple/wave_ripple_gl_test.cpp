// lopmere.so in the stand-in host on real GL: the height field it keeps in
// "waves" and "waves2", read back after each frame.
//
// The test feeds the input itself: ahead of the wave ripple's blocks it
// records "polys" (an RGBA8 picture handed over as a texture source, or a
// cleared target without alpha), and, to start from a field at rest, a block
// that fills "waves2" with 0.5 before the copy takes it over.
#include "host/ombrix.h"
#include "ombrix/host_session.h"
#include "ombrix/orders.h"
#include "ombrix/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 234;
constexpr int HEIGHT = 46;
const glm::ivec2 FIELD(WIDTH, HEIGHT);

// The damping of one step.
const float DAMP = 0.96f * 0.9f;

// A height as the targets store it.
float encoded(float height) { return height * 0.5f + 0.5f; }

const char* const REST_FRAGMENT =
    "\nout vec4 colour;\nvoid main() { colour = vec4(0.5, 0.5, 0.0, 0.0); }\n";

// Expected red and green of one texel; every texel not listed is at rest.
struct texel_t {
    int x, y;
    float red, green;
};

// How far a read-back value may lie from the exact one: the targets keep
// 16-bit floats, GL may round or truncate when it stores one, and a second
// step computes from stored values. Two units of the last place of a half
// float near `value` cover both.
float half_float_tolerance(float value) {
    const float magnitude = std::max(std::fabs(value), 1.0f / 16384.0f);
    return 2.0f * std::ldexp(1.0f, std::ilogb(magnitude) - 10);
}

// Runs the frame's wave pass before its copy, everything else as the host
// orders it: another host may pick either block of the cycle first.
std::vector<size_t> pass_before_copy(const std::vector<ombrix::block_t>& blocks) {
    std::vector<size_t> order = ombrix::execution_order(blocks);
    const auto copy = std::find_if(order.begin(), order.end(),
                                   [&](size_t i) { return blocks[i].target == "waves"; });
    const auto pass = std::find_if(order.begin(), order.end(), [&](size_t i) {
        const std::vector<std::string> reads = blocks[i].reads();
        return std::find(reads.begin(), reads.end(), "waves") != reads.end();
    });
    if (copy != order.end() && pass != order.end())
        std::iter_swap(copy, pass);
    return order;
}

// "polys" as a picture of its own: alpha 1 at the listed texels, 0 elsewhere.
class input_picture {
public:
    input_picture(glm::ivec2 size, const std::vector<glm::ivec2>& ones) {
        const size_t bytes = static_cast<size_t>(size.x) * size.y * 4;
        texture_.pixels = static_cast<unsigned char*>(std::calloc(bytes, 1));
        for (const glm::ivec2& at : ones)
            texture_.pixels[(static_cast<size_t>(at.y) * size.x + at.x) * 4 + 3] = 255;
        texture_.name = strdup("polys");
        texture_.size = size;
        texture_.channels = 4;
        texture_.format = GL_RGBA8;
        texture_.levels = 1;
        texture_.dirty = true;
        texture_.update();
    }
    ~input_picture() {
        texture_.cleanup();
        std::free(texture_.name);
    }
    const texture_t* texture() const { return &texture_; }

private:
    texture_t texture_;
};

class WaveRippleGl : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<ombrix::host_session>();
        std::string error;
        ASSERT_TRUE(session_->open_context(error)) << error;
        ASSERT_TRUE(session_->load_plugin(OMBRIX_PLUGIN_DIR "/lopmere.so", error)) << error;
        session_->set_size(64, 36);
        rest_program_.reset(new shader_t{});
        ASSERT_TRUE(rest_program_->createshaders(nullptr, nullptr, REST_FRAGMENT));
    }
    void TearDown() override {
        for (const ombrix::report_t& r : ombrix::reports())
            ADD_FAILURE() << "host reported: " << r.message;
        rest_program_.reset();
        picture_.reset();
        session_.reset();
    }

    // Input of the next frames: a picture with alpha 1 at `ones`.
    void feed(const std::vector<glm::ivec2>& ones, glm::ivec2 size = FIELD) {
        picture_ = std::make_unique<input_picture>(size, ones);
    }
    // Input of the next frames: "polys" in the other effects' format, which
    // has no alpha channel.
    void feed_without_alpha() { picture_.reset(); }

    // One frame: the input first, then the wave ripple's own blocks.
    void frame(ombrix::order_rule_t rule = ombrix::execution_order) {
        record_input();
        session_->run_frame(rule);
    }

    // Both targets at rest (0.5 in red and green), whatever they held: the
    // fill of "waves2" runs before the copy, and the pass over a field at rest
    // with no input leaves it at rest.
    void start_at_rest() {
        feed({});
        gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_RG16F);
        gr.op_target2("waves2", FIELD, 0);
        gr.op_shader(rest_program_.get());
        gr.op_blit();
        gr.op_return();
        frame();
    }

    // Every texel of the target against `special`, all others at rest.
    void expect_field(const std::string& target, const std::vector<texel_t>& special) {
        SCOPED_TRACE(target);
        ombrix::pixels_t pixels;
        ASSERT_TRUE(session_->read_target(target, pixels));
        ASSERT_EQ(pixels.width, WIDTH);
        ASSERT_EQ(pixels.height, HEIGHT);
        std::string wrong;
        int count = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                float red = 0.5f, green = 0.5f;
                for (const texel_t& t : special)
                    if (t.x == x && t.y == y) {
                        red = t.red;
                        green = t.green;
                    }
                const float r = pixels.at(x, y, 0), g = pixels.at(x, y, 1);
                if (std::fabs(r - red) > half_float_tolerance(red) || std::fabs(g - green) > half_float_tolerance(green)) {
                    if (++count <= 8)
                        wrong += "\n  (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                                 std::to_string(r) + ", " + std::to_string(g) + " instead of " +
                                 std::to_string(red) + ", " + std::to_string(green);
                }
            }
        EXPECT_EQ(count, 0) << "texels off:" << wrong;
    }

    std::unique_ptr<ombrix::host_session> session_;

private:
    void record_input() {
        if (picture_) {
            gr.op_texsrc(picture_->texture());
            gr.op_return();
        } else {
            gr.op_attachment(GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GL_R11F_G11F_B10F);
            gr.op_target2("polys", glm::ivec2(64, 36), 0);
            gr.op_return();
        }
    }

    std::unique_ptr<shader_t> rest_program_;
    std::unique_ptr<input_picture> picture_;
};

TEST_F(WaveRippleGl, field_at_rest_without_input_stays_at_rest) {
    start_at_rest();
    for (int step = 0; step < 3; ++step)
        frame();
    expect_field("waves2", {});
    expect_field("waves", {});
}

// The impulse of one step, then its spread to the four neighbours, read from
// both targets; "waves" trails by one step only when the copy runs first.
TEST_F(WaveRippleGl, whichever_block_runs_first_the_field_advances_one_step_per_frame) {
    const int x = 100, y = 20;
    const std::vector<texel_t> step1 = {{x, y, encoded(DAMP), 0.5f}};
    const float spread = encoded(0.5f * DAMP * DAMP);
    const std::vector<texel_t> step2 = {{x, y, 0.5f, encoded(DAMP)},
                                        {x - 1, y, spread, 0.5f},
                                        {x + 1, y, spread, 0.5f},
                                        {x, y - 1, spread, 0.5f},
                                        {x, y + 1, spread, 0.5f}};
    struct order_case {
        const char* name;
        ombrix::order_rule_t rule;
        std::vector<std::string> blocks;
        bool waves_trails;
    };
    const order_case cases[] = {
        {"copy first", ombrix::execution_order, {"polys", "waves", "waves2"}, true},
        {"pass first", pass_before_copy, {"polys", "waves2", "waves"}, false},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        start_at_rest();

        feed({{x, y}});
        frame(c.rule);
        EXPECT_EQ(session_->last_block_order(), c.blocks);
        expect_field("waves2", step1);
        expect_field("waves", c.waves_trails ? std::vector<texel_t>{} : step1);

        feed({});
        frame(c.rule);
        expect_field("waves2", step2);
        expect_field("waves", c.waves_trails ? step1 : step2);
    }
}

// A texel on the outermost rows or columns takes its own height for each
// neighbour beyond the grid: after the impulse's second step it holds half the
// spread per missing side.
TEST_F(WaveRippleGl, border_texel_uses_its_own_height_for_a_missing_neighbour) {
    struct border_case {
        int x, y, missing;
    };
    const border_case cases[] = {
        {0, 20, 1}, {WIDTH - 1, 20, 1}, {100, 0, 1}, {100, HEIGHT - 1, 1},
        {0, 0, 2},  {WIDTH - 1, HEIGHT - 1, 2},
    };
    const float spread = encoded(0.5f * DAMP * DAMP);
    for (const border_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        start_at_rest();
        feed({{c.x, c.y}});
        frame();
        expect_field("waves2", {{c.x, c.y, encoded(DAMP), 0.5f}});

        feed({});
        frame();
        std::vector<texel_t> expected = {
            {c.x, c.y, encoded(0.5f * static_cast<float>(c.missing) * DAMP * DAMP), encoded(DAMP)}};
        const glm::ivec2 around[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const glm::ivec2& d : around) {
            const int nx = c.x + d.x, ny = c.y + d.y;
            if (nx >= 0 && nx < WIDTH && ny >= 0 && ny < HEIGHT)
                expected.push_back({nx, ny, spread, 0.5f});
        }
        expect_field("waves2", expected);
    }
}

TEST_F(WaveRippleGl, input_without_alpha_channel_is_a_source_of_one_everywhere) {
    start_at_rest();
    feed_without_alpha();
    frame();
    std::vector<texel_t> everywhere;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            everywhere.push_back({x, y, encoded(DAMP), 0.5f});
    expect_field("waves2", everywhere);
}

// An input one and a half times the field's size: each texel of the field
// reads the one input texel nearest its centre (the picture's own filter is
// linear; the wave's sampler overrides it). Input texels that lie between
// those places are not seen at all.
// The sampler both op_texsmp operations of the last recorded frame name.
std::vector<unsigned> recorded_samplers;
std::vector<size_t> note_samplers(const std::vector<ombrix::block_t>& blocks) {
    recorded_samplers.clear();
    for (const ombrix::block_t& block : blocks)
        for (const ombrix::operation_t& op : block.operations)
            if (op.kind == ombrix::operation_t::texsmp)
                recorded_samplers.push_back(op.sampler);
    return ombrix::execution_order(blocks);
}

TEST_F(WaveRippleGl, the_sampler_reads_back_nearest_and_clamp_from_gl) {
    start_at_rest();
    frame(note_samplers);
    ASSERT_EQ(recorded_samplers.size(), 2u);
    const GLuint sampler = recorded_samplers[0];
    EXPECT_EQ(recorded_samplers[1], sampler);
    ASSERT_TRUE(glIsSampler(sampler));
    // GL_CLAMP, which the compatibility profile keeps as it was set, not
    // GL_CLAMP_TO_EDGE.
    const struct {
        GLenum name;
        GLint value;
    } parameters[] = {{GL_TEXTURE_WRAP_S, GL_CLAMP}, {GL_TEXTURE_WRAP_T, GL_CLAMP},
                      {GL_TEXTURE_MIN_FILTER, GL_NEAREST}, {GL_TEXTURE_MAG_FILTER, GL_NEAREST}};
    for (const auto& p : parameters) {
        SCOPED_TRACE(p.name);
        GLint value = 0;
        glGetSamplerParameteriv(sampler, p.name, &value);
        EXPECT_EQ(value, p.value);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WaveRippleGl, field_keeps_its_size_and_reads_the_nearest_input_texel) {
    const glm::ivec2 resolutions[] = {{1, 1}, {64, 36}, {1920, 1080}};
    for (const glm::ivec2& resolution : resolutions) {
        SCOPED_TRACE(std::to_string(resolution.x) + "x" + std::to_string(resolution.y));
        session_->set_size(resolution.x, resolution.y);
        start_at_rest();
        // Field texel (2m, 2n) centres on input texel (3m, 3n); input texels
        // (3m + 1, 3n + 1) are nobody's nearest.
        feed({{3 * 25, 3 * 5}, {3 * 60 + 1, 3 * 15 + 1}, {3 * 90 + 1, 3 * 3}}, FIELD * 3 / 2);
        frame();
        expect_field("waves2", {{50, 10, encoded(DAMP), 0.5f}});
    }
}

}  // namespace
