// Frames measured in each run of the stand-in host's benchmarks, after one
// frame that is not: a fixed number, so that the host and the minimal program
// beside it draw the same frames of the same example parameters.
#pragma once

constexpr int MEASURED_FRAMES = 120;
