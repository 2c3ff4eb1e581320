// The host's side of shader building: the texts it puts around the plug-ins'
// shader texts, and who is building shaders right now (for the logs).
#pragma once

#include <string>

namespace ombrix {

// The first lines of every stage: version and the host's `u_time`.
extern const char* const SHADER_PREAMBLE;
// The full-target vertex stage used for a null vertex text: one triangle that
// covers the target, writing the target coordinate 0..1 to v_uv and v_uv2.
extern const char* const FULL_TARGET_VERTEX;

// Names the plug-in whose `first` is running, so that build logs say whose
// shader failed; empty outside `first`.
void set_shader_owner(const std::string& owner);

}  // namespace ombrix
