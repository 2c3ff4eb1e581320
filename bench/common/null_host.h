// A host that answers every import of a plug-in and does nothing, so that a
// benchmark measures the plug-in's own work. Linking bench_null_host defines
// every host name the plug-ins import (gr, globals, gr2, config::debug, the
// shader_t / texture_t / ordersolver_t / storage_t methods, the GLEW entry
// points they call, glEnable, glDisable, glBlendFunc and glLineWidth); the
// executable exports its symbols so a plug-in loaded with dlopen binds to them.
//
// Unlike the recording test host it keeps nothing of what it is handed: a
// benchmark that recorded every call would mostly measure the recorder.
#pragma once

namespace null_host {

// From now on storage_t answers (x, y, z) for `key`: get() int(x), getf() x,
// getvec2() (x, y), getvec3() (x, y, z). A key never set answers 0. Up to 8
// keys; `key` must stay valid while the host may read it.
void set_param(const char* key, float x, float y = 0.0f, float z = 0.0f);

}  // namespace null_host
