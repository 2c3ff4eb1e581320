// One whole frame of zorvane.so in the recording host: parameters, the step,
// the upload (copied by the recorder) and the recorded render order.
#include "tests/recording_host/recording_host.h"

#include <benchmark/benchmark.h>
#include <omp.h>

namespace {

void BM_frame(benchmark::State& state) {
    omp_set_num_threads(static_cast<int>(state.range(0)));
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    if (plugin.handle == nullptr) {
        state.SkipWithError("cannot load zorvane.so");
        return;
    }
    rec::script_rand({}, 128);
    plugin.first(nullptr);
    rec::set_param("effureso", 1920, 1080);
    rec::set_param("zorv.reset", static_cast<float>(state.range(1) == 0));
    rec::set_param("zorv.center", state.range(1) == 2 ? 0.01f : 0.0f);
    for (auto _ : state) {
        plugin.run();
        rec::call_products();
        state.PauseTiming();
        rec::clear_calls();
        rec::buffer_uploads().clear();
        gr2.requested_inputs.clear();
        state.ResumeTiming();
    }
    plugin.last();
    rec::reset();
    rec::unload_plugin(plugin);
    state.counters["threads"] = static_cast<double>(state.range(0));
}

// Second argument: 0 reset, 1 simulate, 2 simulate with pull.
void frames(benchmark::internal::Benchmark* b) {
    for (int mode = 0; mode < 3; ++mode) {
        b->Args({1, mode});
        if (omp_get_num_procs() > 1)
            b->Args({omp_get_num_procs(), mode});
    }
    b->UseRealTime();
}

BENCHMARK(BM_frame)->Apply(frames);

}  // namespace

BENCHMARK_MAIN();
