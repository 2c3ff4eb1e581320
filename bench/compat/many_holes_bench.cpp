// Loading one path with many small square holes: the drawing parsed from
// memory, each subpath flattened into a polygon, holes found and merged, and
// the merged polygon triangulated, as the emblem does it at start-up.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"
#include "effects/vector_emblem/emblem_image.h"
#include "effects/vector_emblem/tessellator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace config {
uint8_t debug = 0;  // the emblem's diagnostics stay off
}

namespace {

// A square of side 10 × side holes, with side × side holes of 5 in a grid of
// pitch 10, all in one path element.
std::string holes_drawing(int side) {
    const std::string extent = std::to_string(10 * side);
    std::string d = "M0 0H" + extent + "V" + extent + "H0Z";
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            d += "M" + std::to_string(10 * i + 3) + " " + std::to_string(10 * j + 3) + "h5v5h-5z";
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + extent + "' height='" + extent + "'><path d='" + d +
           "'/></svg>";
}

void load_path_with_holes(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string svg = holes_drawing(side);
    size_t vertices_made = 0;
    for (auto _ : state) {
        std::vector<emblem_vertex_t> vertices;
        auto tess = std::make_unique<tessellator_t>();
        tess->out = &vertices;
        NSVGimage* image = nsvg_parse_memory(svg.data(), svg.size(), "px", 96);
        tessellate_image(*image, *tess);
        nsvgDelete(image);
        vertices_made = vertices.size();
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["holes"] = side * side;
    state.counters["vertices"] = static_cast<double>(vertices_made);
}
BENCHMARK(load_path_with_holes)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
