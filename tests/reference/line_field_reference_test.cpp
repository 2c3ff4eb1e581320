// brantic.so in the recording host with glibc's rand: the 40000 chord points
// it uploads, and its camera matrix and line width at several resolutions and
// turns, to the bit, against the values make_reference.py computes without
// the plug-in's code.
#include "tests/common/float_bits.h"
#include "tests/line_field/line_field_test.h"
#include "tests/reference/glibc_rand.h"
#include "tests/reference/reference_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The line field's own fixture, started with glibc's rand.
class LineFieldReference : public line_field_test::LineField {
protected:
    void SetUp() override {
        LineField::SetUp();
        rec::script_rand(glibc_rand(reference::RAND_SEED));
        start();
    }

    // One frame at the given parameters, and the callbacks of its draw block.
    void frame(uint32_t effureso_x, uint32_t effureso_y, uint32_t rotta, uint32_t rotta2) {
        rec::clear_calls();
        frame_at({from_bits(effureso_x), from_bits(effureso_y)}, from_bits(rotta), from_bits(rotta2));
        rec::run_recorded_callbacks();
    }
};

TEST_F(LineFieldReference, chord_points_of_the_start_up_upload) {
    EXPECT_EQ(rec::rand_calls(), 16000);
    ASSERT_EQ(rec::buffer_uploads().size(), 1u);
    const std::vector<unsigned char>& bytes = rec::buffer_uploads()[0].bytes;
    ASSERT_EQ(bytes.size(), 320000u);
    EXPECT_EQ(reference::reference_checksum(bytes.data(), bytes.size()), reference::CHORD_CHECKSUM)
        << "the chord points differ from the reference";
    for (const reference::sampled_point_t& p : reference::SAMPLED_CHORD_POINTS) {
        uint32_t xy[2];
        std::memcpy(xy, bytes.data() + 8 * static_cast<size_t>(p.index), sizeof xy);
        EXPECT_EQ(xy[0], p.xy[0]) << "x of point " << p.index;
        EXPECT_EQ(xy[1], p.xy[1]) << "y of point " << p.index;
    }
}

TEST_F(LineFieldReference, camera_matrix_at_each_resolution_and_turn) {
    for (const reference::camera_case_t& c : reference::LINE_FIELD_CAMERAS) {
        SCOPED_TRACE(std::to_string(from_bits(c.effureso_x)) + " x " + std::to_string(from_bits(c.effureso_y)) +
                     ", rotta " + std::to_string(from_bits(c.rotta)) + ", rotta2 " +
                     std::to_string(from_bits(c.rotta2)));
        frame(c.effureso_x, c.effureso_y, c.rotta, c.rotta2);
        const std::vector<rec::call_t> uploads = rec::calls_named("glUniformMatrix4fv");
        ASSERT_EQ(uploads.size(), 1u);
        ASSERT_EQ(uploads[0].floats.size(), 16u);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(bits(uploads[0].floats[k]), c.matrix[k]) << "column " << k / 4 << ", row " << k % 4;
    }
}

TEST_F(LineFieldReference, line_width_at_each_resolution) {
    for (const reference::line_width_t& c : reference::LINE_WIDTHS) {
        SCOPED_TRACE(std::to_string(from_bits(c.effureso_x)) + " x " + std::to_string(from_bits(c.effureso_y)));
        frame(c.effureso_x, c.effureso_y, 0, 0);
        const std::vector<rec::call_t> widths = rec::calls_named("glLineWidth");
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_EQ(bits(widths[0].floats.at(0)), c.width);
        // The same value goes to u_linewidth, the third uniform upload.
        const std::vector<rec::call_t> uniforms = rec::calls_named("glUniform1f");
        ASSERT_EQ(uniforms.size(), 3u);
        EXPECT_EQ(bits(uniforms[1].floats.at(0)), c.width);
    }
}

}  // namespace
