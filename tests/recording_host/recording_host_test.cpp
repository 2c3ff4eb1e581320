// The recording host itself: the recorders answer and record as the tests
// of the plug-ins rely on, and a real plug-in binds to them.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The recorder's state is global to the process, so resetting on both sides keeps a test from
// seeing leftovers or passing its own on.
class RecordingHost : public ::testing::Test {
protected:
    void SetUp() override { rec::reset(); }
    void TearDown() override { rec::reset(); }
};

TEST_F(RecordingHost, records_gl_calls_parameters_and_scripted_rand) {
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    const float data[2] = {0.5f, -1.0f};
    glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glUniform2f(3, 0.1f, 2.0f);

    rec::set_param("zorv.center", 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(globals.getvec3("zorv.center"), glm::vec3(1.5f, 2.5f, 3.5f));
    // The 1.5 stored as x is cut to 1.
    EXPECT_EQ(globals.get("zorv.center"), 1);
    EXPECT_EQ(globals.getf("unset"), 0.0f);

    // set_param leaves no entry here, while the read of an unset key does. 0.1f shows as
    // 0.100000001 because nine significant digits are printed.
    EXPECT_EQ(rec::call_texts(),
              (std::vector<std::string>{"glGenBuffers(2, ptr)", "glBufferData(34962, 8, ptr, 35040)",
                                        "glBufferData(34962, 0, null, 35040)", "glEnable(3042)",
                                        "glUniform2f(3, 0.100000001, 2)", "getvec3(zorv.center)",
                                        "get(zorv.center)", "getf(unset)"}));
    ASSERT_EQ(rec::buffer_uploads().size(), 2u);
    EXPECT_EQ(rec::buffer_uploads()[0].bytes.size(), 8u);
    EXPECT_TRUE(rec::buffer_uploads()[1].null_data);
    // Entry 4 is glUniform2f, after glGenBuffers, two glBufferData and glEnable. Its location 3 is
    // an integer, so only the two values are in floats.
    EXPECT_EQ(rec::calls()[4].floats, (std::vector<float>{0.1f, 2.0f}));

    rec::script_rand({7, 300}, 5);
    EXPECT_EQ(std::rand(), 7);
    EXPECT_EQ(std::rand(), 300);
    EXPECT_EQ(std::rand(), 5);
    EXPECT_EQ(rec::rand_calls(), 3);
}

TEST_F(RecordingHost, every_plugin_loads_against_it_and_registers) {
    for (const char* file : {"zorvane.so", "quelde.so", "brantic.so", "lopmere.so"}) {
        SCOPED_TRACE(file);
        rec::reset();
        rec::plugin_t plugin = rec::load_plugin(file);
        ASSERT_NE(plugin.handle, nullptr);
        // Results of 128 give the spark burst's sampling a candidate inside
        // the unit ball; the default 0 would be rejected for ever.
        rec::script_rand({}, 128);
        plugin.first(nullptr);
        plugin.run();
        rec::call_products();
        plugin.last();
        EXPECT_EQ(gr2.requested_inputs.size(), 1u);
        EXPECT_EQ(gr2.current_product, -1);
        // Must come before the unload: the recorded callbacks and product slots hold function
        // objects whose code lives in the plug-in, and destroying them after dlclose would run
        // unmapped code.
        rec::reset();
        rec::unload_plugin(plugin);
    }
}

}  // namespace
