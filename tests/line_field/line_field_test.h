// Shared fixture of the line field's tests: brantic.so loaded fresh into the
// recording host for every test, and readers for what it recorded.
#pragma once

#include "tests/common/float_bits.h"
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace line_field_test {

// A rand stand-in with a spread of results over the whole int range, so that
// every byte value 0..254 turns up.
inline std::function<int()> spread_rand() {
    return [state = uint32_t{12345}]() mutable {
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state >> 1);
    };
}

class LineField : public ::testing::Test {
protected:
    void SetUp() override {
        rec::reset();
        plugin = rec::load_plugin("brantic.so");
        ASSERT_NE(plugin.handle, nullptr);
    }
    void TearDown() override {
        rec::reset();
        rec::unload_plugin(plugin);
    }

    // Runs first and returns the points of the one upload it made.
    std::vector<glm::vec2> start() {
        plugin.first(nullptr);
        std::vector<glm::vec2> points;
        if (rec::buffer_uploads().size() != 1) {
            ADD_FAILURE() << "expected one upload, saw " << rec::buffer_uploads().size();
            return points;
        }
        const auto& bytes = rec::buffer_uploads()[0].bytes;
        points.resize(bytes.size() / sizeof(glm::vec2));
        std::memcpy(points.data(), bytes.data(), points.size() * sizeof(glm::vec2));
        return points;
    }

    // One frame as the host drives it: run, then the product's function object.
    void frame() {
        plugin.run();
        rec::call_products();
    }

    // Sets the parameters the builder reads and runs one frame.
    void frame_at(glm::vec2 effureso, float rotta, float rotta2) {
        rec::set_param("effureso", effureso.x, effureso.y);
        rec::set_param("brantic.rotta", rotta);
        rec::set_param("brantic.rotta2", rotta2);
        frame();
    }

    rec::plugin_t plugin;
};

// The matrix of the latest u_mvp upload, as glm stores it (m[column][row]).
inline glm::mat4 uploaded_matrix() {
    const auto uploads = rec::calls_named("glUniformMatrix4fv");
    glm::mat4 m(0.0f);
    if (uploads.empty() || uploads.back().floats.size() != 16) {
        ADD_FAILURE() << "no matrix upload";
        return m;
    }
    std::memcpy(&m[0][0], uploads.back().floats.data(), 16 * sizeof(float));
    return m;
}

}  // namespace line_field_test
