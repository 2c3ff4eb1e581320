// The `ombrix` command line.
#pragma once

#include <string>
#include <vector>

namespace ombrix {

struct options_t {
    std::vector<std::string> plugins;  // in command-line order
    int frames = 60;
    double fps = 60.0;
    int width = 1280, height = 720;
    std::string out;                   // empty: frames are not written
    std::string target = "polys";
    // Parameter files ("--params") and settings ("--set") in command-line
    // order, so that a later one wins over an earlier one.
    struct parameter_source {
        bool file;
        std::string text;
    };
    std::vector<parameter_source> parameters;
    bool debug = false;
    bool help = false;
};

// False with a message on an unknown option, a missing or malformed value.
bool parse_options(int argc, const char* const* argv, options_t& options, std::string& error);

extern const char* const USAGE;

}  // namespace ombrix
