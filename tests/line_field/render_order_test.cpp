// The per-frame half: camera matrix and line width from the parameters, the
// two recorded blocks, and the GL state the callbacks set around the draw.
#include "tests/line_field/line_field_test.h"

#include <cmath>
#include <limits>

namespace {

using rec::call_names;
using rec::calls_named;
using line_field_test::LineField;
using line_field_test::uploaded_matrix;

// The line width grows with the target's width alone: the 800-wide frame further down would get
// 800 / 7502 = 0.1066.
constexpr float LINE_WIDTH_1920 = 0.25593176f;  // 1920 / 7502
// The same as Y_SCALE divided by the aspect: 2.1105297 * 1080 / 1920 = 1.18717. The truncated
// sizes go in, not 1920.9 and 1080.4.
constexpr float A_1920_1080 = 1.1871729f;       // 1 / (1920 / 1080 * 0.47381473)
// 1 / 0.47381473, the vertical scale, which does not depend on the target's size.
constexpr float Y_SCALE = 2.1105297f;           // bits 0x400712eb
constexpr float DEPTH_SCALE = 1.0000067f;       // bits 0x3f800038
// The clip z of the figure's centre, whose clip w is 1. Turning the figure leaves its centre in
// place, so this stands in the last column for all angles.
constexpr float DEPTH_OFFSET = 0.99800664f;     // 1.0000067 - 0.0020000068

// rotta = rotta2 = 0 at 1920 x 1080, column by column, to the bit.
const glm::mat4 FACING_MATRIX(A_1920_1080, 0.0f, 0.0f, 0.0f,
                              0.0f, -Y_SCALE, -2.5351985e-6f, -2.5351817e-6f,
                              0.0f, -5.350576e-6f, DEPTH_SCALE, 1.0f,
                              0.0f, 0.0f, DEPTH_OFFSET, 1.0f);

// Returns the op_func pointers in recorded order: for one usable frame, first the callback that
// sets the draw state, then the one that undoes it. The vector is a copy, so it outlives
// clear_calls, but the functions live in the plug-in and can be called only while that is loaded.
std::vector<void (*)()> recorded_callbacks() {
    std::vector<void (*)()> callbacks;
    for (const rec::call_t& call : calls_named("op_func"))
        callbacks.push_back(reinterpret_cast<void (*)()>(const_cast<void*>(call.pointer)));
    return callbacks;
}

void expect_matrix_bits(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(actual[c][r], expected[c][r]) << "column " << c << ", row " << r;
}

// The fractions in 1920.9 x 1080.4 show that the target sizes are truncated, not rounded: 1921
// would fail.
TEST_F(LineField, frame_records_the_resolve_block_then_the_draw_block_over_backdrop) {
    start();
    rec::clear_calls();
    frame_at({1920.9f, 1080.4f}, 0.0f, 0.0f);

    // "brantic.contract" is absent because the draw callback reads it later, whereas both angles
    // are read while recording. 36064 is GL_COLOR_ATTACHMENT0, 3553 GL_TEXTURE_2D and 35898
    // GL_R11F_G11F_B10F. The draw is GL_LINES (1) over 40000 vertices from vertex array 1.
    EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{
                                     "getvec2(effureso)",
                                     "getf(effutime)",
                                     "getf(brantic.rotta)",
                                     "getf(brantic.rotta2)",
                                     "op_attachment(36064, 3553, 35898)",
                                     "op_target2(polys, 1920, 1080, 0)",
                                     "op_blitfb(polysAA)",
                                     "op_return()",
                                     "op_attachment(36064, 3553, 35898)",
                                     "op_target2(polysAA, 1920, 1080, 8)",
                                     "op_blitfb(backdrop)",
                                     "op_shader(ptr)",
                                     "op_func(ptr)",
                                     "op_render(1, 40000, 1)",
                                     "op_func(ptr)",
                                     "op_return()",
                                 }));
    const auto shaders = calls_named("op_shader");
    ASSERT_EQ(shaders.size(), 1u);
    ASSERT_EQ(rec::shader_builds().size(), 1u);
    EXPECT_EQ(shaders[0].pointer, rec::shader_builds()[0].shader);
    const auto callbacks = recorded_callbacks();
    ASSERT_EQ(callbacks.size(), 2u);
    // One callback in both places would either leave blending on after the draw or switch it off
    // before.
    EXPECT_NE(callbacks[0], callbacks[1]);
}

TEST_F(LineField, draw_state_uploads_uniforms_then_leaves_line_width_and_blend_function) {
    start();
    // Decoy values: had the builder captured 7 or 9, the uploads checked below would show them
    // instead of 2.5 and (0.25, 0.75).
    rec::set_param("effutime", 7.0f);
    rec::set_param("brantic.contract", 9.0f, 9.0f);
    frame_at({1920.9f, 1080.4f}, 0.0f, 0.0f);
    const auto callbacks = recorded_callbacks();
    ASSERT_EQ(callbacks.size(), 2u);

    // Time and contraction are read when the callback runs, not when recorded.
    rec::set_param("effutime", 2.5f);
    rec::set_param("brantic.contract", 0.25f, 0.75f);
    rec::clear_calls();
    callbacks[0]();
    callbacks[1]();

    EXPECT_EQ(call_names(), (std::vector<std::string>{
                                "uniform", "glUniformMatrix4fv",
                                "uniform", "glUniform1f",
                                "uniform", "glUniform1f",
                                "getf", "uniform", "glUniform1f",
                                "getvec2", "uniform", "glUniform2f",
                                "glLineWidth", "glEnable", "glBlendFunc",
                                "glDisable",
                            }));
    const std::vector<rec::call_t>& c = rec::calls();
    // The checks below index the log by fixed position, so a different count has to stop the test
    // here.
    ASSERT_EQ(c.size(), 16u);
    // Each upload goes to the location asked for right before it.
    const char* uniforms[] = {"u_mvp", "u_bg", "u_linewidth", "u_effutime", "u_contract"};
    // Positions of the five "uniform" lookups in the list above. The steps widen from 2 to 3
    // because the last two lookups come after a getf or getvec2 of their own.
    const size_t uniform_at[] = {0, 2, 4, 7, 10};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(uniforms[k]);
        const rec::call_t& ask = c[uniform_at[k]];
        EXPECT_EQ(ask.pointer, rec::shader_builds()[0].shader);
        // The last recorded integer of a lookup is the location it gave out. Turning it back into
        // a name, then comparing it with the upload's first argument, ties the value to its
        // uniform.
        EXPECT_EQ(rec::uniform_name(static_cast<int>(ask.ints.back())), uniforms[k]);
        EXPECT_EQ(c[uniform_at[k] + 1].ints.front(), ask.ints.back());
    }
    // Location 0, one matrix, no transpose: the 16 floats are passed column by column, as glm
    // stores them.
    EXPECT_EQ(c[1].text, "glUniformMatrix4fv(0, 1, 0, ptr)");
    expect_matrix_bits(uploaded_matrix(), FACING_MATRIX);
    EXPECT_EQ(c[3].floats, (std::vector<float>{1.0f}));              // u_bg
    EXPECT_EQ(c[5].floats, (std::vector<float>{LINE_WIDTH_1920}));   // u_linewidth
    EXPECT_EQ(c[6].text, "getf(effutime)");
    EXPECT_EQ(c[8].floats, (std::vector<float>{2.5f}));              // u_effutime
    EXPECT_EQ(c[9].text, "getvec2(brantic.contract)");
    EXPECT_EQ(c[11].floats, (std::vector<float>{0.25f, 0.75f}));     // u_contract
    EXPECT_EQ(c[12].floats, (std::vector<float>{LINE_WIDTH_1920}));  // glLineWidth
    EXPECT_EQ(c[13].text, "glEnable(3042)");                          // GL_BLEND
    // Source and target are added unscaled, so overlapping lines brighten and the shader's alpha
    // of 0 does not hide them.
    EXPECT_EQ(c[14].text, "glBlendFunc(1, 1)");                       // GL_ONE, GL_ONE
    EXPECT_EQ(c[15].text, "glDisable(3042)");
}

// rotta counts half turns about the vertical axis (0.5 is a quarter turn, 1 a half turn), while
// rotta2 is in radians. The expected matrices are written by columns: in the rotta2 case the first
// column (0, Y, 0, 0) sends model x up and the second (A, 0, 0, 0) sends model y to the right.
TEST_F(LineField, camera_turns_with_rotta_and_rotta2) {
    struct case_t {
        const char* what;
        float rotta, rotta2;
        glm::mat4 expected;
        float tolerance;  // 0: to the bit
    };
    const float A = A_1920_1080, Y = Y_SCALE, D = DEPTH_SCALE, O = DEPTH_OFFSET;
    const case_t cases[] = {
        {"facing the camera, mirrored top to bottom", 0.0f, 0.0f, FACING_MATRIX, 0.0f},
        {"rotta2 = pi/2: model x up, model y to the right", 0.0f, 1.5707964f,
         glm::mat4(0, Y, 0, 0, A, 0, 0, 0, 0, 0, D, 1, 0, 0, O, 1), 1e-5f},
        {"rotta = 0.5: edge-on, model x along the view", 0.5f, 0.0f,
         glm::mat4(0, 0, -D, -1, 0, -Y, 0, 0, A, 0, 0, 0, 0, 0, O, 1), 1e-5f},
        {"rotta = 1: mirrored left to right as well", 1.0f, 0.0f,
         glm::mat4(-A, 0, 0, 0, 0, -Y, 0, 0, 0, 0, -D, -1, 0, 0, O, 1), 1e-5f},
    };
    start();
    for (const case_t& k : cases) {
        SCOPED_TRACE(k.what);
        // Drops the callbacks of the previous case too, so that run_recorded_callbacks runs this
        // frame's alone.
        rec::clear_calls();
        frame_at({1920.9f, 1080.4f}, k.rotta, k.rotta2);
        rec::run_recorded_callbacks();
        const glm::mat4 m = uploaded_matrix();
        if (k.tolerance == 0.0f) {
            expect_matrix_bits(m, k.expected);
            continue;
        }
        // The expected zeros are ideal values. Rounded sines and cosines leave residues of a few
        // millionths, like the -5.350576e-6 in FACING_MATRIX, and 1e-5 lets these through.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(m[c][r], k.expected[c][r], k.tolerance) << "column " << c << ", row " << r;
        // The constant last column holds in every case, to the bit.
        EXPECT_EQ(bits(m[3][2]), bits(O));
        EXPECT_EQ(bits(m[3][3]), bits(1.0f));
    }
}

TEST_F(LineField, edge_on_figure_stays_within_3e_6_of_the_vertical_centre_line) {
    // The script must be in place before start, since first draws its random numbers there.
    rec::script_rand(line_field_test::spread_rand());
    const std::vector<glm::vec2> points = start();
    ASSERT_EQ(points.size(), 40000u);
    frame_at({1920.9f, 1080.4f}, 0.5f, 0.0f);
    rec::run_recorded_callbacks();
    const glm::mat4 m = uploaded_matrix();
    for (const glm::vec2& p : points) {
        // The points have z = 0, so the third column drops out. The sum is in double to keep its
        // own rounding far below the limit. It is not divided by w, which falls to about 0 near
        // model x = 1. At w = 1, 3e-6 is about 0.003 pixels on a 1920-wide target.
        const double clip_x = double(m[0][0]) * p.x + double(m[1][0]) * p.y + double(m[3][0]);
        ASSERT_LT(std::fabs(clip_x), 3e-6) << p.x << ", " << p.y;
    }
}

TEST_F(LineField, second_builder_call_leaves_its_matrix_and_line_width) {
    start();
    rec::clear_calls();
    // Size and angles all differ from the second frame's, so a draw that kept its own camera would
    // upload another matrix and the width 800 / 7502.
    frame_at({800.0f, 600.0f}, 0.3f, 1.1f);
    frame_at({1920.9f, 1080.4f}, 0.0f, 0.0f);

    EXPECT_EQ(rec::call_texts_named("op_target2"),
              (std::vector<std::string>{"op_target2(polys, 800, 600, 0)", "op_target2(polysAA, 800, 600, 8)",
                                        "op_target2(polys, 1920, 1080, 0)",
                                        "op_target2(polysAA, 1920, 1080, 8)"}));
    // Runs the callbacks of both frames after both were recorded. The camera is shared state that
    // the builder overwrites, not something stored with a block.
    rec::run_recorded_callbacks();
    const auto matrices = calls_named("glUniformMatrix4fv");
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(matrices[0].floats, matrices[1].floats);  // the first frame's draw uploads the second's
    expect_matrix_bits(uploaded_matrix(), FACING_MATRIX);
    for (const rec::call_t& width : calls_named("glLineWidth"))
        EXPECT_EQ(width.floats, (std::vector<float>{LINE_WIDTH_1920}));
}

// The smallest usable target. Its aspect is 1, so the x scale equals Y_SCALE, and the width 1 /
// 7502 reaches glLineWidth without being raised to a minimum.
TEST_F(LineField, one_pixel_target_uses_the_projection_y_scale_for_x) {
    start();
    rec::clear_calls();
    frame_at({1.0f, 1.0f}, 0.0f, 0.0f);
    EXPECT_EQ(rec::call_texts_named("op_target2"),
              (std::vector<std::string>{"op_target2(polys, 1, 1, 0)", "op_target2(polysAA, 1, 1, 8)"}));
    rec::run_recorded_callbacks();
    EXPECT_EQ(bits(uploaded_matrix()[0][0]), 0x400712ebu);
    EXPECT_EQ(calls_named("glLineWidth").at(0).floats.at(0), 1.0f / 7502.0f);
}

// There is no start here, so both the vertex count and the vertex array's name are still 0, yet
// the blocks are recorded as usual.
TEST_F(LineField, without_chords_the_draw_is_recorded_with_no_vertices) {
    frame_at({640.0f, 480.0f}, 0.0f, 0.0f);
    EXPECT_EQ(rec::call_texts_named("op_render"), (std::vector<std::string>{"op_render(1, 0, 0)"}));
}

TEST_F(LineField, unusable_resolution_records_nothing_and_keeps_the_last_camera) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Sizes are judged after truncation: 0.99 and 0.5 become 0 and are refused. 2147483648 is one
    // more than the largest 32-bit int.
    const glm::vec2 cases[] = {
        {0.0f, 0.0f}, {0.99f, 1080.0f}, {1920.0f, 0.5f}, {-1920.0f, 1080.0f}, {1920.0f, -1.0f},
        {nan, 1080.0f}, {1920.0f, nan}, {inf, 1080.0f}, {3.0e9f, 1080.0f}, {1920.0f, 2147483648.0f},
    };
    start();
    for (const glm::vec2& effureso : cases) {
        SCOPED_TRACE(testing::Message() << effureso.x << " x " << effureso.y);
        rec::clear_calls();
        frame_at({1920.9f, 1080.4f}, 0.0f, 0.0f);
        // Taken before the log is cleared, to be run after the unusable frame.
        const auto callbacks = recorded_callbacks();
        ASSERT_EQ(callbacks.size(), 2u);

        rec::clear_calls();
        // Angles other than 0 make a camera update visible: FACING_MATRIX would no longer match.
        // The builder stops before it reads them, so the log ends at "effutime".
        frame_at(effureso, 0.7f, 0.3f);
        EXPECT_EQ(rec::call_texts(),
                  (std::vector<std::string>{"getvec2(effureso)", "getf(effutime)"}));

        // A draw block still pending from the good frame uploads its camera.
        rec::clear_calls();
        callbacks[0]();
        expect_matrix_bits(uploaded_matrix(), FACING_MATRIX);
        EXPECT_EQ(calls_named("glLineWidth").at(0).floats, (std::vector<float>{LINE_WIDTH_1920}));
    }
}

}  // namespace
