// Costs of the line field: building its 2000 chords once at start-up, and
// one frame's registration and recording through brantic.so.
#include "effects/line_field/chords.h"
#include "host/ombrix.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

void chord_generation(benchmark::State& state) {
    std::vector<glm::vec2> points;
    points.reserve(CHORD_POINTS);
    for (auto _ : state) {
        points.clear();
        append_chords(points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NUM_CHORDS);
}
BENCHMARK(chord_generation)->Unit(benchmark::kMicrosecond);

// One frame as the host records it: run (registration) and the stored function
// object (the builder). The draw callbacks are left out: the host calls them
// later, while it executes the recorded blocks.
void frame_recording(benchmark::State& state) {
    const std::string path = std::string(OMBRIX_PLUGIN_DIR) + "/brantic.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        state.SkipWithError(dlerror());
        return;
    }
    auto first = reinterpret_cast<void (*)(void*)>(dlsym(handle, "first"));
    auto run = reinterpret_cast<void (*)()>(dlsym(handle, "run"));
    auto last = reinterpret_cast<void (*)()>(dlsym(handle, "last"));
    first(nullptr);
    const int slot = static_cast<int>(0xb16b2f7c35d138fbull % PRODUCTLIST_SIZE);
    for (auto _ : state) {
        run();
        gr2.products[slot].fn();
        // The host owns the request list; keep it from growing over millions of frames.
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
