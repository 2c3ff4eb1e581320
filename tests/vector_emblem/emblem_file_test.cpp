// quelde.so reading a small data/kestrum.svg: what it uploads, what it draws
// and what it writes under the debug flag.
#include "tests/vector_emblem/emblem_test.h"
#include "tests/vector_emblem/plugin_test.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

using rec::calls_named;
using emblem_test::Emblem;

std::vector<emblem_vertex_t> uploaded_vertices() {
    std::vector<emblem_vertex_t> vertices;
    if (rec::buffer_uploads().size() != 1) {
        ADD_FAILURE() << "expected one upload, saw " << rec::buffer_uploads().size();
        return vertices;
    }
    const auto& bytes = rec::buffer_uploads()[0].bytes;
    vertices.resize(bytes.size() / sizeof(emblem_vertex_t));
    std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(emblem_vertex_t));
    return vertices;
}

TEST_F(Emblem, a_drawing_is_uploaded_once_centred_flipped_and_in_its_fill_colour) {
    // A 10 x 10 square at (10, 20) in a 40 x 60 drawing, filled with the
    // colour bytes 64, 128, 255.
    write_emblem(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"60\">"
        "<path fill=\"#4080ff\" d=\"M 10 20 L 20 20 L 20 30 L 10 30 Z\"/></svg>");
    const std::string messages = start(1);

    const std::regex expected(
        "loading data/kestrum\\.svg\n"
        "adding shape 0x[0-9a-f]+, ft 1, FF" "FF8040\n"
        "trying to determine holes!\n"
        "triangulating\\.\\.\n"
        "upping verts for 0: 6\n");
    EXPECT_TRUE(std::regex_match(messages, expected)) << messages;

    const rec::buffer_upload_t& upload = rec::buffer_uploads().at(0);
    EXPECT_EQ(upload.target, 0x8892u);
    EXPECT_EQ(upload.size, 6 * 20);
    EXPECT_EQ(upload.usage, 0x88E4u);
    const auto vertices = uploaded_vertices();
    ASSERT_EQ(vertices.size(), 6u);
    for (const emblem_vertex_t& v : vertices) {
        // Centre (20, 30); x - 20 and -(y - 30).
        EXPECT_TRUE(v.x == -10.0f || v.x == 0.0f) << v.x;
        EXPECT_TRUE(v.y == 10.0f || v.y == 0.0f) << v.y;
        EXPECT_EQ(bits(v.r), bits(64.0f / 255.0f));
        EXPECT_EQ(bits(v.g), bits(128.0f / 255.0f));
        EXPECT_EQ(v.b, 1.0f);
    }

    rec::clear_calls();
    rec::set_param("effureso", 32, 32);
    frame();
    EXPECT_EQ(calls_named("op_render").at(0).text, "op_render(4, 6, 2)");
}

TEST_F(Emblem, a_drawing_without_shapes_uploads_nothing) {
    write_emblem("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"60\"></svg>");
    EXPECT_EQ(start(1), "loading data/kestrum.svg\nupping verts for 0: 0\n");
    EXPECT_EQ(rec::buffer_uploads().at(0).size, 0);
    EXPECT_TRUE(rec::buffer_uploads().at(0).null_data);
}

// How many of the triangles cover the point p (vertex coordinates).
int coverage(const std::vector<emblem_vertex_t>& vertices, glm::vec2 p) {
    int count = 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const glm::vec2 a(vertices[i].x, vertices[i].y), b(vertices[i + 1].x, vertices[i + 1].y),
            c(vertices[i + 2].x, vertices[i + 2].y);
        auto side = [&](glm::vec2 u, glm::vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        count += (s1 < 0 && s2 < 0 && s3 < 0) || (s1 > 0 && s2 > 0 && s3 > 0);
    }
    return count;
}

TEST_F(Emblem, the_shipped_emblem_loads_with_its_window_open_and_its_star_filled) {
    // data/kestrum.svg as shipped: four shapes, every path within the point
    // limit (a longer one would end the process), every triangulation whole.
    std::ifstream shipped(EMBLEM_SOURCE_DIR "/data/kestrum.svg", std::ios::binary);
    ASSERT_TRUE(shipped.good());
    write_emblem(std::string(std::istreambuf_iterator<char>(shipped), {}));
    const std::string messages = start(1);
    size_t shapes = 0;
    for (size_t at = messages.find("adding shape"); at != std::string::npos;
         at = messages.find("adding shape", at + 1))
        ++shapes;
    EXPECT_EQ(shapes, 4u);
    EXPECT_EQ(messages.find("Error"), std::string::npos) << messages;

    // Points of the 640 x 640 drawing, centred on (320, 320) with y up, off
    // the axes, where the triangulation's own edges lie.
    const auto vertices = uploaded_vertices();
    struct probe_t {
        const char* what;
        glm::vec2 at;
        int covered;
    } probes[] = {
        {"star", {3, 2}, 1},
        {"window", {60, 60}, 0},
        {"shield", {-160, 150}, 1},
        {"between shield and ring", {160, -150}, 0},
        {"ring", {277, 49}, 1},
        {"inside the ring's hole, beside the dots", {0, -250}, 0},
        {"outside", {310, 0}, 0},
        {"crown", {-20, 230}, 1},
        {"dot", {-220, 3}, 1},
    };
    for (const probe_t& probe : probes)
        EXPECT_EQ(coverage(vertices, probe.at), probe.covered) << probe.what;
    for (const emblem_vertex_t& v : vertices)
        EXPECT_LE(v.x * v.x + v.y * v.y, 300.5f * 300.5f) << v.x << "," << v.y;
}

}  // namespace
