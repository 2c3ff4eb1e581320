// The spark step over 90000 sparks next to a plain copy of the same 2.16 MB
// (each record read once and written once), at 1, 2, 4 and 8 threads and at
// all threads; and the start-up sampling of the 90000 directions.
//
// Every step benchmark starts again from fresh sparks every RESET_EVERY steps,
// outside the timed region: repeated pulls drive x and z toward the axis, and
// after a few thousand of them their squares go subnormal, which makes every
// step several times slower and would measure subnormal arithmetic instead of
// the step a frame takes.
#include "effects/spark_burst/spark.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <vector>

namespace {

constexpr int RESET_EVERY = 1000;
constexpr float PULL_STRENGTH = 0.01f;

struct spark_arrays_t {
    std::vector<spark_t> sparks;
    std::vector<glm::vec3> directions;
};

// rand is the runtime's, never seeded: the same sparks on every run.
const spark_arrays_t& fresh_sparks() {
    static const spark_arrays_t arrays = [] {
        spark_arrays_t made;
        for (int32_t i = 0; i < NUM_SPARKS; ++i) {
            const glm::vec3 d = sample_direction();
            made.sparks.push_back(spark_t{glm::vec3(0.0f), d});
            made.directions.push_back(d);
        }
        reset_sparks(made.sparks.data(), made.directions.data(), NUM_SPARKS);
        return made;
    }();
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

// Runs `step` on a copy of the fresh sparks, put back every RESET_EVERY steps
// with the clock stopped.
template <typename step_t>
void run_steps(benchmark::State& state, step_t step) {
    set_threads(state);
    std::vector<spark_t> sparks = fresh_sparks().sparks;
    int since_reset = 0;
    for (auto _ : state) {
        if (since_reset == RESET_EVERY) {
            state.PauseTiming();
            sparks = fresh_sparks().sparks;
            since_reset = 0;
            state.ResumeTiming();
        }
        step(sparks.data());
        benchmark::ClobberMemory();
        ++since_reset;
    }
    report_bytes(state);
}

void BM_baseline_copy(benchmark::State& state) {
    set_threads(state);
    const std::vector<spark_t>& from_sparks = fresh_sparks().sparks;
    std::vector<spark_t> target(from_sparks.size());
    const spark_t* from = from_sparks.data();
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
    run_steps(state, [](spark_t* sparks) { integrate_sparks(sparks, NUM_SPARKS); });
}

void BM_pull(benchmark::State& state) {
    run_steps(state, [](spark_t* sparks) { pull_to_axis(sparks, NUM_SPARKS, PULL_STRENGTH); });
}

void BM_simulate_with_pull(benchmark::State& state) {
    run_steps(state, [](spark_t* sparks) {
        pull_to_axis(sparks, NUM_SPARKS, PULL_STRENGTH);
        integrate_sparks(sparks, NUM_SPARKS);
    });
}

// Host thread only: four rand calls per spark.
void BM_reset(benchmark::State& state) {
    std::vector<spark_t> sparks = fresh_sparks().sparks;
    const glm::vec3* directions = fresh_sparks().directions.data();
    for (auto _ : state) {
        reset_sparks(sparks.data(), directions, NUM_SPARKS);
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
    const int all = omp_get_num_procs();
    for (int threads : {1, 2, 4, 8})
        if (threads < all)
            b->Arg(threads);
    b->Arg(all);
    b->UseRealTime();
}

BENCHMARK(BM_baseline_copy)->Apply(thread_counts);
BENCHMARK(BM_simulate)->Apply(thread_counts);
BENCHMARK(BM_pull)->Apply(thread_counts);
BENCHMARK(BM_simulate_with_pull)->Apply(thread_counts);
BENCHMARK(BM_reset);
BENCHMARK(BM_sampling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
