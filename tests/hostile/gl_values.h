// What a plug-in handed to GL during a test, read from the recording host.
#pragma once

#include "tests/recording_host/recording_host.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace hostile {

// The first recorded GL call (system GL or through GLEW's pointers) with a
// float argument that is NaN or infinite, as its text; empty when there is
// none. Matrix uploads count all 16 floats.
inline std::string first_non_finite_gl_call() {
    for (const rec::call_t& call : rec::calls()) {
        if (call.name.rfind("gl", 0) != 0)
            continue;
        for (float value : call.floats)
            if (!std::isfinite(value))
                return call.text;
    }
    return {};
}

// Whether every buffer upload holds only finite floats (every upload of these
// plug-ins is made of floats).
inline bool uploads_are_finite() {
    for (const rec::buffer_upload_t& upload : rec::buffer_uploads()) {
        std::vector<float> values(upload.bytes.size() / sizeof(float));
        if (!values.empty())
            std::memcpy(values.data(), upload.bytes.data(), values.size() * sizeof(float));
        for (float value : values)
            if (!std::isfinite(value))
                return false;
    }
    return true;
}

}  // namespace hostile
