// zorvane.so in the recording host with glibc's rand: every upload of a run of
// frames and the camera matrix at several resolutions, to the bit, against
// the values make_reference.py computes without the plug-in's code.
#include "tests/common/float_bits.h"
#include "tests/recording_host/recording_host.h"
#include "tests/reference/glibc_rand.h"
#include "tests/reference/reference_values.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Six 4-byte floats, so a full upload is 90000 * 24 = 2160000 bytes.
constexpr size_t SPARK_BYTES = 24;
constexpr size_t NUM_SPARKS = 90000;

// The floats of one uploaded record (pos, then vel) as bit patterns.
std::vector<uint32_t> record_bits(const std::vector<unsigned char>& bytes, size_t index) {
    std::vector<uint32_t> words(6);
    // Does not check index: the caller must have confirmed the upload's size first. Copying avoids
    // reading a byte buffer through a uint32_t pointer.
    std::memcpy(words.data(), bytes.data() + index * SPARK_BYTES, SPARK_BYTES);
    return words;
}

std::string step_name(size_t step, const reference::spark_frame_t& f) {
    return "step " + std::to_string(step) + ": reset " + std::to_string(f.reset) + ", center " +
           std::to_string(from_bits(f.center)) + ", " + std::to_string(f.frames) + " frame(s)";
}

TEST(GlibcRand, is_the_c_library_rand_after_srand) {
    using rand_fn = int (*)();
    using srand_fn = void (*)(unsigned);
    // RTLD_NEXT skips the executable's own rand, which the recording host defines, and finds the C
    // library's. A plain call would get scripted results instead.
    const auto c_rand = reinterpret_cast<rand_fn>(dlsym(RTLD_NEXT, "rand"));
    const auto c_srand = reinterpret_cast<srand_fn>(dlsym(RTLD_NEXT, "srand"));
    ASSERT_NE(c_rand, nullptr);
    ASSERT_NE(c_srand, nullptr);
    for (unsigned seed : {reference::RAND_SEED, 12345u}) {
        SCOPED_TRACE(seed);
        c_srand(seed);
        const std::function<int()> stand_in = glibc_rand(seed);
        for (int k = 0; k < 2000; ++k)
            ASSERT_EQ(stand_in(), c_rand()) << "result " << k;
    }
}

// Steps build on each other: the plug-in and the generator are set up once, so each step continues
// from the sparks and the rand position the previous one left. Reordering SPARK_FRAMES would
// change the uploads.
TEST(SparkReference, every_upload_of_reset_flight_and_pull_frames) {
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    ASSERT_NE(plugin.handle, nullptr);
    // Has to precede first(), which already draws from rand; the reference sequence starts at that
    // first draw.
    rec::script_rand(glibc_rand(reference::RAND_SEED));
    plugin.first(nullptr);
    EXPECT_EQ(rec::rand_calls(), reference::SPARK_STARTUP_RAND_CALLS);
    rec::set_param("effureso", 640.0f, 480.0f);

    size_t step = 0;
    for (const reference::spark_frame_t& f : reference::SPARK_FRAMES) {
        SCOPED_TRACE(step_name(step++, f));
        rec::set_param("zorv.reset", static_cast<float>(f.reset));
        rec::set_param("zorv.center", from_bits(f.center));
        for (int k = 0; k < f.frames; ++k) {
            // Emptied before each frame, so after the loop only the last frame's upload remains,
            // the one the checksum describes. It also avoids piling up 2 MB copies.
            rec::buffer_uploads().clear();
            rec::clear_calls();
            plugin.run();
            rec::call_products();
        }
        ASSERT_EQ(rec::buffer_uploads().size(), 1u);
        const std::vector<unsigned char>& bytes = rec::buffer_uploads()[0].bytes;
        ASSERT_EQ(bytes.size(), NUM_SPARKS * SPARK_BYTES);
        EXPECT_EQ(reference::reference_checksum(bytes.data(), bytes.size()), f.checksum)
            << "the upload differs from the reference";
        // The checksum only tells that something differs; these samples show which spark and which
        // coordinate.
        for (int s = 0; s < reference::SPARK_SAMPLE_COUNT; ++s) {
            const std::vector<uint32_t> expected(f.samples[s], f.samples[s] + 6);
            EXPECT_EQ(record_bits(bytes, static_cast<size_t>(reference::SAMPLED_SPARKS[s])), expected)
                << "spark " << reference::SAMPLED_SPARKS[s] << " (pos x, y, z, vel x, y, z)";
        }
    }
    rec::buffer_uploads().clear();
    plugin.last();
    // Drops the function objects that point into the plug-in while its code is still mapped.
    rec::reset();
    rec::unload_plugin(plugin);
}

TEST(SparkReference, camera_matrix_at_each_resolution) {
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    ASSERT_NE(plugin.handle, nullptr);
    for (const reference::camera_case_t& c : reference::SPARK_CAMERAS) {
        const float w = from_bits(c.effureso_x), h = from_bits(c.effureso_y);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // Without this, run_recorded_callbacks would also run the draw callbacks of earlier
        // resolutions, and the count of one matrix upload below would fail.
        rec::clear_calls();
        rec::set_param("effureso", w, h);
        plugin.run();
        rec::call_products();
        // The matrix is uploaded inside a callback that the product only hands to op_func, so
        // nothing reaches glUniformMatrix4fv until this call.
        rec::run_recorded_callbacks();
        const std::vector<rec::call_t> uploads = rec::calls_named("glUniformMatrix4fv");
        ASSERT_EQ(uploads.size(), 1u);
        ASSERT_EQ(uploads[0].floats.size(), 16u);
        // Column by column: k = 13 is column 3, row 1. Comparing bits also tells 0.0 from -0.0.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(bits(uploads[0].floats[k]), c.matrix[k]) << "column " << k / 4 << ", row " << k % 4;
    }
    rec::reset();
    rec::unload_plugin(plugin);
}

}  // namespace
