// Loading plug-in files: dlopen with every import bound at once, and the
// three exports found by name.
#pragma once

#include <string>

namespace ombrix {

struct plugin_t {
    std::string path;
    void* handle = nullptr;
    void (*first)(void*) = nullptr;
    void (*run)() = nullptr;
    void (*last)() = nullptr;
};

// False with a message naming the file and the loader's reason; nothing of a
// file that fails stays loaded.
bool load_plugin_file(const std::string& path, plugin_t& plugin, std::string& error);
// dlclose: runs the plug-in's static destructors (GL context current).
void unload_plugin_file(plugin_t& plugin);

}  // namespace ombrix
