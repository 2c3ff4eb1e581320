// "effureso" values that give no usable target size: zero, negative, not a
// number, past the 32-bit range. The spark burst and the line field record
// nothing on such a frame and make no GL call; the next usable frame is the
// frame it would have been without the hostile one in between (the sparks
// stood still). The vector emblem records both blocks with the truncated size
// and uploads the ratio of the truncated sizes, whatever they are.
#include "tests/common/float_bits.h"
#include "tests/hostile/frames.h"
#include "tests/hostile/gl_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct resolution_case_t {
    const char* label;
    float x, y;
};

const resolution_case_t HOSTILE_RESOLUTIONS[] = {
    {"zero", 0.0f, 0.0f},
    {"negative_width", -5.0f, 3.0f},
    {"nan_width", std::numeric_limits<float>::quiet_NaN(), 1.0f},
    {"past_32_bits", 1e12f, 1e12f},
};

const char* const CAMERA_PLUGINS[] = {"zorvane.so", "brantic.so"};

void set_usable_resolution() { rec::set_param("effureso", 64.0f, 32.0f); }

TEST(HostileResolution, unusable_effureso_records_nothing_and_the_next_frame_goes_on_as_before) {
    for (const char* file : CAMERA_PLUGINS) {
        SCOPED_TRACE(file);
        // Two usable frames, for comparison.
        rec::plugin_t plugin = hostile::started_plugin(file);
        ASSERT_NE(plugin.handle, nullptr);
        set_usable_resolution();
        hostile::host_frame(plugin);
        const hostile::frame_record_t undisturbed = hostile::host_frame(plugin);
        hostile::stopped_plugin(plugin);
        ASSERT_FALSE(undisturbed.texts.empty());

        for (const resolution_case_t& c : HOSTILE_RESOLUTIONS) {
            SCOPED_TRACE(c.label);
            plugin = hostile::started_plugin(file);
            set_usable_resolution();
            hostile::host_frame(plugin);

            rec::set_param("effureso", c.x, c.y);
            const hostile::frame_record_t hostile_frame = hostile::host_frame(plugin);
            EXPECT_EQ(hostile_frame.texts, (std::vector<std::string>{"getvec2(effureso)", "getf(effutime)"}));

            set_usable_resolution();
            const hostile::frame_record_t after = hostile::host_frame(plugin);
            EXPECT_EQ(after.texts, undisturbed.texts);
            EXPECT_EQ(after.floats, undisturbed.floats);
            EXPECT_EQ(after.upload, undisturbed.upload);
            hostile::stopped_plugin(plugin);
        }
    }
}

TEST(HostileResolution, the_emblem_records_both_blocks_with_the_truncated_size) {
    struct emblem_case_t {
        int w, h;      // both targets
        float aspect;  // the x of u_myaspect
    };
    // In the order of HOSTILE_RESOLUTIONS. A NaN component truncates to 0, one
    // past the 32-bit range to its nearest end.
    const emblem_case_t expected[] = {
        {0, 0, std::numeric_limits<float>::quiet_NaN()},
        {-5, 3, -5.0f / 3.0f},
        {0, 1, 0.0f},
        {INT32_MAX, INT32_MAX, 1.0f},
    };
    rec::plugin_t plugin = hostile::started_plugin("quelde.so");
    ASSERT_NE(plugin.handle, nullptr);
    for (size_t k = 0; k < std::size(HOSTILE_RESOLUTIONS); ++k) {
        const resolution_case_t& c = HOSTILE_RESOLUTIONS[k];
        const emblem_case_t& e = expected[k];
        SCOPED_TRACE(c.label);
        rec::set_param("effureso", c.x, c.y);
        hostile::host_frame(plugin);

        std::vector<std::vector<int64_t>> targets;
        std::vector<float> aspect;
        for (const rec::call_t& call : rec::calls()) {
            if (call.name == "op_target2")
                targets.push_back(call.ints);
            if (call.name == "glUniform2f")
                aspect = call.floats;
        }
        EXPECT_EQ(targets, (std::vector<std::vector<int64_t>>{{e.w, e.h, 8}, {e.w, e.h, 0}}));
        ASSERT_EQ(aspect.size(), 2u);
        if (std::isnan(e.aspect))
            EXPECT_TRUE(std::isnan(aspect[0])) << "0 / 0";
        else
            EXPECT_EQ(bits(aspect[0]), bits(e.aspect));
        EXPECT_EQ(aspect[1], 1.0f);
    }
    hostile::stopped_plugin(plugin);
}

}  // namespace
