// The cost of one frame as the host records it, for a plug-in loaded into the
// null host.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Loads `file` from the build's plug-in folder and runs `first` (in
// `start_directory` when it is not null: a plug-in reads its files relative to
// the working directory). Every iteration is then run (the product's
// registration) and the stored function object of the product `product_key`
// (the builder). The draw callbacks are left out: the host calls them later,
// while it executes the recorded blocks. Ends with `last` and the unload.
void record_frames(benchmark::State& state, const char* file, uint64_t product_key,
                   const char* start_directory = nullptr);
