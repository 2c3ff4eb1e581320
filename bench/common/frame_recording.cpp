#include "bench/common/frame_recording.h"

#include "host/ombrix.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

void record_frames(benchmark::State& state, const char* file, uint64_t product_key,
                   const char* start_directory) {
    const std::string path = std::string(OMBRIX_PLUGIN_DIR) + "/" + file;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        state.SkipWithError(dlerror());
        return;
    }
    auto first = reinterpret_cast<void (*)(void*)>(dlsym(handle, "first"));
    auto run = reinterpret_cast<void (*)()>(dlsym(handle, "run"));
    auto last = reinterpret_cast<void (*)()>(dlsym(handle, "last"));

    char cwd[4096];
    const bool moved = start_directory != nullptr && getcwd(cwd, sizeof cwd) != nullptr &&
                       chdir(start_directory) == 0;
    first(nullptr);
    if (moved && chdir(cwd) != 0)
        state.SkipWithError("cannot return to the working directory");

    const int slot = static_cast<int>(product_key % PRODUCTLIST_SIZE);
    for (auto _ : state) {
        run();
        gr2.products[slot].fn();
        // The host owns the request list and empties it every frame; without
        // that it would grow over millions of frames.
        gr2.requested_inputs.clear();
    }
    last();
    // The record holds the plug-in's function object: drop it before unloading.
    gr2.products[slot].fn = nullptr;
    dlclose(handle);
}
