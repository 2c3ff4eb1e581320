// Cost of one wave ripple frame as the host records it: run (the product's
// registration) and the stored function object (the eleven operations).
#include "bench/common/frame_recording.h"

#include <benchmark/benchmark.h>

namespace {

// The wave ripple reads no parameters.
void frame_recording(benchmark::State& state) {
    record_frames(state, "lopmere.so", 0xce6e3d22fbe47043ull);
}
BENCHMARK(frame_recording);

}  // namespace

BENCHMARK_MAIN();
