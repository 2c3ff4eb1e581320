// The host in one object: a GL context, the plug-ins loaded into it, the
// parameters and the frame loop. The `ombrix` command is a thin layer over
// it, and the rendering tests drive it in-process.
//
// The host's names (gr, globals, gr2, config::debug) are process globals, so
// only one session may live at a time; a new session starts from a fresh
// product list, parameter store and target set.
#pragma once

#include "ombrix/loader.h"
#include "ombrix/orders.h"
#include "ombrix/parameters.h"

#include <string>
#include <vector>

namespace ombrix {

// A target read back: RGBA floats, bottom row first (GL's order).
struct pixels_t {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
    // Channel c (0 red .. 3 alpha) of the texel at column x, row y from the bottom.
    float at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + c]; }
};

class host_session {
public:
    host_session();
    ~host_session();  // finish()
    host_session(const host_session&) = delete;
    host_session& operator=(const host_session&) = delete;

    // Makes the GL context current and GLEW's entry points loaded.
    bool open_context(std::string& error);
    // Loads a plug-in file (dlopen, RTLD_NOW). Its `first` runs at start().
    // False for a file that is loaded already, under any path.
    bool load_plugin(const std::string& path, std::string& error);

    void set_size(int width, int height);  // "effureso", 1280x720 unless set
    void set_fps(double fps);              // "effutime" = frame / fps, 60 unless set
    void set_debug(bool debug);            // config::debug
    parameter_store& parameters();

    // Calls `first` of every plug-in in load order (once; run_frame does it too).
    void start();
    // One frame: host values, `run` of every plug-in, the product functions,
    // then the recorded orders. False when the frame cannot be drawn (see
    // frame_failure); the frame's remaining blocks do not run.
    bool run_frame();
    // The same frame with its blocks run in the order `rule` picks.
    bool run_frame(order_rule_t rule);
    // Frames until one cannot be drawn; false then.
    bool run_frames(int count);
    // Why the frame could not be drawn, once run_frame has answered false.
    const report_t& frame_failure() const;

    // A target as the last frame left it; false if the host holds none by that name.
    bool read_target(const std::string& name, pixels_t& pixels);
    // Sample count the host gave the target, -1 if it holds none.
    int target_samples(const std::string& name) const;
    // Targets of the blocks the last frame ran, in the order they ran.
    const std::vector<std::string>& last_block_order() const;

    // Calls `last` of every plug-in, unloads them and releases the targets.
    void finish();

private:
    std::vector<plugin_t> plugins_;
    int width_ = 1280, height_ = 720;
    double fps_ = 60.0;
    int frame_ = 0;
    bool started_ = false;
    bool context_ = false;
};

}  // namespace ombrix
