// The host in-process on llvmpipe, driving the probe plug-in.
#include "ombrix/gl_context.h"
#include "ombrix/host_session.h"
#include "ombrix/png_io.h"
#include "ombrix/report.h"

#include "host/ombrix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

// Counters the probe plug-in increments; it imports them from this executable.
int probe_builds = 0;
// These counters stand outside the anonymous namespace because they need external linkage: the
// plug-in looks them up by name when it is loaded.
int probe_firsts = 0;
int probe_lasts = 0;

namespace {

using ombrix::pixels_t;
using ombrix::report_id;
using ombrix::reports_of;

// Every texel of the target holds exactly `rgba`.
void expect_uniform(const pixels_t& pixels, float r, float g, float b, float a) {
    // A target without texels fails here; otherwise the loops would not run at all and the check
    // would pass on nothing.
    ASSERT_GT(pixels.width, 0);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // Exact comparison works because the tests use colours such as 0.25 or 0.75, which
            // binary floating point holds without rounding, and so are the sums formed from them.
            EXPECT_EQ(pixels.at(x, y, 0), r) << x << "," << y;
            EXPECT_EQ(pixels.at(x, y, 1), g) << x << "," << y;
            EXPECT_EQ(pixels.at(x, y, 2), b) << x << "," << y;
            EXPECT_EQ(pixels.at(x, y, 3), a) << x << "," << y;
        }
}

// Starts each test with zeroed counters, a new session, an open GL context and the probe loaded,
// in that order. The test body is skipped if one of the steps fails, but googletest still calls
// TearDown, which frees the session.
class HostGl : public ::testing::Test {
protected:
    void SetUp() override {
        probe_builds = probe_firsts = probe_lasts = 0;
        session = new ombrix::host_session;
        std::string error;
        ASSERT_TRUE(session->open_context(error)) << error;
        ASSERT_TRUE(session->load_plugin(PROBE_DIR "/ombrix_probe.so", error)) << error;
    }
    void TearDown() override { delete session; }

    // A failed ASSERT in a helper leaves just the helper, not the test that called it; the test is
    // still marked as failed.
    void set(const std::string& assignment) {
        std::string error;
        ASSERT_TRUE(session->parameters().set_assignment(assignment, error)) << error;
    }
    pixels_t read(const std::string& target) {
        pixels_t pixels;
        EXPECT_TRUE(session->read_target(target, pixels)) << target;
        return pixels;
    }

    ombrix::host_session* session = nullptr;
};

TEST_F(HostGl, draw_reads_back_its_colour_and_each_frame_starts_cleared) {
    // The probe blends additively: without the clear, three frames would add up.
    set("probe.mode=1");
    set("probe.colour=0.25,0.5,0.75");
    session->run_frames(3);
    const pixels_t pixels = read("probe");
    EXPECT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.height, 4);
    expect_uniform(pixels, 0.25f, 0.5f, 0.75f, 1.0f);
    // 0 stands for a target without multisampling, as opposed to the clamped count in the next
    // test.
    EXPECT_EQ(session->target_samples("probe"), 0);
}

TEST_F(HostGl, sample_count_above_the_limit_is_clamped_and_reported_once) {
    set("probe.mode=1");
    set("probe.samples=8");
    set("probe.colour=0.5,0.25,1");
    session->run_frames(3);
    ASSERT_GT(ombrix::gl_max_samples(), 0);
    // The request for 8 samples must exceed the limit, or there would be nothing to clamp and the
    // checks below would say nothing.
    ASSERT_LT(ombrix::gl_max_samples(), 8) << "the clamp needs a GL that allows fewer than 8 samples";
    EXPECT_EQ(session->target_samples("probe"), ombrix::gl_max_samples());
    EXPECT_EQ(reports_of(report_id::samples_clamped), 1);
    // The resolve of the multisample target gives the colour back.
    expect_uniform(read("probe_resolved"), 0.5f, 0.25f, 1.0f, 1.0f);
}

TEST_F(HostGl, block_that_samples_a_target_runs_after_the_block_writing_it) {
    // "second" is recorded first but reads "first".
    set("probe.mode=2");
    set("probe.colour=0.125,0.25,0.5");
    session->run_frame();
    EXPECT_EQ(session->last_block_order(), (std::vector<std::string>{"first", "second"}));
    expect_uniform(read("first"), 0.125f, 0.25f, 0.5f, 1.0f);
    // "second" holds twice the colour of "first": 0.125 + 0.125 = 0.25 in red and 1 + 1 = 2 in
    // alpha. Had it run before "first", it could not have read this frame's values.
    expect_uniform(read("second"), 0.25f, 0.5f, 1.0f, 2.0f);
}

TEST_F(HostGl, blocks_in_a_cycle_run_earliest_recorded_first) {
    // "ring" copies "ring2", "ring2" adds the colour to "ring": with the copy
    // first, "ring2" gains one step per frame and "ring" stays one behind.
    set("probe.mode=3");
    set("probe.colour=0.25,0,0");
    session->run_frames(4);
    EXPECT_EQ(session->last_block_order(), (std::vector<std::string>{"ring", "ring2"}));
    // In frame 4, "ring" first copies what "ring2" held after three frames, 0.75 with alpha 3.
    // Then "ring2" becomes that plus one step: 0.75 + 0.25 = 1, alpha 4. The other order would
    // leave both targets equal.
    expect_uniform(read("ring2"), 1.0f, 0.0f, 0.0f, 4.0f);
    expect_uniform(read("ring"), 0.75f, 0.0f, 0.0f, 3.0f);
}

TEST_F(HostGl, copy_from_a_target_nobody_writes_clears_and_is_reported_once) {
    set("probe.mode=1@0");
    set("probe.mode=4@1-");
    set("probe.colour=1,1,1");
    // Frame 0 fills the target with ones, so the zeros after frames 1 to 3 show that the copy
    // really cleared it and that it was not merely empty from the start.
    session->run_frame();
    expect_uniform(read("probe"), 1.0f, 1.0f, 1.0f, 1.0f);
    session->run_frames(3);
    expect_uniform(read("probe"), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(reports_of(report_id::copy_source_missing, "backdrop"), 1);
}

TEST_F(HostGl, sampling_a_target_nobody_writes_reads_opaque_black_and_is_reported_once) {
    // The wave ripple alone samples "polys" this way: its alpha reads 1.
    set("probe.mode=7");
    set("probe.colour=0.25,0.5,0.75");
    session->run_frames(2);
    // The missing target contributes black, so the colour is unchanged, while its alpha of 1 adds
    // to the 1 of the draw and gives 2.
    expect_uniform(read("probe"), 0.25f, 0.5f, 0.75f, 2.0f);
    EXPECT_EQ(reports_of(report_id::sampled_target_missing, "nowhere"), 1);
}

TEST_F(HostGl, u_time_holds_effutime_of_the_frame) {
    set("probe.mode=5");
    session->set_fps(4.0);
    session->run_frames(3);  // frames 0, 1, 2: the last at 2 / 4 seconds
    expect_uniform(read("probe"), 0.5f, 0.0f, 0.0f, 1.0f);
}

TEST_F(HostGl, shader_that_does_not_build_is_reported_with_its_log_and_draws_nothing) {
    // Both shaders are built at `first`; each is reported once, whichever draws.
    set("probe.mode=6@0");
    set("probe.mode=8@1-");
    set("probe.colour=1,1,1");
    session->run_frame();
    expect_uniform(read("probe"), 0.0f, 0.0f, 0.0f, 0.0f);
    session->run_frames(2);
    expect_uniform(read("probe"), 0.0f, 0.0f, 0.0f, 0.0f);
    // Shader reports are filed under the path of the plug-in, which therefore has to be spelled
    // here exactly as SetUp passed it.
    const std::string probe = PROBE_DIR "/ombrix_probe.so";
    ASSERT_EQ(reports_of(report_id::shader_not_compiled, probe), 1);
    ASSERT_EQ(reports_of(report_id::shader_not_linked, probe), 1);
    // The GL log is part of the report.
    for (const ombrix::report_t& r : ombrix::reports()) {
        if (r.id == report_id::shader_not_compiled) {
            EXPECT_NE(r.message.find("nonsense"), std::string::npos) << r.message;
        }
        if (r.id == report_id::shader_not_linked) {
            EXPECT_NE(r.message.find("unwritten"), std::string::npos) << r.message;
        }
    }
}

TEST_F(HostGl, frame_that_cannot_be_drawn_answers_false_and_names_the_target) {
    // The two sizes for mode 9 fail differently: 12000 a side is within GL's 16384 but too much to
    // allocate in all, while 20000 by 4 is small in total but too wide. Mode 10 fails while its
    // block runs, after the target exists.
    struct case_t {
        const char* mode;
        const char* size;
        report_id id;
    } cases[] = {
        {"probe.mode=9", "probe.size=12000,12000", report_id::target_storage_failed},
        {"probe.mode=9", "probe.size=20000,4", report_id::target_storage_failed},
        {"probe.mode=10", "probe.size=4,4", report_id::block_gl_error},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.size);
        set(c.mode);
        set(c.size);
        EXPECT_FALSE(session->run_frame());
        EXPECT_EQ(session->frame_failure().id, c.id);
        EXPECT_EQ(session->frame_failure().subject, "probe");
    }
    // The next frame that can be drawn is drawn.
    set("probe.mode=9");
    set("probe.size=4,4");
    set("probe.colour=0.5,0.5,0.5");
    // A failed frame must not spoil the session: the same mode that failed above succeeds once the
    // size is small enough.
    EXPECT_TRUE(session->run_frame());
    expect_uniform(read("probe"), 0.5f, 0.5f, 0.5f, 1.0f);
}

TEST_F(HostGl, product_function_runs_once_per_frame_and_requests_do_not_pile_up) {
    set("probe.mode=0");
    // The builds must equal the frame number after each step, so a product run twice or left out
    // shows at the frame where it happens. The request list has to be empty again before the next
    // frame adds to it.
    for (int frame = 1; frame <= 5; ++frame) {
        session->run_frame();
        EXPECT_EQ(probe_builds, frame);
        EXPECT_TRUE(gr2.requested_inputs.empty());
    }
    EXPECT_EQ(probe_firsts, 1);
    EXPECT_EQ(probe_lasts, 0);
    // finish() is what runs the plug-in's last function; the five frames before it left that
    // counter at 0. It must not build the product once more either, so the count stays at 5.
    session->finish();
    EXPECT_EQ(probe_lasts, 1);
    EXPECT_EQ(probe_builds, 5);
}

TEST_F(HostGl, plugin_file_loaded_already_is_refused_under_any_path_and_runs_once) {
    // The second path reaches the same file through "/./", so comparing the texts of the paths
    // would not notice the repetition. The error quotes the path just tried as well as the one
    // used for the first load.
    for (const std::string path : {PROBE_DIR "/ombrix_probe.so", PROBE_DIR "/./ombrix_probe.so"}) {
        std::string error;
        EXPECT_FALSE(session->load_plugin(path, error)) << path;
        EXPECT_NE(error.find("\"" + path + "\": the same file is already loaded as \"" PROBE_DIR
                             "/ombrix_probe.so\""),
                  std::string::npos)
            << error;
    }
    set("probe.mode=0");
    session->run_frames(2);
    // Had a refused load left a second copy registered, there would be two firsts, and four builds
    // from the two frames.
    EXPECT_EQ(probe_firsts, 1);
    EXPECT_EQ(probe_builds, 2);
    session->finish();
    EXPECT_EQ(probe_lasts, 1);
}

TEST_F(HostGl, parameter_file_values_follow_their_frame_ranges) {
    const std::string path = testing::TempDir() + "/ranges_" + std::to_string(getpid()) + ".params";
    std::ofstream(path) << "# probe fill, red on frame 0, green from frame 1\n"
                           "probe.mode = 1\n"
                           "probe.colour = 1, 0, 0 @ 0\n"
                           "probe.colour = 0, 1, 0 @ 1-   # later lines win\n";
    std::string error;
    ASSERT_TRUE(session->parameters().load_file(path, error)) << error;
    // The file is gone before the first frame, so the values have to be in memory by the time
    // load_file returns.
    std::remove(path.c_str());
    session->run_frame();
    expect_uniform(read("probe"), 1.0f, 0.0f, 0.0f, 1.0f);
    session->run_frames(2);
    expect_uniform(read("probe"), 0.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(HostGl, unset_parameter_reads_zero_and_is_reported_once) {
    session->run_frames(3);
    EXPECT_EQ(reports_of(report_id::parameter_unset, "probe.mode"), 1);
    // The unset parameter stops nothing: the product is built in all three frames, although the
    // report comes just once.
    EXPECT_EQ(probe_builds, 3);
}

TEST(HostLoader, plugin_with_a_missing_import_fails_naming_file_and_symbol) {
    // Uses a session of its own instead of the fixture, as the probe is not needed here. The
    // context is opened first, so the failure that follows comes from loading the plug-in.
    ombrix::host_session session;
    std::string error;
    ASSERT_TRUE(session.open_context(error)) << error;
    EXPECT_FALSE(session.load_plugin(PROBE_DIR "/ombrix_missing_import.so", error));
    EXPECT_NE(error.find("ombrix_missing_import.so"), std::string::npos) << error;
    EXPECT_NE(error.find("undefined symbol: name_that_no_host_defines"), std::string::npos) << error;
}

TEST(HostTextures, texture_methods_work_on_a_bitwise_copy) {
    ombrix::host_session session;
    std::string error;
    ASSERT_TRUE(session.open_context(error)) << error;
    const std::string path = testing::TempDir() + "/tex_" + std::to_string(getpid()) + ".png";
    // Three bytes a pixel, top row first: red and green, then blue and white.
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(ombrix::write_png_rgb(path, 2, 2, rgb, error)) << error;

    // Plain bytes with the alignment of texture_t: no constructor runs for the copy and no
    // destructor will, so the test has to release its resources itself.
    alignas(texture_t) unsigned char copy_bytes[sizeof(texture_t)];
    {
        texture_t local;
        local.gen_fromfile(path.c_str(), false);
        std::memcpy(copy_bytes, static_cast<const void*>(&local), sizeof(texture_t));
    }  // the source's destructor runs while the copy lives on
    std::remove(path.c_str());
    // std::launder makes the compiler treat the bytes as holding a texture_t, instead of assuming
    // from their declared type that there is just an array of characters.
    texture_t& copy = *std::launder(reinterpret_cast<texture_t*>(copy_bytes));
    EXPECT_EQ(copy.size, glm::ivec2(2, 2));
    ASSERT_NE(copy.pixels, nullptr);
    // Held bottom row first, as GL takes them: the file's top row (red, green) comes second.
    EXPECT_EQ(copy.pixels[4 * 2 + 0], 255);
    // There are four bytes a pixel in memory. Pixel 2 is red and pixel 3 green, the file's top
    // row; pixel 0, checked next in its third byte, is blue from the bottom row.
    EXPECT_EQ(copy.pixels[4 * 3 + 1], 255);
    EXPECT_EQ(copy.pixels[4 * 0 + 2], 255);
    copy.update();
    EXPECT_NE(copy.texture, 0u);
    EXPECT_FALSE(copy.dirty);
    // The pixels and the GL texture belong to the copy by now, and cleanup() is what gives them
    // up. It also resets both members, so the copy no longer refers to them.
    copy.cleanup();
    EXPECT_EQ(copy.texture, 0u);
    EXPECT_EQ(copy.pixels, nullptr);

    texture_t noise;
    noise.gen_noise(glm::ivec2(8, 4));
    EXPECT_EQ(noise.size, glm::ivec2(8, 4));
    noise.update();
    EXPECT_NE(noise.texture, 0u);
    noise.cleanup();
}

}  // namespace
