// The parameter store: value syntax, frame ranges, files, unset keys.
#include "ombrix/parameters.h"
#include "ombrix/report.h"

#include "host/ombrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

using ombrix::frame_range;
using ombrix::parameter_value;

// Checks the parameter store from its text forms to its readers: first the parsers parse_value and
// parse_assignment alone, then the store that set_assignment, set_host_value and load_file fill
// and that the readers of globals answer from. The store and the reports outlive a single test, so
// the fixture empties both before each of its tests. What a reader returns for a key with a range
// depends on the current frame, which set_frame moves.
TEST(ParameterValues, accepted_forms) {
    struct case_t {
        const char* text;
        // Components that the text leaves out are expected as zero: " -2.5 , 3e2 " gives (-2.5,
        // 300, 0) with a count of 2.
        glm::vec3 numbers;
        int count;
        // Both ends belong to the range: "1@0" gives 0 to 0, frame 0 alone. An open end, as in
        // "7@3-", gives INT_MAX, and so does a value without '@'.
        int first, last;
    } cases[] = {
        {"1", {1, 0, 0}, 1, 0, INT_MAX},
        {"1,0.5,0.25", {1, 0.5f, 0.25f}, 3, 0, INT_MAX},
        {" -2.5 , 3e2 ", {-2.5f, 300, 0}, 2, 0, INT_MAX},
        {"1@0", {1, 0, 0}, 1, 0, 0},
        {"0.5 @ 10-20", {0.5f, 0, 0}, 1, 10, 20},
        {"7@3-", {7, 0, 0}, 1, 3, INT_MAX},
    };
    for (const case_t& c : cases) {
        parameter_value value;
        frame_range range;
        std::string error;
        ASSERT_TRUE(ombrix::parse_value(c.text, value, range, error)) << c.text << ": " << error;
        EXPECT_EQ(value.numbers, c.numbers) << c.text;
        EXPECT_EQ(value.count, c.count) << c.text;
        EXPECT_EQ(range.first, c.first) << c.text;
        EXPECT_EQ(range.last, c.last) << c.text;
    }
}

TEST(ParameterValues, malformed_forms_are_refused_with_a_message) {
    for (const char* text : {"", "x", "1,", ",1", "1,,2", "1,2,3,4", "1e99", "1@", "1@-3", "1@5-2",
                             "1@a", "0x", "1 2"}) {
        parameter_value value;
        frame_range range;
        // Made anew for each text, so a message found below must come from this very call.
        std::string error;
        EXPECT_FALSE(ombrix::parse_value(text, value, range, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string key, error;
    parameter_value value;
    frame_range range;
    // Here the key side is at fault: no '=', an empty key, a space inside the key, and a range
    // written after the key instead of after the value.
    for (const char* text : {"novalue", "=1", "a b=1", "k@1=2"})
        EXPECT_FALSE(ombrix::parse_assignment(text, key, value, range, error)) << text;
}

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        ombrix::parameters().clear();
        ombrix::clear_reports();
    }
    void set(const char* text) {
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(ombrix::parameters().set_assignment(text, error)) << error;
    }
    std::string write_file(const std::string& text) {
        // The process id keeps test processes that run side by side off each other's file. Within
        // one process the path stays the same, so a second call overwrites the first file.
        const std::string path = testing::TempDir() + "/store_" + std::to_string(getpid()) + ".params";
        // Binary mode writes "\r\n" and NUL bytes as given. The temporary stream closes at the end
        // of this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(Store, later_setting_wins_inside_its_range_only) {
    set("zorv.reset=0");
    set("zorv.reset=1@0");
    set("zorv.center=0.5@2-3");
    // Frame 0 matches both settings of zorv.reset and the later one gives 1; from frame 1 on only
    // the setting without a range applies, which gives 0.
    const int resets[] = {1, 0, 0, 0, 0};
    const float centres[] = {0, 0, 0.5f, 0.5f, 0};
    for (int frame = 0; frame < 5; ++frame) {
        ombrix::parameters().set_frame(frame);
        EXPECT_EQ(globals.get("zorv.reset"), resets[frame]) << frame;
        EXPECT_EQ(globals.getf("zorv.center"), centres[frame]) << frame;
    }
    // zorv.center is held, only not for frames 0, 1 and 4: reported once.
    EXPECT_EQ(ombrix::reports_of(ombrix::report_id::parameter_unset, "zorv.center"), 1);
}

TEST_F(Store, readers_answer_components_and_unset_keys_read_zero_once) {
    set("quelde.mycol=1,0.5,0.25");
    EXPECT_EQ(globals.getvec3("quelde.mycol"), glm::vec3(1, 0.5f, 0.25f));
    EXPECT_EQ(globals.getvec2("quelde.mycol"), glm::vec2(1, 0.5f));
    EXPECT_EQ(globals.getf("quelde.mycol"), 1.0f);
    set("one=2.75");
    EXPECT_EQ(globals.getvec3("one"), glm::vec3(2.75f, 0, 0));
    EXPECT_EQ(globals.get("one"), 2);
    set("negative=-2.75");
    // Truncation goes toward zero: -2.75 reads as -2, where rounding down would give -3.
    EXPECT_EQ(globals.get("negative"), -2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(globals.getvec3("nobody.set"), glm::vec3(0));
    // One report in total also shows that the reads of set keys above reported nothing.
    ASSERT_EQ(ombrix::reports().size(), 1u);
    EXPECT_EQ(ombrix::reports_of(ombrix::report_id::parameter_unset, "nobody.set"), 1);
}

TEST_F(Store, host_values_win_over_settings) {
    set("effureso=10,10");
    ombrix::parameters().set_host_value("effureso", glm::vec3(640, 360, 0));
    EXPECT_EQ(globals.getvec2("effureso"), glm::vec2(640, 360));
}

TEST(ParameterInts, float_to_int_truncates_and_saturates) {
    EXPECT_EQ(ombrix::float_to_int(1.9f), 1);
    EXPECT_EQ(ombrix::float_to_int(-1.9f), -1);
    // A plain cast of NaN or of a value outside int's range is undefined in C++, so these results
    // have to come from explicit checks.
    EXPECT_EQ(ombrix::float_to_int(std::nanf("")), 0);
    EXPECT_EQ(ombrix::float_to_int(1e20f), INT_MAX);
    EXPECT_EQ(ombrix::float_to_int(-std::numeric_limits<float>::infinity()), INT_MIN);
}

TEST_F(Store, file_with_comments_and_ranges_loads) {
    const std::string path = write_file("# spark burst\n\nzorv.reset = 1 @ 0   # first frame\r\n"
                                        "zorv.reset = 0 @ 1-\nzorv.colorfade=0.5\n");
    std::string error;
    ASSERT_TRUE(ombrix::parameters().load_file(path, error)) << error;
    std::remove(path.c_str());
    // No set_frame has run in this test: the read counts on frame 0 being current after clear(),
    // or the "1 @ 0" line would not apply.
    EXPECT_EQ(globals.get("zorv.reset"), 1);
    ombrix::parameters().set_frame(7);
    EXPECT_EQ(globals.get("zorv.reset"), 0);
    EXPECT_EQ(globals.getf("zorv.colorfade"), 0.5f);
}

TEST_F(Store, bad_files_are_refused_whole_with_file_and_line) {
    struct case_t {
        // A std::string with an explicit length, because one text holds NUL bytes, where a C
        // string would end.
        std::string text;
        const char* message;
    } cases[] = {
        {"a = 1\nb 2\n", ":2: expected key=value"},
        {"a = 1\nb = 1,2,3,4\n", ":2: malformed value"},
        {"a = 1\nb = \n", ":2: malformed value"},
        {std::string("a = 1\n\x7f\x45LF\x02\x01\0\0 = 1\n", 18), ":2:"},
    };
    for (const case_t& c : cases) {
        // SetUp runs once per test, not once per case, so the loop empties the store itself.
        ombrix::parameters().clear();
        const std::string path = write_file(c.text);
        std::string error;
        EXPECT_FALSE(ombrix::parameters().load_file(path, error)) << c.message;
        std::remove(path.c_str());
        // Lines count from 1 and the number follows the path directly: the fault in the second
        // line gives path + ":2:".
        EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
        // Nothing of a refused file is kept.
        EXPECT_EQ(globals.get("a"), 0);
    }
    std::string error;
    EXPECT_FALSE(ombrix::parameters().load_file("/nonexistent/file.params", error));
    EXPECT_NE(error.find("cannot read parameter file \"/nonexistent/file.params\""), std::string::npos);
    EXPECT_FALSE(ombrix::parameters().load_file(testing::TempDir(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
