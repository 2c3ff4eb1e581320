// Cost of one wave ripple frame as the host records it: run (the product's
// registration) and the stored function object (the eleven operations).
#include "host/ombrix.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <string>

namespace {

void frame_recording(benchmark::State& state) {
    const std::string path = std::string(OMBRIX_PLUGIN_DIR) + "/lopmere.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        state.SkipWithError(dlerror());
        return;
    }
    auto first = reinterpret_cast<void (*)(void*)>(dlsym(handle, "first"));
    auto run = reinterpret_cast<void (*)()>(dlsym(handle, "run"));
    auto last = reinterpret_cast<void (*)()>(dlsym(handle, "last"));
    first(nullptr);
    const int slot = static_cast<int>(0xce6e3d22fbe47043ull % PRODUCTLIST_SIZE);
    for (auto _ : state) {
        run();
        gr2.products[slot].fn();
        // The host owns the request list and empties it every frame.
        gr2.requested_inputs.clear();
    }
    last();
    // The record holds the plug-in's function object: drop it before unloading.
    gr2.products[slot].fn = nullptr;
    dlclose(handle);
}
BENCHMARK(frame_recording);

}  // namespace

BENCHMARK_MAIN();
