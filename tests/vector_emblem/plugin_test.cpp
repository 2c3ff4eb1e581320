/*
 * Runs each test in a new temporary directory, so that the relative path data/kestrum.svg belongs
 * to that test alone. SetUp enters the directory before loading the plugin, and TearDown unloads
 * the plugin and goes back before deleting.
 */
#include "tests/vector_emblem/plugin_test.h"

#include "tests/vector_emblem/emblem_test.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace emblem_test {

void Emblem::SetUp() {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_directory = cwd;
    char pattern[] = "/tmp/emblem_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    ASSERT_EQ(chdir(directory.c_str()), 0);
    rec::reset();
    plugin = rec::load_plugin("quelde.so");
    ASSERT_NE(plugin.handle, nullptr);
}

void Emblem::TearDown() {
    rec::reset();
    rec::unload_plugin(plugin);
    ASSERT_EQ(chdir(previous_directory.c_str()), 0);
    // rmdir removes only empty directories, hence file, data, then parent. Results are ignored
    // because tests without an emblem never create the first two.
    std::remove((directory + "/data/kestrum.svg").c_str());
    rmdir((directory + "/data").c_str());
    rmdir(directory.c_str());
}

void Emblem::write_emblem(const std::string& text) {
    mkdir("data", 0755);
    std::ofstream out("data/kestrum.svg", std::ios::binary);
    out << text;
}

std::string Emblem::start(uint8_t debug) {
    return stderr_of(debug, [&] { plugin.first(nullptr); });
}

void Emblem::frame() {
    plugin.run();
    rec::call_products();
}

}  // namespace emblem_test
