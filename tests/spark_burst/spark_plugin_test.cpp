// zorvane.so loaded into the recording host: start-up, the frame step seen
// through its uploads, the recorded render order and the draw callbacks.
// rand is always scripted; expected numbers are the effect's defining values.
#include "effects/spark_burst/spark.h"
#include "tests/common/shader_text.h"
#include "tests/recording_host/recording_host.h"
#include "tests/spark_burst/spark_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Start-up script: spark 0 after one discarded candidate is (0.5, -0.25, 0)
// normalised; spark 1 after the discarded 1..12 is (-1, 0, 0) of length 1;
// spark 2 is the length-0 candidate; every further result 128 makes the
// candidate (0.003921509, ...) for all the other sparks.
const glm::vec3 DIR0(0.8944272f, -0.4472136f, 0.0f);
const glm::vec3 DIR1(-1.0f, 0.0f, 0.0f);
const glm::vec3 DIR_REST(0.57735026f, 0.57735026f, 0.57735026f);
// One accepted candidate per spark plus the two the script makes fail, one ahead of spark 0 and
// one ahead of spark 1. With 90000 sparks that is 90002 candidates.
constexpr int64_t STARTUP_CANDIDATES = NUM_SPARKS + 2;

// Sixty results in five groups of twelve, one group per candidate. Within a group the calls go z,
// y, x in turn, so its last three results are the top bytes: 128, 96, 192 become z 0.5, y 0.375, x
// 0.75 and, after doubling minus one, 0, -0.25 and 0.5. Adding or dropping a single result shifts
// every later candidate.
std::vector<int> startup_script() {
    return concat({repeat(0, 12), repeat(0, 9), {128, 96, 192},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, repeat(0, 9), {128, 128, 0},
                   repeat(0, 9), {128, 128, 128}});
}

class SparkPlugin : public ::testing::Test {
protected:
    // The fractional resolution is deliberate input: the tests expect targets of 1920 by 1080, so
    // rounding instead of truncating the first component would show up as 1921.
    void SetUp() override {
        rec::reset();
        plugin_ = rec::load_plugin("zorvane.so");
        ASSERT_NE(plugin_.handle, nullptr);
        rec::set_param("effureso", 1920.9f, 1080.2f);
    }
    // The reset comes while the library is still loaded, because function objects the host
    // received from the plug-in have their code there. Unloading first would leave them pointing
    // at unmapped code.
    void TearDown() override {
        rec::reset();
        rec::unload_plugin(plugin_);
    }

    // The script must be in place before first runs, since that is where the directions are
    // sampled. The fallback has to make an accepted candidate: 128 does, while 0 would give (-1,
    // -1, -1) for ever and the sampling would not return.
    void start() {
        rec::script_rand(startup_script(), 128);
        plugin_.first(nullptr);
    }

    // One host frame: run, then the product's function object. Only the
    // calls of the builder stay recorded.
    void frame() {
        // Clearing between the two steps drops what run itself recorded. The rand count is not
        // affected by it, which lets tests compare that count before and after a frame.
        plugin_.run();
        rec::clear_calls();
        rec::call_products();
    }

    // The sparks of the latest upload.
    std::vector<spark_t> last_upload() const {
        // A fatal gtest assertion cannot be used in a function that returns a value, so the
        // failure is noted here and the next check returns an empty vector instead of calling
        // back() on an empty list.
        EXPECT_FALSE(rec::buffer_uploads().empty());
        if (rec::buffer_uploads().empty())
            return {};
        return sparks_of(rec::buffer_uploads().back().bytes);
    }

    // Loaded anew by SetUp, so sparks, directions and GL names do not carry over from one test to
    // the next.
    rec::plugin_t plugin_;
};

// ------------------------------------------------------------- start-up

const std::vector<text_line_t> VERTEX_LINES = {
    {0, ""}, {1, "layout(location = 0) in vec3 a_pos;"}, {0, ""},
    {2, "uniform float u_effutime;"}, {2, "uniform vec2 u_contract;"}, {0, ""},
    {1, "uniform mat4 u_mvp;"}, {0, ""}, {2, "out float v_amo;"}, {0, ""},
    {1, "void main() {"}, {2, "vec3 pos = a_pos;"}, {2, "pos.x += 0.0;"},
    {2, "vec4 outv = u_mvp * vec4(pos, 1.0);"}, {0, ""},
    {2, "v_amo = clamp(0.5, 0.0, 0.5);"}, {2, "v_amo = 1.0;"}, {0, ""},
    {2, "gl_PointSize = 1.0;"}, {0, ""}, {0, ""}, {0, ""},
    {2, "gl_Position = outv;"}, {1, "}"}, {1, ""},
};

// The text is compared whole, so blank entries and the commented-out shader line count as much as
// the rest. A u_colorfade of 0 gives c1 and 1 gives c2; mix does not clamp, so values outside that
// range extrapolate.
const std::vector<text_line_t> FRAGMENT_LINES = {
    {0, ""}, {1, "layout(location = 0) out vec4 FragColor;"}, {0, ""},
    {2, "in float v_amo;"}, {0, ""}, {2, "uniform float u_colorfade;"}, {0, ""},
    {1, "void main() {"}, {2, "//amo *= u_bg;"}, {2, "vec3 c1 = vec3(1.0,0.3,1.0);"},
    {2, "vec3 c2 = vec3(0.2,0.5,1.0);"}, {2, "vec3 c = mix(c1,c2,u_colorfade) * v_amo;"},
    {0, ""}, {0, ""}, {2, "FragColor = vec4(c, 0.0);"}, {1, "}"}, {1, ""},
};

TEST_F(SparkPlugin, first_builds_shader_and_vertex_array_without_upload) {
    start();
    // 34962 is GL_ARRAY_BUFFER and 5126 GL_FLOAT. Attribute 0 reads three floats at offset 0 with
    // a stride of 24 bytes, one spark of six floats, so the velocity is stepped over.
    EXPECT_EQ(rec::call_texts_named("gl"),
              (std::vector<std::string>{"glGenVertexArrays(1, ptr)", "glGenBuffers(1, ptr)",
                                        "glBindVertexArray(1)", "glBindBuffer(34962, 2)",
                                        "glEnableVertexAttribArray(0)",
                                        "glVertexAttribPointer(0, 3, 5126, 0, 24, 0)"}));
    ASSERT_EQ(rec::calls().front().name, "createshaders");
    ASSERT_EQ(rec::shader_builds().size(), 1u);
    const rec::shader_build_t& build = rec::shader_builds()[0];
    EXPECT_FALSE(build.vertex_null);
    EXPECT_TRUE(build.middle_null);
    EXPECT_EQ(build.vertex.size(), 326u);
    EXPECT_EQ(build.fragment.size(), 264u);
    EXPECT_EQ(build.vertex, text_of(VERTEX_LINES));
    EXPECT_EQ(build.fragment, text_of(FRAGMENT_LINES));
    // The store is filled by the frame step, not by first, so there must be no upload yet.
    EXPECT_TRUE(rec::buffer_uploads().empty());
    // Twelve calls per candidate, discarded ones included.
    EXPECT_EQ(rec::rand_calls(), 12 * STARTUP_CANDIDATES);
}

// The pull strength is left unset, so the velocities stay undamped and must equal the sampled
// directions bit for bit. The reset value 0 keeps the sparks at the origin until the integration.
TEST_F(SparkPlugin, sparks_start_at_origin_moving_along_their_directions) {
    start();
    rec::set_param("zorv.reset", 0);
    frame();
    const std::vector<spark_t> sparks = last_upload();
    ASSERT_EQ(sparks.size(), static_cast<size_t>(NUM_SPARKS));
    // One integration step from the origin: pos = 0.01 * direction.
    const glm::vec3 expected[] = {DIR0, DIR1, ZERO_CANDIDATE_DIRECTION, DIR_REST};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 d = expected[i];
        EXPECT_VEC3_EQ(sparks[i].vel, d.x, d.y, d.z);
        EXPECT_VEC3_EQ(sparks[i].pos, 0.01f * d.x, 0.01f * d.y, 0.01f * d.z);
    }
    // Every spark from index 3 on came from the same fallback candidate, so comparing raw bytes
    // with spark 3, checked above, covers the remaining ones.
    for (size_t i = 3; i < sparks.size(); ++i)
        ASSERT_EQ(std::memcmp(&sparks[i], &sparks[3], sizeof(spark_t)), 0) << "spark " << i;
}

// Normalising a zero vector divides 0 by 0. A NaN direction would pass into the velocity and from
// there into the position, where each later addition keeps it.
TEST_F(SparkPlugin, length_zero_candidate_puts_no_nan_into_the_buffer) {
    start();
    rec::set_param("zorv.reset", 0);
    frame();
    for (const spark_t& s : last_upload())
        for (float v : {s.pos.x, s.pos.y, s.pos.z, s.vel.x, s.vel.y, s.vel.z})
            ASSERT_FALSE(std::isnan(v));
}

TEST_F(SparkPlugin, last_deletes_both_names_and_skips_zero_names) {
    start();
    rec::clear_calls();
    plugin_.last();
    EXPECT_EQ(rec::call_texts_named("gl"),
              (std::vector<std::string>{"glDeleteVertexArrays(1, ptr)", "glDeleteBuffers(1, ptr)"}));
    // The total is checked as well as the GL names, so a call of another kind made by last would
    // also fail here.
    ASSERT_EQ(rec::calls().size(), 2u);
    EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, 1}));  // n, then the vertex array's name
    EXPECT_EQ(rec::calls()[1].ints, (std::vector<int64_t>{1, 2}));  // n, then the buffer's name
}

// The two names are still 0 without first. GL ignores a zero name on deletion, but the host would
// record the call, so the plug-in has to skip it itself.
TEST_F(SparkPlugin, last_without_first_makes_no_gl_call) {
    plugin_.last();
    EXPECT_TRUE(rec::call_texts_named("gl").empty());
}

// ------------------------------------------------------------ frame step

TEST_F(SparkPlugin, reset_draws_four_rand_per_spark_spark_zero_first) {
    start();
    // A pulled frame first damps every velocity; the reset restores them.
    rec::set_param("zorv.center", 0.5f);
    frame();
    rec::set_param("zorv.reset", 1);
    // Spark 0: all four bytes 254 (D = 0.19960785); spark 1: bytes 0 (D = 0.1);
    // spark 2: 255 and 510 leave bytes 0 as well.
    rec::script_rand({254, 509, 764, 32639, 0, 0, 0, 0, 255, 510, 255, 510}, 128);
    // Read after the new script is set, so the difference covers the reset frame alone: four
    // results for each of 90000 sparks, 360000 in all.
    const int64_t before = rec::rand_calls();
    frame();
    EXPECT_EQ(rec::rand_calls() - before, 4 * NUM_SPARKS);
    // A reset frame stops reading parameters here. Frameskip and the pull strength are fetched on
    // simulated frames, so the 0.5 still set above has no effect on this one.
    EXPECT_EQ(rec::call_texts_named("get"),
              (std::vector<std::string>{"getvec2(effureso)", "getf(effutime)", "get(zorv.reset)"}));

    const std::vector<spark_t> sparks = last_upload();
    ASSERT_EQ(sparks.size(), static_cast<size_t>(NUM_SPARKS));
    // Four bytes of 254 make f = 0.99607843, and 0.1 + 0.1 * f = 0.19960785. Spark 2 has f = 0 and
    // its fixed direction points up, hence 0.1 on y.
    const float d0 = 0.19960785f;
    EXPECT_VEC3_EQ(sparks[0].pos, d0 * DIR0.x, d0 * DIR0.y, d0 * DIR0.z);
    EXPECT_VEC3_EQ(sparks[1].pos, -0.1f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(sparks[2].pos, 0.0f, 0.1f, 0.0f);
    EXPECT_VEC3_EQ(sparks[0].vel, DIR0.x, DIR0.y, DIR0.z);
    EXPECT_VEC3_EQ(sparks[1].vel, DIR1.x, DIR1.y, DIR1.z);
    EXPECT_VEC3_EQ(sparks[NUM_SPARKS - 1].vel, DIR_REST.x, DIR_REST.y, DIR_REST.z);
    for (const spark_t& s : sparks) {
        // D in [0.1, 0.2) along the direction.
        const float length = std::sqrt(s.pos.x * s.pos.x + s.pos.y * s.pos.y + s.pos.z * s.pos.z);
        // The lower bound sits slightly under 0.1 because direction and product are rounded, so a
        // spark with f = 0 may measure a little short.
        ASSERT_GE(length, 0.0999f);
        ASSERT_LT(length, 0.2f);
    }
}

// The reset is an equality test with 1, not a test for non-zero or positive: 2 and -1 simulate
// just as 0 does, and draw no random numbers.
TEST_F(SparkPlugin, any_reset_value_but_one_simulates) {
    for (float reset : {0.0f, 2.0f, -1.0f}) {
        SCOPED_TRACE(reset);
        // A fresh plug-in per value keeps the sparks one step from the origin; otherwise the
        // second round would see two steps. The last SetUp is paired with the fixture's own
        // TearDown.
        TearDown();
        SetUp();
        start();
        rec::set_param("zorv.reset", reset);
        const int64_t before = rec::rand_calls();
        frame();
        EXPECT_EQ(rec::rand_calls(), before);
        EXPECT_EQ(rec::call_texts_named("get"),
                  (std::vector<std::string>{"getvec2(effureso)", "getf(effutime)", "get(zorv.reset)",
                                            "get(frameskip)", "getf(zorv.center)"}));
        EXPECT_VEC3_EQ(last_upload()[0].pos, 0.01f * DIR0.x, 0.01f * DIR0.y, 0.01f * DIR0.z);
    }
}

TEST_F(SparkPlugin, pull_runs_only_above_threshold) {
    // The nearest float above the threshold, so this case and 0.001f itself pin the comparison as
    // strictly greater. NaN fails such a comparison and must not pull.
    const float above = std::nextafter(0.001f, 1.0f);
    struct case_t {
        float center;
        bool pulls;
    };
    const case_t cases[] = {{0.001f, false}, {above, true}, {0.0f, false}, {-3.0f, false},
                            {NAN, false}, {0.5f, true}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.center);
        TearDown();
        SetUp();
        start();
        rec::set_param("zorv.center", c.center);
        frame();
        // At the origin the pull changes no position, so the 0.99 damping of the velocity is the
        // sign that it ran.
        const float factor = c.pulls ? 0.99f : 1.0f;
        const spark_t s = last_upload()[0];
        const glm::vec3 v(DIR0.x * factor, DIR0.y * factor, DIR0.z * factor);
        EXPECT_VEC3_EQ(s.vel, v.x, v.y, v.z);
        // Every spark is still on the vertical axis' nearest point here (the
        // origin): the pull moves nothing, the integration uses the damped velocity.
        EXPECT_VEC3_EQ(s.pos, 0.01f * v.x, 0.01f * v.y, 0.01f * v.z);
    }
}

// The reset frame first moves the sparks off the origin, so each addition rounds against a
// non-zero position. Expected values come from the previous upload, and comparing bytes also
// catches a difference in the sign of zero.
TEST_F(SparkPlugin, simulated_frames_move_by_a_hundredth_of_velocity) {
    start();
    rec::set_param("zorv.reset", 1);
    frame();
    std::vector<spark_t> previous = last_upload();
    rec::set_param("zorv.reset", 0);
    for (int k = 0; k < 3; ++k) {
        frame();
        const std::vector<spark_t> now = last_upload();
        ASSERT_EQ(now.size(), previous.size());
        for (size_t i = 0; i < now.size(); ++i) {
            const spark_t& p = previous[i];
            const glm::vec3 expected(0.01f * p.vel.x + p.pos.x, 0.01f * p.vel.y + p.pos.y,
                                     0.01f * p.vel.z + p.pos.z);
            ASSERT_EQ(std::memcmp(&now[i].pos, &expected, sizeof expected), 0) << "spark " << i;
            ASSERT_EQ(std::memcmp(&now[i].vel, &p.vel, sizeof p.vel), 0) << "spark " << i;
        }
        previous = now;
    }
}

TEST_F(SparkPlugin, pulled_frame_moves_sparks_toward_the_axis) {
    start();
    rec::set_param("zorv.reset", 1);
    // Set after start on purpose: a fallback of 0 would make direction sampling endless, but the
    // reset merely turns it into f = 0.
    rec::script_rand({}, 0);  // D = 0.1 for every spark
    frame();
    rec::set_param("zorv.reset", 0);
    rec::set_param("zorv.center", 1.0f);
    frame();
    // Spark 1 sat at (-0.1, 0, 0): c = 1 and L = 0.1 < 1 land it on the axis
    // before the damped velocity moves it on by 0.01 * (-0.99).
    const spark_t s = last_upload()[1];
    EXPECT_VEC3_EQ(s.vel, -0.99f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(s.pos, 0.01f * -0.99f, 0.0f, 0.0f);
}

// An empty vector has no storage to point at, so the upload is zero bytes from null. The last
// op_render argument is 0 here and 1 once first has run.
TEST_F(SparkPlugin, without_sparks_uploads_empty_store_from_null) {
    // No first: the arrays are still empty.
    rec::set_param("zorv.reset", 1);
    frame();
    EXPECT_EQ(rec::rand_calls(), 0);
    ASSERT_EQ(rec::buffer_uploads().size(), 1u);
    EXPECT_EQ(rec::buffer_uploads()[0].size, 0);
    EXPECT_TRUE(rec::buffer_uploads()[0].null_data);
    EXPECT_EQ(rec::call_texts_named("op_render"), (std::vector<std::string>{"op_render(0, 0, 0)"}));
}

// ---------------------------------------------------------- render order

TEST_F(SparkPlugin, frame_records_calls_in_order) {
    start();
    rec::set_param("zorv.center", 0.5f);
    // The buffer is bound before the step and filled after it, so the upload goes to the right
    // store and holds this frame's sparks. Its size is 90000 * 24 = 2160000 bytes, and 35040 is
    // GL_STREAM_DRAW.
    frame();
    EXPECT_EQ(rec::call_texts(),
              (std::vector<std::string>{
                  "getvec2(effureso)", "getf(effutime)", "glBindBuffer(34962, 2)", "get(zorv.reset)",
                  "get(frameskip)", "getf(zorv.center)", "glBufferData(34962, 2160000, ptr, 35040)",
                  "op_attachment(36064, 3553, 35898)", "op_target2(polys, 1920, 1080, 0)",
                  "op_blitfb(polysAA)", "op_return()", "op_attachment(36064, 3553, 35898)",
                  "op_target2(polysAA, 1920, 1080, 8)", "op_shader(ptr)", "op_func(ptr)",
                  "op_render(0, 90000, 1)", "op_func(ptr)", "op_return()"}));
    // Indices follow the list above: 13 is op_shader, 14 and 16 are the op_func entries on either
    // side of op_render. Their pointers must differ, as one sets the draw up and the other undoes
    // the blending.
    EXPECT_EQ(rec::calls()[13].pointer, rec::shader_builds().at(0).shader);
    EXPECT_NE(rec::calls()[14].pointer, rec::calls()[16].pointer);
}

TEST_F(SparkPlugin, callbacks_upload_matrix_and_parameters_and_switch_blending) {
    start();
    struct case_t {
        glm::vec2 effureso;
        float s;
    };
    const case_t cases[] = {{{1920.9f, 1080.2f}, 1.1871729f}, {{1.0f, 1.0f}, 2.1105297f}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.s);
        rec::set_param("effureso", c.effureso.x, c.effureso.y);
        rec::set_param("effutime", 1.0f);
        rec::set_param("zorv.colorfade", 0.0f);
        frame();
        // Parameters are read when the host runs the callbacks, not when the
        // block is recorded.
        rec::set_param("effutime", 12.5f);
        rec::set_param("zorv.colorfade", 2.0f);
        // A copy is needed because the callbacks add to the same record that is cleared on the
        // next line.
        const std::vector<rec::call_t> recorded = rec::calls();
        rec::clear_calls();
        for (const rec::call_t& call : recorded)
            if (call.name == "op_func")
                reinterpret_cast<void (*)()>(const_cast<void*>(call.pointer))();

        // No resolution is read here, so the matrix comes from the frame that recorded the block,
        // while time and fade are fetched now: 12.5 and 2, not the 1 and 0 set before it. Blending
        // with factors 1 and 1 adds colours and is switched off again after the draw.
        EXPECT_EQ(rec::call_texts(),
                  (std::vector<std::string>{"uniform(ptr, u_mvp)", "glUniformMatrix4fv(0, 1, 0, ptr)",
                                            "getf(effutime)", "uniform(ptr, u_effutime)",
                                            "glUniform1f(1, 12.5)", "getf(zorv.colorfade)",
                                            "uniform(ptr, u_colorfade)", "glUniform1f(2, 2)",
                                            "glEnable(3042)", "glBlendFunc(1, 1)", "glDisable(3042)"}));
        // Entry 1 is the matrix call. Its sixteen floats are column by column, so entry 0 is the
        // horizontal scale: 2.1105297 / 1.7777778 = 1.1871729 for 1920 by 1080.
        const std::vector<float>& m = rec::calls()[1].floats;
        const float expected[16] = {c.s, 0, 0, 0, 0, 2.1105297f, 0, 0,
                                    0, 0, -1.0000067f, -1, 0, 0, 1.9980134f, 2};
        ASSERT_EQ(m.size(), 16u);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(bits(m[k]), bits(expected[k])) << "entry " << k;
    }
}

TEST_F(SparkPlugin, resolution_change_applies_to_both_targets_on_its_frame) {
    start();
    frame();
    rec::set_param("effureso", 640.5f, 480.99f);
    frame();
    EXPECT_EQ(rec::call_texts_named("op_target2"),
              (std::vector<std::string>{"op_target2(polys, 640, 480, 0)", "op_target2(polysAA, 640, 480, 8)"}));
}

// ------------------------------------------------------------ unloading

TEST(SparkPluginUnload, host_survives_unloading_after_parallel_frames) {
    // The OpenMP runtime arrives with the plug-in (this executable does not
    // link it); its worker threads must still have their code after dlclose.
    for (int round = 0; round < 3; ++round) {
        rec::reset();
        rec::plugin_t plugin = rec::load_plugin("zorvane.so");
        ASSERT_NE(plugin.handle, nullptr);
        // No script is needed since directions do not matter here; the fallback 128 is accepted at
        // the first try for every spark.
        rec::script_rand({}, 128);
        plugin.first(nullptr);
        // Above the threshold, so the pull runs and brings the OpenMP worker threads to life
        // before the library goes away.
        rec::set_param("zorv.center", 0.5f);
        plugin.run();
        rec::call_products();
        plugin.last();
        rec::reset();
        rec::unload_plugin(plugin);
        // Idle workers outlive the parallel loop. The pause gives them time to run after the
        // unload, so missing code would crash the process within the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace
