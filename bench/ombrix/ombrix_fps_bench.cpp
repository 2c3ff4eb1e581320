// Frames per second of the stand-in host: one plug-in with its example
// parameter file, rendered at 1280x720 and 1920x1080. A frame is the whole
// of host_session::run_frame (the plug-ins' run, the product functions, the
// recorded orders on GL) followed by glFinish, so that the GL work of the
// frame is inside the time and not queued behind it. Frames are not written.
// Each run measures the same MEASURED_FRAMES frames after the first, which
// ombrix_limit_bench draws too, without the host: the platform's limit.
#include "bench/ombrix/frame_counts.h"
#include "ombrix/gl_context.h"
#include "ombrix/host_session.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

namespace {

const char* const EFFECTS[] = {"zorvane", "quelde", "brantic", "lopmere"};

void BM_host_frame(benchmark::State& state) {
    const std::string effect = EFFECTS[state.range(0)];
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    // The emblem reads data/kestrum.svg from the working folder; the example
    // files are named from there too.
    if (chdir(OMBRIX_SOURCE_DIR) != 0) {
        state.SkipWithError("cannot enter the project folder");
        return;
    }
    ombrix::host_session session;
    std::string error;
    if (!session.open_context(error) ||
        !session.load_plugin(OMBRIX_PLUGIN_DIR "/" + effect + ".so", error) ||
        !session.parameters().load_file("examples/" + effect + ".params", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.set_size(width, height);
    // The first frame creates the targets; it is not measured.
    session.run_frame();
    glFinish();
    for (auto _ : state) {
        session.run_frame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.SetLabel(effect + " " + std::to_string(width) + "x" + std::to_string(height));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int effect = 0; effect < 4; ++effect) {
        b->Args({effect, 1280, 720});
        b->Args({effect, 1920, 1080});
    }
    b->ArgNames({"effect", "w", "h"});
    b->UseRealTime();
    b->Iterations(MEASURED_FRAMES);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_host_frame)->Apply(sizes);

}  // namespace

// The GL renderer and version go into the results' context, so that every
// figure names the driver it was taken on.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string error;
    if (ombrix::open_gl_context(error)) {
        benchmark::AddCustomContext("gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        benchmark::AddCustomContext("gl_version", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
