// Costs of the line field: building its 2000 chords once at start-up, and
// one frame's registration and recording through brantic.so.
#include "bench/common/frame_recording.h"
#include "bench/common/null_host.h"
#include "effects/line_field/chords.h"

#include <benchmark/benchmark.h>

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

// A resolution of 1920 x 1080 and a slowly turning camera.
void frame_recording(benchmark::State& state) {
    null_host::set_param("effureso", 1920.0f, 1080.0f);
    null_host::set_param("effutime", 1.5f);
    null_host::set_param("brantic.rotta", 0.3f);
    null_host::set_param("brantic.rotta2", 0.3f);
    null_host::set_param("brantic.contract", 1.0f, 1.0f);
    record_frames(state, "brantic.so", 0xb16b2f7c35d138fbull);
}
BENCHMARK(frame_recording);

}  // namespace

BENCHMARK_MAIN();
