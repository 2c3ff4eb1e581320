// Keeps the OpenMP runtime mapped after the host unloads this plug-in.
//
// The runtime is loaded as a dependency of this library, and its worker
// threads outlive every parallel region (they spin, then sleep inside the
// runtime's code). Unloading the plug-in would unmap the runtime under those
// threads and crash the host. Marking the runtime "no delete" lets the
// plug-in itself still unload, with its static destructors, while the
// runtime and its idle threads stay valid for the rest of the process.
#include <dlfcn.h>
#include <omp.h>

namespace {

bool pin_openmp_runtime() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&omp_get_max_threads), &info) == 0 || info.dli_fname == nullptr)
        return false;
    // RTLD_NOLOAD: only promotes the already loaded runtime; never loads anything.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

[[maybe_unused]] const bool openmp_runtime_pinned = pin_openmp_runtime();

}  // namespace
