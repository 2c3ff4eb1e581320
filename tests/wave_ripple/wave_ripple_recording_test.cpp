// lopmere.so against the recording host: the program and sampler it sets up,
// the two blocks it records every frame, and what it releases at last.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The wave program's fragment text. Lines marked "clamped" hold the border
// rule: the neighbour coordinate is clamped to the grid.
const char* const FRAGMENT_LINES[] = {
    "",
    "out vec4 fragColor;",
    "in vec2 v_uv;",
    "in vec2 v_uv2;",
    "uniform sampler2D u_inputtex;",
    "uniform sampler2D u_oldtex;",
    "void main() {",
    "\tfloat chei = texture(u_inputtex, v_uv).a;",
    "\t//float hei = texture(u_inputtex, v_uv).a;",
    "\tivec2 co = ivec2(gl_FragCoord.xy);",
    "\tivec3 cof = ivec3(-1,1,0);",
    "\tvec2 cd  = texelFetch(u_oldtex, co, 0).rg;",
    "\tfloat c = cd.y;",
    "\tfloat p0 = texelFetch(u_oldtex, clamp(co+cof.xz, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;",  // clamped
    "\tfloat p1 = texelFetch(u_oldtex, clamp(co+cof.yz, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;",  // clamped
    "\tfloat p2 = texelFetch(u_oldtex, clamp(co+cof.zx, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;",  // clamped
    "\tfloat p3 = texelFetch(u_oldtex, clamp(co+cof.zy, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;",  // clamped
    "\tfloat hei = chei;",
    "\thei += -(c-.5)*2.f + (p0+p1+p2+p3 - 2.);",
    "\thei *= .96 * 0.9;",
    "\thei = hei*0.5 + 0.5;",
    "\tfragColor = vec4(hei, cd.x, 0., 0.);",
    "}",
};

std::string fragment_text() {
    std::string text;
    for (const char* line : FRAGMENT_LINES)
        text += std::string(line) + "\n";
    return text;
}

std::string num(long value) { return std::to_string(value); }

// The eleven operations of one frame, with the sampler's name.
std::vector<std::string> frame_operations(unsigned sampler) {
    const std::string attachment =
        "op_attachment(" + num(0x8CE0) + ", " + num(0x0DE1) + ", " + num(0x822F) + ")";
    const std::string s = num(sampler);
    return {attachment,
            "op_target2(waves, 234, 46, 0)",
            "op_blitfb(waves2)",
            "op_return()",
            attachment,
            "op_target2(waves2, 234, 46, 0)",
            "op_shader(ptr)",
            "op_texsmp(u_inputtex, polys, " + s + ")",
            "op_texsmp(u_oldtex, waves, " + s + ")",
            "op_blit()",
            "op_return()"};
}

class WaveRippleRecording : public ::testing::Test {
protected:
    void SetUp() override {
        rec::reset();
        plugin_ = rec::load_plugin("lopmere.so");
        ASSERT_NE(plugin_.handle, nullptr);
    }
    void TearDown() override {
        if (plugin_.handle != nullptr)
            rec::unload_plugin(plugin_);
        rec::reset();
    }

    // Runs first and answers the sampler name it generated.
    unsigned start() {
        plugin_.first(nullptr);
        for (const rec::call_t& call : rec::calls())
            if (call.name == "glGenSamplers" && call.ints.size() == 2)
                return static_cast<unsigned>(call.ints[1]);
        ADD_FAILURE() << "first generated no sampler";
        return 0;
    }

    rec::plugin_t plugin_;
};

TEST_F(WaveRippleRecording, first_builds_the_fragment_program_and_a_nearest_clamped_sampler) {
    const unsigned sampler = start();
    ASSERT_NE(sampler, 0u);

    const std::string text = fragment_text();
    EXPECT_EQ(text.front(), '\n');
    ASSERT_EQ(rec::shader_builds().size(), 1u);
    const rec::shader_build_t& build = rec::shader_builds()[0];
    EXPECT_TRUE(build.vertex_null);
    EXPECT_TRUE(build.middle_null);
    EXPECT_EQ(build.fragment, text);

    const std::string s = num(sampler);
    EXPECT_EQ(rec::call_texts(),
              (std::vector<std::string>{
                  "createshaders(ptr, null, null, " + text + ")",
                  "glGenSamplers(1, ptr)",
                  "glSamplerParameteri(" + s + ", " + num(0x2801) + ", " + num(0x2600) + ")",
                  "glSamplerParameteri(" + s + ", " + num(0x2800) + ", " + num(0x2600) + ")",
                  "glSamplerParameteri(" + s + ", " + num(0x2802) + ", " + num(0x2900) + ")",
                  "glSamplerParameteri(" + s + ", " + num(0x2803) + ", " + num(0x2900) + ")",
              }));
}

// Whatever the host's parameters say, each frame records the same copy block
// and pass block, reads no parameter and makes no GL call.
TEST_F(WaveRippleRecording, every_frame_records_the_copy_block_then_the_pass_block) {
    const unsigned sampler = start();
    const shader_t* program = rec::shader_builds().at(0).shader;

    const glm::vec2 resolutions[] = {{1920, 1080}, {1, 1}, {7680, 4320}, {0, 0}};
    for (const glm::vec2& resolution : resolutions) {
        SCOPED_TRACE(resolution.x);
        rec::set_param("effureso", resolution.x, resolution.y);
        rec::clear_calls();
        plugin_.run();
        rec::call_products();
        EXPECT_EQ(rec::call_texts(), frame_operations(sampler));
        for (const rec::call_t& call : rec::calls()) {
            if (call.name == "op_shader") {
                EXPECT_EQ(call.pointer, program);
            }
        }
    }
    EXPECT_EQ(gr2.requested_inputs.size(), 4u);
}

// One sampler per load, deleted at last; a plug-in that never ran first has
// none to delete.
TEST_F(WaveRippleRecording, last_deletes_the_sampler_of_each_load_once) {
    std::vector<unsigned> generated;
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        if (load > 0)
            plugin_ = rec::load_plugin("lopmere.so");
        rec::clear_calls();
        generated.push_back(start());
        plugin_.run();
        rec::call_products();
        rec::clear_calls();
        plugin_.last();
        ASSERT_EQ(rec::call_texts(), (std::vector<std::string>{"glDeleteSamplers(1, ptr)"}));
        EXPECT_EQ(rec::calls()[0].ints, (std::vector<int64_t>{1, generated.back()}));
        rec::unload_plugin(plugin_);
    }
    EXPECT_NE(generated[0], generated[1]);

    plugin_ = rec::load_plugin("lopmere.so");
    rec::clear_calls();
    plugin_.last();
    EXPECT_EQ(rec::call_texts_named("gl"), std::vector<std::string>{});
}

}  // namespace
