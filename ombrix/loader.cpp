/*
 * Turns a shared library file into a plugin_t whose three entry points are all resolved, or into
 * an empty plugin_t and a message. Loading checks the file, opens it and looks up the exports,
 * giving up at the first step that fails. Unloading empties the plugin_t too, so a second call on
 * it does nothing.
 */
#include "ombrix/loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace ombrix {

bool load_plugin_file(const std::string& path, plugin_t& plugin, std::string& error) {
    plugin = plugin_t{};
    const std::string prefix = "cannot load plug-in \"" + path + "\": ";
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = prefix + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = prefix + "not a regular file";
        return false;
    }
    // A name without a slash would make dlopen search the library path; the
    // argument is always a file name, so it is anchored to the working folder.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    dlerror();
    // RTLD_NOW makes an unresolved import fail here instead of at a call in mid-frame. RTLD_LOCAL
    // keeps this plug-in's symbols from satisfying the imports of plug-ins loaded later.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = prefix + (reason != nullptr ? reason : "unknown loader error");
        return false;
    }
    plugin.path = path;
    plugin.handle = handle;
    plugin.first = reinterpret_cast<void (*)(void*)>(dlsym(handle, "first"));
    plugin.run = reinterpret_cast<void (*)()>(dlsym(handle, "run"));
    plugin.last = reinterpret_cast<void (*)()>(dlsym(handle, "last"));
    const char* missing = plugin.first == nullptr ? "first"
                          : plugin.run == nullptr ? "run"
                          : plugin.last == nullptr ? "last"
                                                   : nullptr;
    // The library is open by now, and the caller gets no handle after a failure, so it has to be
    // closed here.
    if (missing != nullptr) {
        error = prefix + "not a plug-in (no export \"" + missing + "\")";
        dlclose(handle);
        plugin = plugin_t{};
        return false;
    }
    return true;
}

void unload_plugin_file(plugin_t& plugin) {
    if (plugin.handle != nullptr)
        dlclose(plugin.handle);
    plugin = plugin_t{};
}

}  // namespace ombrix
