// NaN and infinities in every float parameter that the plug-ins read: each
// is read as 0, so a frame with such a value hands GL exactly what the frame
// with 0 in its place does, and nothing that is not a finite number.
#include "tests/hostile/frames.h"
#include "tests/hostile/gl_values.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct parameter_t {
    const char* key;
    float x, y, z;  // a usable value; y and z only for the parameters of more components
};

// Usable values for every float parameter a plug-in reads, so that each
// frame uses all of them (a pull strength above the threshold included).
const parameter_t USABLE[] = {
    {"effutime", 1.5f, 0.0f, 0.0f},
    {"zorv.colorfade", 0.25f, 0.0f, 0.0f},
    {"zorv.center", 0.5f, 0.0f, 0.0f},
    {"quelde.as", 1.25f, 0.0f, 0.0f},
    {"quelde.mycol", 0.5f, 0.25f, 1.0f},
    {"brantic.rotta", 0.25f, 0.0f, 0.0f},
    {"brantic.rotta2", 0.5f, 0.0f, 0.0f},
    {"brantic.contract", 0.9f, 0.8f, 0.0f},
};

void set_usable_parameters() {
    rec::set_param("effureso", 64.0f, 32.0f);
    for (const parameter_t& p : USABLE)
        rec::set_param(p.key, p.x, p.y, p.z);
}

struct component_case_t {
    const char* file;
    const char* key;
    int component;  // 0 = x, 1 = y, 2 = z
};

const component_case_t COMPONENTS[] = {
    {"zorvane.so", "effutime", 0},
    {"zorvane.so", "zorv.colorfade", 0},
    {"zorvane.so", "zorv.center", 0},
    {"quelde.so", "effutime", 0},
    {"quelde.so", "quelde.as", 0},
    {"quelde.so", "quelde.mycol", 0},
    {"quelde.so", "quelde.mycol", 1},
    {"quelde.so", "quelde.mycol", 2},
    {"brantic.so", "effutime", 0},
    {"brantic.so", "brantic.rotta", 0},
    {"brantic.so", "brantic.rotta2", 0},
    {"brantic.so", "brantic.contract", 0},
    {"brantic.so", "brantic.contract", 1},
};

void set_component(const char* key, int component, float value) {
    for (const parameter_t& p : USABLE)
        if (std::string(p.key) == key)
            rec::set_param(key, component == 0 ? value : p.x, component == 1 ? value : p.y,
                           component == 2 ? value : p.z);
}

// Three frames with the component set to `value`: the spark burst's pull acts
// on the positions of every frame, so a fault would stay in the sparks.
std::vector<hostile::frame_record_t> frames_with(const component_case_t& c, float value, std::string& non_finite,
                                                 bool& uploads_finite) {
    rec::plugin_t plugin = hostile::started_plugin(c.file);
    set_usable_parameters();
    set_component(c.key, c.component, value);
    std::vector<hostile::frame_record_t> frames;
    non_finite.clear();
    uploads_finite = true;
    for (int k = 0; k < 3; ++k) {
        frames.push_back(hostile::host_frame(plugin));
        if (non_finite.empty())
            non_finite = hostile::first_non_finite_gl_call();
        uploads_finite = uploads_finite && hostile::uploads_are_finite();
    }
    hostile::stopped_plugin(plugin);
    return frames;
}

TEST(HostileFloatParameter, nan_and_infinity_are_read_as_zero) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const component_case_t& c : COMPONENTS) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key + "." + "xyz"[c.component]);
        std::string non_finite;
        bool uploads_finite = true;
        const std::vector<hostile::frame_record_t> with_zero = frames_with(c, 0.0f, non_finite, uploads_finite);
        ASSERT_EQ(non_finite, "");

        for (float value : values) {
            SCOPED_TRACE(value);
            const std::vector<hostile::frame_record_t> frames = frames_with(c, value, non_finite, uploads_finite);
            EXPECT_EQ(non_finite, "") << "a non-finite float handed to GL";
            EXPECT_TRUE(uploads_finite) << "a non-finite float in a buffer upload";
            ASSERT_EQ(frames.size(), with_zero.size());
            for (size_t k = 0; k < frames.size(); ++k) {
                SCOPED_TRACE("frame " + std::to_string(k));
                EXPECT_EQ(frames[k].texts, with_zero[k].texts);
                EXPECT_EQ(frames[k].floats, with_zero[k].floats);
                EXPECT_EQ(frames[k].upload, with_zero[k].upload);
            }
        }
    }
}

}  // namespace
