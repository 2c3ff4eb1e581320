// The spark step over 90000 sparks next to a plain pass that reads and writes
// the same 2.16 MB once, each at one thread and at all threads; and the
// start-up sampling of the 90000 directions.
#include "effects/spark_burst/spark.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <vector>

namespace {

struct spark_arrays_t {
    std::vector<spark_t> sparks;
    std::vector<glm::vec3> directions;
};

// rand is the runtime's, never seeded: the same sparks on every run.
spark_arrays_t make_sparks() {
    spark_arrays_t arrays;
    for (int32_t i = 0; i < NUM_SPARKS; ++i) {
        const glm::vec3 d = sample_direction();
        arrays.sparks.push_back(spark_t{glm::vec3(0.0f), d});
        arrays.directions.push_back(d);
    }
    reset_sparks(arrays.sparks.data(), arrays.directions.data(), NUM_SPARKS);
    return arrays;
}

void set_threads(benchmark::State& state) {
    omp_set_num_threads(static_cast<int>(state.range(0)));
    state.counters["threads"] = static_cast<double>(state.range(0));
}

void report_bytes(benchmark::State& state) {
    // Every record read once and written once.
    state.SetBytesProcessed(state.iterations() * 2 * NUM_SPARKS * static_cast<int64_t>(sizeof(spark_t)));
}

void BM_baseline_copy(benchmark::State& state) {
    set_threads(state);
    spark_arrays_t arrays = make_sparks();
    std::vector<spark_t> target(arrays.sparks.size());
    spark_t* from = arrays.sparks.data();
    spark_t* to = target.data();
    for (auto _ : state) {
#pragma omp parallel for schedule(static)
        for (int32_t i = 0; i < NUM_SPARKS; ++i)
            to[i] = from[i];
        benchmark::ClobberMemory();
    }
    report_bytes(state);
}

void BM_simulate(benchmark::State& state) {
    set_threads(state);
    spark_arrays_t arrays = make_sparks();
    for (auto _ : state) {
        integrate_sparks(arrays.sparks.data(), NUM_SPARKS);
        benchmark::ClobberMemory();
    }
    report_bytes(state);
}

void BM_simulate_with_pull(benchmark::State& state) {
    set_threads(state);
    spark_arrays_t arrays = make_sparks();
    for (auto _ : state) {
        pull_to_axis(arrays.sparks.data(), NUM_SPARKS, 0.01f);
        integrate_sparks(arrays.sparks.data(), NUM_SPARKS);
        benchmark::ClobberMemory();
    }
    report_bytes(state);
}

// Host thread only: four rand calls per spark.
void BM_reset(benchmark::State& state) {
    spark_arrays_t arrays = make_sparks();
    for (auto _ : state) {
        reset_sparks(arrays.sparks.data(), arrays.directions.data(), NUM_SPARKS);
        benchmark::ClobberMemory();
    }
    report_bytes(state);
}

void BM_sampling(benchmark::State& state) {
    for (auto _ : state) {
        for (int32_t i = 0; i < NUM_SPARKS; ++i)
            benchmark::DoNotOptimize(sample_direction());
    }
    state.SetItemsProcessed(state.iterations() * NUM_SPARKS);
}

void thread_counts(benchmark::internal::Benchmark* b) {
    b->Arg(1);
    if (omp_get_num_procs() > 1)
        b->Arg(omp_get_num_procs());
    b->UseRealTime();
}

BENCHMARK(BM_baseline_copy)->Apply(thread_counts);
BENCHMARK(BM_simulate)->Apply(thread_counts);
BENCHMARK(BM_simulate_with_pull)->Apply(thread_counts);
BENCHMARK(BM_reset);
BENCHMARK(BM_sampling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
