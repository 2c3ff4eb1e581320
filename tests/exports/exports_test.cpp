#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const char* const PLUGINS[] = {"zorvane.so", "quelde.so", "brantic.so", "lopmere.so"};

std::string plugin_path(const char* file) {
    return std::string(OMBRIX_PLUGIN_DIR) + "/" + file;
}

// Names in the dynamic symbol table that the file itself defines.
std::set<std::string> defined_dynamic_symbols(const std::string& path) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only --format=posix '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        names.insert(text.substr(0, text.find(' ')));
    }
    pclose(pipe);
    return names;
}

// Names the file imports without a library version: the host's names.
std::set<std::string> host_imports(const std::string& path) {
    std::set<std::string> names;
    const std::string command = "nm -D --undefined-only --format=posix '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text(line);
        const std::string name = text.substr(0, text.find(' '));
        if (name.find('@') == std::string::npos && text.find(" U") != std::string::npos)
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

// The module name the dynamic section carries, empty without one.
std::string soname(const std::string& path) {
    const std::string command = "readelf -d '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string name;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text(line);
        if (text.find("(SONAME)") == std::string::npos)
            continue;
        const size_t open = text.find('[');
        const size_t close = text.find(']', open);
        if (open != std::string::npos && close != std::string::npos)
            name = text.substr(open + 1, close - open - 1);
    }
    pclose(pipe);
    return name;
}

}  // namespace

TEST(Exports, every_plugin_carries_its_file_name_as_module_name) {
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        EXPECT_EQ(soname(plugin_path(file)), file);
    }
}

TEST(Exports, every_plugin_exports_exactly_first_last_run) {
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        EXPECT_EQ(defined_dynamic_symbols(plugin_path(file)),
                  (std::set<std::string>{"first", "last", "run"}));
    }
}

TEST(Exports, plugin_without_host_names_does_not_load) {
    // This test executable defines none of the host's names.
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        void* handle = dlopen(plugin_path(file).c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_EQ(handle, nullptr);
        if (handle != nullptr) {
            dlclose(handle);
            continue;
        }
        // The loader names the import it could not bind: one of the host's
        // names, which the file imports without a library version.
        const std::string error = dlerror();
        const std::string marker = "undefined symbol: ";
        const size_t at = error.find(marker);
        ASSERT_NE(at, std::string::npos) << error;
        const size_t begin = at + marker.size();
        const std::string missing = error.substr(begin, error.find_first_of(" ,", begin) - begin);
        EXPECT_EQ(host_imports(plugin_path(file)).count(missing), 1u) << error;
    }
}
