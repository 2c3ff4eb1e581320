// Hostile emblem files: what quelde.so does at start-up with a data/kestrum.svg
// that is empty, binary, huge, deeply nested or holds a path too long to
// flatten, and without one. Each load runs in a child process, so that a
// crash or an exit shows as its status rather than ending the test.
#include "tests/recording_host/recording_host.h"
#include "tests/vector_emblem/emblem_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using emblem_test::run_in_child;

// The outcome of one load, as the child reports it on standard output after
// first has returned and one frame has been recorded.
struct load_t {
    int exit_status = -1;
    std::string output;
};

// Loads quelde.so in a child whose working directory holds `contents` as
// data/kestrum.svg (no file when `write` is false). A load that returns
// prints "vertices N finite F" and exits with status 99.
load_t load_with(const std::string& contents, bool write = true) {
    char pattern[] = "/tmp/emblem_hostile_XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    const std::string file = directory + "/data/kestrum.svg";
    if (write) {
        mkdir((directory + "/data").c_str(), 0755);
        std::ofstream(file, std::ios::binary) << contents;
    }
    const auto result = run_in_child([&] {
        if (chdir(directory.c_str()) != 0)
            _exit(98);
        rec::reset();
        rec::plugin_t plugin = rec::load_plugin("quelde.so");
        plugin.first(nullptr);
        rec::set_param("effureso", 64, 64);
        plugin.run();
        rec::call_products();
        // Every float of the mesh that went to GL, and the draw's count.
        bool finite = true;
        int64_t vertices = -1;
        for (const rec::buffer_upload_t& upload : rec::buffer_uploads())
            for (size_t i = 0; i + 4 <= upload.bytes.size(); i += 4) {
                float value;
                std::memcpy(&value, &upload.bytes[i], 4);
                finite = finite && std::isfinite(value);
            }
        for (const rec::call_t& call : rec::calls())
            if (call.name == "op_render")
                vertices = call.ints.at(1);
        std::printf("vertices %lld finite %d", static_cast<long long>(vertices), finite ? 1 : 0);
    });
    std::remove(file.c_str());
    rmdir((directory + "/data").c_str());
    rmdir(directory.c_str());
    return {result.exit_status, result.output};
}

const char svg_head[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">";

TEST(HostileEmblemFile, a_missing_empty_or_binary_file_loads_and_draws_nothing) {
    std::mt19937 bytes(7);
    std::string binary(4096, '\0');
    for (char& c : binary)
        c = static_cast<char>(bytes() & 0xFF);
    struct case_t {
        const char* what;
        std::string contents;
        bool write;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"binary", binary, true},
        {"binary after an svg start", std::string(svg_head) + binary, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        const load_t load = load_with(c.contents, c.write);
        EXPECT_EQ(load.exit_status, 99);
        EXPECT_EQ(load.output, "vertices 0 finite 1");
    }
}

TEST(HostileEmblemFile, a_10_mb_drawing_of_many_small_shapes_loads_whole) {
    // 10 MB of some 40000 triangles, each a shape of its own, padded with ids
    // that the effect does not read.
    std::string svg = std::string(svg_head) + "\n";
    const std::string padding(200, 'x');
    int shapes = 0;
    while (svg.size() < 10u * 1024u * 1024u) {
        const int x = shapes % 90, y = (shapes / 90) % 90;
        svg += "<path id=\"" + padding + std::to_string(shapes) + "\" d=\"M " + std::to_string(x) + " " +
               std::to_string(y) + " l 8 0 l -4 6 z\"/>\n";
        ++shapes;
    }
    svg += "</svg>\n";
    const load_t load = load_with(svg);
    EXPECT_EQ(load.exit_status, 99);
    EXPECT_EQ(load.output, "vertices " + std::to_string(3 * shapes) + " finite 1");
}

TEST(HostileEmblemFile, a_deeply_nested_drawing_loads_and_draws_its_path) {
    // 100000 groups around one square: the nesting ends neither the parse
    // nor the process, and the square is drawn.
    const int depth = 100000;
    std::string svg = svg_head;
    for (int i = 0; i < depth; ++i)
        svg += "<g>";
    svg += "<path d=\"M 10 10 L 90 10 L 90 90 L 10 90 Z\"/>";
    for (int i = 0; i < depth; ++i)
        svg += "</g>";
    svg += "</svg>";
    const load_t load = load_with(svg);
    EXPECT_EQ(load.exit_status, 99);
    EXPECT_EQ(load.output, "vertices 6 finite 1");
}

TEST(HostileEmblemFile, a_path_over_256_points_ends_the_process_with_status_1_and_no_message) {
    // 300 straight segments: each flat, each one point.
    std::string d = "M 0 0";
    for (int i = 1; i <= 300; ++i)
        d += " L " + std::to_string(i) + " " + std::to_string((i % 2) * 5);
    const std::string svg = std::string(svg_head) + "<path d=\"" + d + " Z\"/></svg>";
    const load_t load = load_with(svg);
    EXPECT_EQ(load.exit_status, 1);
    EXPECT_EQ(load.output, "");
}

}  // namespace
