// Parsing an emblem-like drawing from memory: groups with transforms and
// styled paths of lines, cubics, quadratics and arcs, at three sizes.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The index alone sets the numbers, so a given count gives the same text each time: shape 63 has k
// = 13 and is translated by 13, rotated by 63 degrees about (20, 20) and given a circle at x = 13.
std::string drawing(int shapes) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='210mm' height='297mm' viewBox='0 0 210 297'>";
    for (int i = 0; i < shapes; ++i) {
        const std::string k = std::to_string(i % 50);
        svg += "<g transform='translate(" + k + " " + k + ") rotate(" + std::to_string(i % 360) + " 20 20)'>";
        svg += "<path style='fill:#3a7bd5;fill-opacity:0.8' d='M10.5,20.25 C15,5 30.125,5 35,20 "
               "s10,15 20,0 Q60 -5 70 10 t10 10 A12.5 7.5 30 1 1 40.5 45.25 l-5-3.5h-10v-5z "
               "M20 25 l5 0 0 5 -5 0z'/>";
        svg += "<circle cx='" + k + "' cy='12' r='4.5' fill='rgb(20%,40%,60%)'/></g>";
    }
    return svg + "</svg>";
}

void parse_drawing(benchmark::State& state) {
    const std::string svg = drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration frees its own image, so the time covers parsing and deletion, and memory
        // does not grow with the iteration count.
        NSVGimage* image = nsvg_parse_memory(svg.data(), svg.size(), "px", 96);
        benchmark::DoNotOptimize(image);
        nsvgDelete(image);
    }
    // Bytes per second make the three drawing sizes comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(svg.size()));
}
BENCHMARK(parse_drawing)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
