// quelde.so loaded fresh into the recording host for every test, run in a
// working directory of its own whose data/kestrum.svg the test writes.
#pragma once

#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace emblem_test {

class Emblem : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes data/kestrum.svg in the test's working directory.
    void write_emblem(const std::string& text);
    // Runs first; returns what it wrote to standard error.
    std::string start(uint8_t debug = 0);
    // One frame as the host drives it: run, then the product's function object.
    void frame();

    rec::plugin_t plugin;
    std::string directory;
    std::string previous_directory;
};

}  // namespace emblem_test
