// Host frames of one plug-in in the recording host, kept for comparison.
#pragma once

#include "tests/recording_host/recording_host.h"

#include <string>
#include <vector>

namespace hostile {

// Everything one frame handed to the host and to GL: every call with its
// exact floats, and the bytes of the frame's last buffer upload.
struct frame_record_t {
    std::vector<std::string> texts;
    std::vector<std::vector<float>> floats;
    std::vector<unsigned char> upload;
};

// One host frame: run (registration), the product's function object
// (recording), then the callbacks of the recorded order, as the host runs
// them while it executes the blocks.
inline frame_record_t host_frame(const rec::plugin_t& plugin) {
    plugin.run();
    rec::clear_calls();
    rec::buffer_uploads().clear();
    rec::call_products();
    rec::run_recorded_callbacks();
    frame_record_t record;
    for (const rec::call_t& call : rec::calls()) {
        record.texts.push_back(call.text);
        record.floats.push_back(call.floats);
    }
    if (!rec::buffer_uploads().empty())
        record.upload = rec::buffer_uploads().back().bytes;
    return record;
}

// Loads the plug-in and runs `first` with rand answering 128: the spark
// burst's sampling accepts that candidate, and the line field's chords need
// rand as well.
inline rec::plugin_t started_plugin(const char* file) {
    rec::reset();
    rec::script_rand({}, 128);
    rec::plugin_t plugin = rec::load_plugin(file);
    if (plugin.handle != nullptr)
        plugin.first(nullptr);
    return plugin;
}

// last, then unload; the recording host forgets the plug-in's function object
// before its code goes.
inline void stopped_plugin(rec::plugin_t& plugin) {
    if (plugin.handle != nullptr)
        plugin.last();
    rec::reset();
    rec::unload_plugin(plugin);
}

}  // namespace hostile
