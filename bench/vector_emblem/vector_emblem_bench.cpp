// Costs of the vector emblem: loading data/kestrum.svg into triangles once at
// start-up (parse, flatten, holes, triangulation), and one frame's
// registration and recording through quelde.so.
#include "compat/nanosvg/nanosvg.h"
#include "effects/vector_emblem/emblem_image.h"
#include "effects/vector_emblem/tessellator.h"
#include "host/ombrix.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string emblem_path = std::string(EMBLEM_SOURCE_DIR) + "/data/kestrum.svg";

// The load as init_effect does it, without the GL calls around it.
void emblem_load(benchmark::State& state) {
    size_t vertices_made = 0;
    for (auto _ : state) {
        std::vector<emblem_vertex_t> vertices;
        auto tess = std::make_unique<tessellator_t>();
        tess->out = &vertices;
        NSVGimage* image = nsvgParseFromFile(emblem_path.c_str(), "px", 96.0f);
        if (image == nullptr) {
            state.SkipWithError("data/kestrum.svg does not parse");
            return;
        }
        tessellate_image(*image, *tess);
        nsvgDelete(image);
        vertices_made = vertices.size();
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices_made);
}
BENCHMARK(emblem_load)->Unit(benchmark::kMicrosecond);

// The geometry alone, on a drawing parsed once.
void emblem_tessellation(benchmark::State& state) {
    NSVGimage* image = nsvgParseFromFile(emblem_path.c_str(), "px", 96.0f);
    if (image == nullptr) {
        state.SkipWithError("data/kestrum.svg does not parse");
        return;
    }
    for (auto _ : state) {
        std::vector<emblem_vertex_t> vertices;
        auto tess = std::make_unique<tessellator_t>();
        tess->out = &vertices;
        tessellate_image(*image, *tess);
        benchmark::DoNotOptimize(vertices.data());
    }
    nsvgDelete(image);
}
BENCHMARK(emblem_tessellation)->Unit(benchmark::kMicrosecond);

// One frame as the host records it: run (registration) and the stored function
// object (the builder). The draw callback is left out: the host calls it
// later, while it executes the recorded blocks.
void frame_recording(benchmark::State& state) {
    const std::string path = std::string(OMBRIX_PLUGIN_DIR) + "/quelde.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        state.SkipWithError(dlerror());
        return;
    }
    auto first = reinterpret_cast<void (*)(void*)>(dlsym(handle, "first"));
    auto run = reinterpret_cast<void (*)()>(dlsym(handle, "run"));
    auto last = reinterpret_cast<void (*)()>(dlsym(handle, "last"));
    // The plug-in reads its drawing from the working directory.
    char cwd[4096];
    const bool moved = getcwd(cwd, sizeof cwd) != nullptr && chdir(EMBLEM_SOURCE_DIR) == 0;
    first(nullptr);
    if (moved && chdir(cwd) != 0)
        state.SkipWithError("cannot return to the working directory");
    const int slot = static_cast<int>(0x383a1d805a0f3a8dull % PRODUCTLIST_SIZE);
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
