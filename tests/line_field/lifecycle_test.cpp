// What first and last do on the host and GL: the shader texts, the GL objects
// and their one upload, and their deletion.
#include "tests/common/shader_text.h"
#include "tests/line_field/line_field_test.h"

namespace {

using rec::calls_named;
using line_field_test::LineField;

// The number in front is a line's indent, one character per step, and the lines are joined by line
// breaks with none at the end. Here 19 lines hold 287 characters with their indents, and 18 breaks
// make the 305 that the start-up test expects.
const std::string expected_vertex_text = text_of({
    {0, ""},
    {1, "layout(location = 0) in vec2 a_pos;"},
    {0, ""},
    {2, "uniform float u_effutime;"},
    {2, "uniform vec2 u_contract;"},
    {0, ""},
    {1, "uniform mat4 u_mvp;"},
    {0, ""},
    {1, "void main() {"},
    {2, "vec2 pos = a_pos;"},
    {2, "if (gl_VertexID % 2 == 0)"},
    {3, "pos *= u_contract.x;"},
    {2, "else"},
    {3, "pos *= u_contract.y;"},
    {2, "vec4 outv = u_mvp * vec4(pos, 0.0, 1.0);"},
    {0, ""},
    {2, "gl_Position = outv;"},
    {1, "}"},
    {1, ""},
});

// The GLSL line that is commented out is part of the text and is compared like the rest. With u_bg
// = 1 the colour comes to about (0.084, 0.209, 0.418), which is (0.2, 0.5, 1.0) times 0.5^2.2 +
// 0.2.
const std::string expected_fragment_text = text_of({
    {0, ""},
    {1, "layout(location = 0) out vec4 FragColor;"},
    {0, ""},
    {1, "uniform float u_bg;"},
    {1, "uniform float u_linewidth;"},
    {0, ""},
    {1, "void main() {"},
    {2, "ivec2 pp = ivec2(gl_FragCoord.xy);"},
    {0, ""},
    {2, "//float amo = 0.5 + sin(u_time * 2.0 + gl_FragCoord.y*0.001/u_linewidth) * 0.5;"},
    {2, "float amo = 0.5;"},
    {2, "amo = pow(amo, 2.2) + 0.2;"},
    {2, "amo *= u_bg;"},
    {2, "vec3 c = vec3(0.2, 0.5f, 1.0) * amo;"},
    {0, ""},
    {0, ""},
    {2, "FragColor = vec4(c, 0.0);"},
    {1, "}"},
    {1, ""},
});

TEST_F(LineField, start_up_builds_the_shaders_then_uploads_and_describes_the_points) {
    start();

    ASSERT_EQ(rec::shader_builds().size(), 1u);
    const rec::shader_build_t& build = rec::shader_builds()[0];
    EXPECT_FALSE(build.vertex_null);
    EXPECT_TRUE(build.middle_null);
    EXPECT_EQ(build.vertex.size(), 305u);
    EXPECT_EQ(build.fragment.size(), 365u);
    EXPECT_EQ(build.vertex, expected_vertex_text);
    EXPECT_EQ(build.fragment, expected_fragment_text);

    // Names are handed out from 1: the vertex array gets 1, the buffer 2.
    // createshaders' text is left out here; its texts are checked above.
    std::vector<std::string> texts = rec::call_texts();
    // Guards calls()[0] and the erase below, which are undefined on an empty vector.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(rec::calls()[0].name, "createshaders");
    texts.erase(texts.begin());
    // 34962 is GL_ARRAY_BUFFER, 35040 GL_STREAM_DRAW and 5126 GL_FLOAT. 320000 bytes are 40000
    // points of two 4-byte floats, hence the stride of 8. Attribute 0 is the shader's a_pos, and
    // the vertex array must be bound before the attribute calls for it to keep them.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "glGenVertexArrays(1, ptr)",
                         "glGenBuffers(1, ptr)",
                         "glBindVertexArray(1)",
                         "glBindBuffer(34962, 2)",
                         "glBufferData(34962, 320000, ptr, 35040)",
                         "glEnableVertexAttribArray(0)",
                         "glVertexAttribPointer(0, 2, 5126, 0, 8, 0)",
                     }));
}

TEST_F(LineField, shut_down_deletes_the_vertex_array_then_the_buffer_and_keeps_the_names) {
    start();
    rec::clear_calls();
    plugin.last();

    ASSERT_EQ(rec::call_texts(),
              (std::vector<std::string>{"glDeleteVertexArrays(1, ptr)", "glDeleteBuffers(1, ptr)"}));
    // The call text shows just "ptr" for the name array, so the names are checked through the
    // recorded integers.
    EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, 1}));  // count 1, name 1
    EXPECT_EQ(rec::calls()[1].ints, (std::vector<int64_t>{1, 2}));  // count 1, name 2

    // The vertex array's name is still the one the draw would use.
    rec::clear_calls();
    // Any usable size would do here: an unusable one would record no op_render.
    frame_at({64.0f, 64.0f}, 0.0f, 0.0f);
    const auto renders = calls_named("op_render");
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].text, "op_render(1, 40000, 1)");
}

// The counterpart of the test above: with no objects made, last must not even pass the name 0 to a
// delete call.
TEST_F(LineField, shut_down_without_start_up_makes_no_call) {
    plugin.last();
    EXPECT_TRUE(rec::calls().empty());
}

}  // namespace
