// Costs of the vector emblem: loading data/kestrum.svg into triangles once at
// start-up (parse, flatten, holes, triangulation), and one frame's
// registration and recording through quelde.so.
#include "bench/common/frame_recording.h"
#include "bench/common/null_host.h"
#include "compat/nanosvg/nanosvg.h"
#include "effects/vector_emblem/emblem_image.h"
#include "effects/vector_emblem/tessellator.h"

#include <benchmark/benchmark.h>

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

// A resolution of 1920 x 1080, scale 1, white. The plug-in reads its drawing
// from the working directory at start-up.
void frame_recording(benchmark::State& state) {
    null_host::set_param("effureso", 1920.0f, 1080.0f);
    null_host::set_param("effutime", 1.5f);
    null_host::set_param("quelde.as", 1.0f);
    null_host::set_param("quelde.mycol", 1.0f, 1.0f, 1.0f);
    record_frames(state, "quelde.so", 0x383a1d805a0f3a8dull, EMBLEM_SOURCE_DIR);
}
BENCHMARK(frame_recording);

}  // namespace

BENCHMARK_MAIN();
