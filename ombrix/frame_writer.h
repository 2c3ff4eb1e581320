// Writing a target of every frame as a PNG into the output folder.
#pragma once

#include "ombrix/host_session.h"

#include <string>

namespace ombrix {

// Creates the folder (and its parents) and checks that files can be made in it.
bool prepare_output_folder(const std::string& folder, std::string& error);

// "<folder>/<frame, six digits>.png".
std::string frame_file_name(const std::string& folder, int frame);

// Linear colour clamped to 0..1, top row first. A target that the frame did
// not draw is written black at `fallback` size and reported once.
bool write_frame(host_session& session, const std::string& target, const std::string& folder,
                 int frame, int fallback_width, int fallback_height, std::string& error);

}  // namespace ombrix
