// What first and last do on the host and GL: the shader texts, the GL objects,
// the one upload, the diagnostics, and the deletion at the end.
#include "tests/common/shader_text.h"
#include "tests/vector_emblem/plugin_test.h"

namespace {

using rec::calls_named;
using emblem_test::Emblem;

// Compared as a whole with the recorded text, so the commented-out shader lines count too.
// Locations 0 and 1 must agree with the attribute pointers in load_calls.
const std::string expected_vertex_text = text_of({
    {0, ""},
    {1, "layout(location = 0) in vec2 a_pos;"},
    {1, "layout(location = 1) in vec3 a_col;"},
    {1, "out vec3 v_col;"},
    {1, "uniform vec2 u_myaspect;"},
    {1, "uniform float u_as;"},
    {1, "uniform vec3 u_mycol;"},
    {1, "void main() {"},
    {2, "vec2 posi = a_pos * 0.002;"},
    {2, "float pi = floor(float(gl_VertexID/3.0));"},
    {2, "posi *= u_as;"},
    {2, "float cm = 0.95 + sin(float(gl_VertexID)*0.3 + u_time*3.3) * 0.05;"},
    {2, "posi /= u_myaspect;"},
    {2, "//posi /= vec2(7502.0/1500.0, 1.0);"},
    {2, "vec4 outv = vec4(posi, 1.0, 1.0);"},
    {2, "//v_col = vec3(1.0,0.3,1.0)*cm; //pow(a_col,vec3(2.2));"},
    {2, "v_col = u_mycol*cm;"},
    {2, "gl_Position = outv;"},
    {1, "}"},
    {0, ""},
});

// The v_col input has to keep the name and type of the vertex shader's output, or the two stages
// no longer link.
const std::string expected_fragment_text = text_of({
    {0, ""},
    {1, "layout(location = 0) out vec4 FragColor;"},
    {1, "in vec3 v_col;"},
    {1, "void main() {"},
    {2, "ivec2 pp = ivec2(gl_FragCoord.xy);"},
    {2, "vec3 c = v_col;"},
    {2, "FragColor = vec4(c, 1.0);"},
    {1, "}"},
    {0, ""},
});

// The GL calls of a load after createshaders: buffer 1 and vertex array 2,
// one upload of `bytes`, both attributes; nothing unbound.
std::vector<std::string> load_calls(const std::string& upload) {
    // 34962 is GL_ARRAY_BUFFER and 5126 GL_FLOAT. A vertex is five floats, 20 bytes: x and y at
    // offset 0, then r, g and b at offset 8. The buffer must be bound before the attribute
    // pointers are set, because each pointer takes the buffer bound at that moment.
    return {
        "glGenBuffers(1, ptr)",
        "glGenVertexArrays(1, ptr)",
        "glBindBuffer(34962, 1)",
        upload,
        "glBindVertexArray(2)",
        "glEnableVertexAttribArray(0)",
        "glVertexAttribPointer(0, 2, 5126, 0, 20, 0)",
        "glEnableVertexAttribArray(1)",
        "glVertexAttribPointer(1, 3, 5126, 0, 20, 8)",
    };
}

// No write_emblem call here, so the fresh working directory holds no data/kestrum.svg.
TEST_F(Emblem, start_up_without_an_emblem_file_builds_everything_and_uploads_nothing) {
    EXPECT_EQ(start(1), "loading data/kestrum.svg\nupping verts for 0: 0\n");

    ASSERT_EQ(rec::shader_builds().size(), 1u);
    const rec::shader_build_t& build = rec::shader_builds()[0];
    EXPECT_EQ(build.vertex, expected_vertex_text);
    EXPECT_TRUE(build.middle_null);
    EXPECT_EQ(build.fragment, expected_fragment_text);

    std::vector<std::string> texts = rec::call_texts();
    // Guards the access to the first call and the erase below, both undefined on an empty list.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(rec::calls()[0].name, "createshaders");
    // load_calls lists only what follows createshaders, whose texts were compared above.
    texts.erase(texts.begin());
    // The upload call is still made, with size 0 and a null pointer; 35044 is GL_STATIC_DRAW.
    EXPECT_EQ(texts, load_calls("glBufferData(34962, 0, null, 35044)"));
    ASSERT_EQ(rec::buffer_uploads().size(), 1u);
    EXPECT_TRUE(rec::buffer_uploads()[0].null_data);

    // Every frame still records both blocks, with a draw of no vertices.
    rec::clear_calls();
    rec::set_param("effureso", 64, 64);
    frame();
    const auto renders = calls_named("op_render");
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].text, "op_render(4, 0, 2)");
    EXPECT_EQ(calls_named("op_target2").size(), 2u);
}

TEST_F(Emblem, start_up_is_silent_without_the_debug_flag) {
    EXPECT_EQ(start(0), "");
    // Shows that the load itself ran and that only its messages depend on the flag.
    EXPECT_EQ(rec::buffer_uploads().size(), 1u);
}

TEST_F(Emblem, shut_down_deletes_the_vertex_array_then_the_buffer_and_keeps_the_names) {
    start();
    // Drops the calls recorded by the load, so the list below holds the deletions alone.
    rec::clear_calls();
    plugin.last();
    ASSERT_EQ(rec::call_texts(),
              (std::vector<std::string>{"glDeleteVertexArrays(1, ptr)", "glDeleteBuffers(1, ptr)"}));
    // The call text shows just "ptr" for the name array, so the names behind it are checked
    // through the recorded integers.
    EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, 2}));  // count 1, vertex array 2
    EXPECT_EQ(rec::calls()[1].ints, (std::vector<int64_t>{1, 1}));  // count 1, buffer 1

    rec::clear_calls();
    rec::set_param("effureso", 8, 8);
    // A frame after last still passes vertex array 2, which shows that last does not reset the
    // stored names to zero.
    frame();
    EXPECT_EQ(calls_named("op_render").at(0).text, "op_render(4, 0, 2)");
}

TEST_F(Emblem, shut_down_without_start_up_deletes_the_zero_names) {
    // The plugin is freshly loaded and first has not run, so both names are still 0. OpenGL
    // ignores the name 0 in these delete calls, and last makes them without checking.
    plugin.last();
    ASSERT_EQ(rec::call_texts(),
              (std::vector<std::string>{"glDeleteVertexArrays(1, ptr)", "glDeleteBuffers(1, ptr)"}));
    EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(rec::calls()[1].ints, (std::vector<int64_t>{1, 0}));
}

}  // namespace
