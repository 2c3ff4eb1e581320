// "effureso" values that give no usable target size: zero, negative, not a
// number, past the 32-bit range. The spark burst and the line field record
// nothing on such a frame and make no GL call; the next usable frame is the
// frame it would have been without the hostile one in between (the sparks
// stood still).
#include "tests/hostile/frames.h"
#include "tests/hostile/gl_values.h"

#include <gtest/gtest.h>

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

}  // namespace
