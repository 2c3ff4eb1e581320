// NaN and infinities in every float parameter that the plug-ins read. Where
// such a value would stay in the picture it is read as 0, so the frame hands
// GL exactly what the frame with 0 in its place does, and nothing that is not
// a finite number. The time, the emblem's scale and its colour go to their
// uniforms as the host gives them, and change nothing else.
#include "tests/hostile/frames.h"
#include "tests/common/float_bits.h"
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
    int component;       // 0 = x, 1 = y, 2 = z
    const char* upload;  // the uniform upload that carries the value unchanged; null: read as 0
};

const component_case_t COMPONENTS[] = {
    {"zorvane.so", "effutime", 0, "glUniform1f"},
    {"zorvane.so", "zorv.colorfade", 0, nullptr},
    {"zorvane.so", "zorv.center", 0, nullptr},
    {"quelde.so", "effutime", 0, nullptr},  // read, not used
    {"quelde.so", "quelde.as", 0, "glUniform1f"},
    {"quelde.so", "quelde.mycol", 0, "glUniform3f"},
    {"quelde.so", "quelde.mycol", 1, "glUniform3f"},
    {"quelde.so", "quelde.mycol", 2, "glUniform3f"},
    {"brantic.so", "effutime", 0, "glUniform1f"},
    {"brantic.so", "brantic.rotta", 0, nullptr},
    {"brantic.so", "brantic.rotta2", 0, nullptr},
    {"brantic.so", "brantic.contract", 0, nullptr},
    {"brantic.so", "brantic.contract", 1, nullptr},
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

// The calls of two frames that differ, by index; both frames must have the
// same calls otherwise.
std::vector<size_t> differing_calls(const hostile::frame_record_t& a, const hostile::frame_record_t& b) {
    std::vector<size_t> differ;
    EXPECT_EQ(a.texts.size(), b.texts.size());
    for (size_t i = 0; i < a.texts.size() && i < b.texts.size(); ++i)
        if (a.texts[i] != b.texts[i] || a.floats[i] != b.floats[i])
            differ.push_back(i);
    return differ;
}

TEST(HostileFloatParameter, nan_and_infinity_are_read_as_zero_or_handed_on_unchanged) {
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
            EXPECT_TRUE(uploads_finite) << "a non-finite float in a buffer upload";
            ASSERT_EQ(frames.size(), with_zero.size());
            if (c.upload == nullptr) {
                EXPECT_EQ(non_finite, "") << "a non-finite float handed to GL";
            }
            for (size_t k = 0; k < frames.size(); ++k) {
                SCOPED_TRACE("frame " + std::to_string(k));
                EXPECT_EQ(frames[k].upload, with_zero[k].upload);
                const std::vector<size_t> differ = differing_calls(frames[k], with_zero[k]);
                if (c.upload == nullptr) {
                    EXPECT_TRUE(differ.empty()) << "first difference: " << frames[k].texts.at(differ.at(0));
                    continue;
                }
                // One call differs: the uniform upload, with the value's bits.
                ASSERT_EQ(differ.size(), 1u);
                const size_t i = differ[0];
                EXPECT_EQ(frames[k].texts[i].rfind(c.upload, 0), 0u) << frames[k].texts[i];
                ASSERT_GT(frames[k].floats[i].size(), static_cast<size_t>(c.component));
                EXPECT_EQ(bits(frames[k].floats[i][c.component]), bits(value));
            }
        }
    }
}

}  // namespace
