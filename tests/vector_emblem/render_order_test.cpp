// The emblem's frame: the two blocks it records, the resolution rule, and
// what the draw block's callback reads and uploads when it runs.
#include "tests/vector_emblem/plugin_test.h"

#include "tests/vector_emblem/emblem_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using rec::calls_named;
using emblem_test::Emblem;

// The frame is checked in two stages: first the list of recorded operations, then the calls made
// when the draw block's callback runs. Recording alone uploads no uniform, so the first list holds
// no glUniform entry.
TEST_F(Emblem, a_frame_records_the_draw_block_then_the_resolve_block) {
    start();
    rec::clear_calls();
    // Both sides carry a fraction so that truncation shows: 64.9 x 32.5 must give targets of 64 x
    // 32 and an aspect of 64 / 32 = 2, where rounding the width would give 65.
    rec::set_param("effureso", 64.9f, 32.5f);
    frame();

    std::vector<std::string> texts = rec::call_texts();
    // The function object's part: the frame's registration comes before it.
    const auto first_read = std::find(texts.begin(), texts.end(), "getvec2(effureso)");
    // Without this stop a missing read would make the erase below empty the list, and the
    // comparison would no longer show what was recorded.
    ASSERT_NE(first_read, texts.end());
    texts.erase(texts.begin(), first_read);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "getvec2(effureso)",
                         "getf(effutime)",
                         "op_attachment(36064, 3553, 35898)",
                         "op_target2(polysAA, 64, 32, 8)",
                         "op_shader(ptr)",
                         "op_func(ptr)",
                         "op_render(4, 0, 2)",
                         "op_return()",
                         "op_attachment(36064, 3553, 35898)",
                         "op_target2(polys, 64, 32, 0)",
                         "op_blitfb(polysAA)",
                         "op_return()",
                     }));
    EXPECT_NE(calls_named("op_shader").at(0).pointer, nullptr);

    // The callback: each value read before its location, then uploaded.
    rec::set_param("quelde.as", 1.5f);
    rec::set_param("quelde.mycol", 0.25f, 2.0f, -1.0f);
    // The callback's calls are appended to the same log, so its length here marks where they
    // begin.
    const size_t recorded = rec::calls().size();
    rec::run_recorded_callbacks();
    texts = rec::call_texts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(recorded));
    // The resolution is not read again here: the aspect (2, 1) was settled while the frame was
    // recorded.
    EXPECT_EQ(texts, (std::vector<std::string>{
                                     "getf(quelde.as)",
                                     "uniform(ptr, u_as)",
                                     "glUniform1f(0, 1.5)",
                                     "getvec3(quelde.mycol)",
                                     "uniform(ptr, u_mycol)",
                                     "glUniform3f(1, 0.25, 2, -1)",
                                     "uniform(ptr, u_myaspect)",
                                     "glUniform2f(2, 2, 1)",
                                 }));
}

// The aspect is the quotient of the truncated sides, taken in floating point: -30.5 x 10 gives -30
// / 10 = -3, not -3.05, and a height truncated to 0 gives an infinity or NaN. Truncating -0.9 to
// the integer 0 also drops its sign, so that case expects a positive zero.
TEST_F(Emblem, target_size_and_aspect_come_from_the_truncated_resolution) {
    const float inf = std::numeric_limits<float>::infinity();
    struct case_t {
        float w, h;
        int tw, th;
        float aspect;  // NaN for 0 / 0
    } cases[] = {
        {64.9f, 32.5f, 64, 32, 2.0f},
        {-0.9f, 10.0f, 0, 10, 0.0f},
        {-30.5f, 10.0f, -30, 10, -3.0f},
        {5.0f, 0.5f, 5, 0, inf},
        {-5.0f, 0.9f, -5, 0, -inf},
        {0.0f, 0.5f, 0, 0, std::numeric_limits<float>::quiet_NaN()},
    };
    start();
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Drops the previous case's calls, which the counts of two targets and one upload below
        // rely on.
        rec::clear_calls();
        rec::set_param("effureso", c.w, c.h);
        frame();
        const auto targets = calls_named("op_target2");
        ASSERT_EQ(targets.size(), 2u);
        // The multisampled target and the one it is resolved into must have the same size.
        for (const rec::call_t& target : targets) {
            EXPECT_EQ(target.ints.at(0), c.tw);
            EXPECT_EQ(target.ints.at(1), c.th);
        }
        rec::run_recorded_callbacks();
        const auto aspect = calls_named("glUniform2f");
        ASSERT_EQ(aspect.size(), 1u);
        // NaN compares unequal even to itself, so the 0 / 0 case needs its own check.
        if (std::isnan(c.aspect))
            EXPECT_TRUE(std::isnan(aspect[0].floats.at(0)));
        else
            EXPECT_EQ(bits(aspect[0].floats.at(0)), bits(c.aspect));
        EXPECT_EQ(aspect[0].floats.at(1), 1.0f);
    }
}

// The first recording fixes the aspect at 300 / 100 = 3, while scale and colour are looked up when
// the callback runs.
TEST_F(Emblem, the_callback_reads_the_parameters_when_it_runs_and_the_aspect_of_the_last_recording) {
    start();
    rec::set_param("effureso", 300, 100);
    rec::set_param("quelde.as", 1.0f);
    rec::set_param("quelde.mycol", 1, 1, 1);
    rec::clear_calls();
    frame();

    // Changed after the recording: the scale and colour show, the resolution
    // does not until the next recording.
    rec::set_param("quelde.as", -0.5f);
    rec::set_param("quelde.mycol", 0.1f, 0.2f, 0.3f);
    rec::set_param("effureso", 100, 100);
    rec::run_recorded_callbacks();
    EXPECT_EQ(calls_named("glUniform1f").at(0).floats, (std::vector<float>{-0.5f}));
    EXPECT_EQ(calls_named("glUniform3f").at(0).floats, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(calls_named("glUniform2f").at(0).floats, (std::vector<float>{3.0f, 1.0f}));

    // Clearing first makes entry 0 below the second run's upload; otherwise it would still be the
    // earlier 3.
    rec::clear_calls();
    frame();
    rec::run_recorded_callbacks();
    // The new recording has picked up 100 x 100, so the aspect is now 1.
    EXPECT_EQ(calls_named("glUniform2f").at(0).floats, (std::vector<float>{1.0f, 1.0f}));
}

}  // namespace
