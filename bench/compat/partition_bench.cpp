// Ear clipping of 16 to 1000 points, as one concave outline or as an
// outline with a hole merged in first.
#include "compat/polypartition/polypartition.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A star-like outline: every other point pulled inwards, so about half the
// vertices are reflex. Clockwise for a hole.
TPPLPoly star(int n, double radius, bool hole) {
    TPPLPoly poly;
    poly.Init(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (hole ? -i : i) / n;
        const double r = radius * (i % 2 ? 0.8 : 1.0);
        poly[i] = TPPLPoint{r * std::cos(a), r * std::sin(a), i};
    }
    poly.SetHole(hole);
    return poly;
}

void triangulate_outline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TPPLPoly outline = star(n, 100, false);
    for (auto _ : state) {
        TPPLPoly poly = outline;
        TPPLPolyList triangles;
        TPPLPartition pp;
        benchmark::DoNotOptimize(pp.Triangulate_EC(&poly, &triangles));
        benchmark::DoNotOptimize(triangles.size());
    }
}

// Three quarters of the points on the outline, one quarter on the hole.
void remove_hole_and_triangulate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TPPLPolyList shape = {star(n - n / 4, 100, false), star(n / 4, 40, true)};
    for (auto _ : state) {
        TPPLPartition pp;
        TPPLPolyList merged, triangles;
        benchmark::DoNotOptimize(pp.RemoveHoles(&shape, &merged));
        benchmark::DoNotOptimize(pp.Triangulate_EC(&merged.front(), &triangles));
        benchmark::DoNotOptimize(triangles.size());
    }
}

}  // namespace

BENCHMARK(triangulate_outline)->Arg(16)->Arg(64)->Arg(256)->Arg(1000);
BENCHMARK(remove_hole_and_triangulate)->Arg(16)->Arg(64)->Arg(256)->Arg(1000);
