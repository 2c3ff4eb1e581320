// The plug-in's life from load to unload, seen through the host calls it
// makes: the real plug-in files, and the test plug-in whose hooks report.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const PLUGINS[] = {"zorvane.so", "quelde.so", "brantic.so", "lopmere.so", FRAME_PROBE_PLUGIN};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { rec::reset(); }
    void TearDown() override { rec::reset(); }
};

// rand answering 128 everywhere: the spark burst's direction sampling
// rejects every candidate outside the unit ball and would draw forever from
// the recording host's default of 0, which puts all three coordinates at -1.
void script_accepting_rand() {
    rec::script_rand({}, 128);
}

// A fresh load of the plug-in, `first` run with `arg`.
rec::plugin_t started(const char* file, void* arg = nullptr) {
    rec::reset();
    script_accepting_rand();
    rec::plugin_t plugin = rec::load_plugin(file);
    if (plugin.handle != nullptr)
        plugin.first(arg);
    return plugin;
}

// last, then unload, so that the next load starts from the static state.
void stopped(rec::plugin_t& plugin) {
    plugin.last();
    rec::reset();
    rec::unload_plugin(plugin);
}

// What `first` recorded.
std::vector<std::string> calls_of_first(const char* file, void* arg) {
    rec::plugin_t plugin = started(file, arg);
    if (plugin.handle == nullptr)
        return {};
    std::vector<std::string> texts = rec::call_texts();
    stopped(plugin);
    return texts;
}

TEST_F(Lifecycle, first_with_null_argument_does_what_it_does_with_any_pointer) {
    int host_object = 0;
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        EXPECT_EQ(calls_of_first(file, nullptr), calls_of_first(file, &host_object));
    }
}

TEST_F(Lifecycle, empty_texture_list_run_goes_straight_to_registration_and_last_to_teardown) {
    // With no texture entries, run records nothing before the registration,
    // and last makes the effect's teardown calls and nothing else.
    const std::vector<std::string> deletes_both = {"glDeleteVertexArrays(1, ptr)", "glDeleteBuffers(1, ptr)"};
    const struct {
        const char* file;
        std::vector<std::string> last;
    } cases[] = {
        {"zorvane.so", deletes_both},
        {"quelde.so", deletes_both},
        {"brantic.so", deletes_both},
        {"lopmere.so", {"glDeleteSamplers(1, ptr)"}},
        {FRAME_PROBE_PLUGIN, {"get(probe.teardown_effect)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rec::plugin_t plugin = started(c.file);
        ASSERT_NE(plugin.handle, nullptr);
        rec::clear_calls();

        plugin.run();
        EXPECT_EQ(rec::call_texts(), std::vector<std::string>{});
        EXPECT_EQ(gr2.requested_inputs.size(), 1u);

        rec::clear_calls();
        plugin.last();
        EXPECT_EQ(rec::call_texts(), c.last);
        rec::reset();
        rec::unload_plugin(plugin);
    }
}

TEST_F(Lifecycle, one_shader_object_is_built_recorded_and_asked_for_locations) {
    // The frame's shader: `first` builds it, the draw block hands its very
    // address to op_shader, and the callbacks ask it for every location.
    const struct {
        const char* file;
        size_t uniforms;  // locations the callbacks ask for
    } effects[] = {{"zorvane.so", 3}, {"quelde.so", 3}, {"brantic.so", 5}, {"lopmere.so", 0}};
    for (const auto& e : effects) {
        SCOPED_TRACE(e.file);
        rec::plugin_t plugin = started(e.file);
        ASSERT_NE(plugin.handle, nullptr);
        rec::set_param("effureso", 64.0f, 32.0f);
        plugin.run();
        rec::call_products();
        rec::run_recorded_callbacks();

        ASSERT_EQ(rec::shader_builds().size(), 1u);
        const shader_t* built = rec::shader_builds()[0].shader;
        EXPECT_NE(built, nullptr);
        EXPECT_EQ(rec::calls_named("createshaders").at(0).pointer, built);
        const std::vector<rec::call_t> recorded = rec::calls_named("op_shader");
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].pointer, built);
        const std::vector<rec::call_t> uniforms = rec::calls_named("uniform");
        EXPECT_EQ(uniforms.size(), e.uniforms);
        for (const rec::call_t& uniform : uniforms)
            EXPECT_EQ(uniform.pointer, built) << uniform.text;
        stopped(plugin);
    }
}

TEST_F(Lifecycle, unload_without_first_destroys_the_all_zero_shader) {
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        rec::reset();
        rec::plugin_t plugin = rec::load_plugin(file);
        ASSERT_NE(plugin.handle, nullptr);
        rec::unload_plugin(plugin);

        const std::vector<rec::call_t>& calls = rec::calls();
        ASSERT_EQ(rec::shader_destructor_calls(), 1);
        EXPECT_EQ(rec::texture_destructor_calls(), 0);
        // No GL call and no other host call; the test effect's global reports
        // its own destruction first.
        std::vector<std::string> expected = {"~shader_t(ptr)"};
        if (std::string(file) == FRAME_PROBE_PLUGIN)
            expected.insert(expected.begin(), "get(probe.effect_global_destroyed)");
        EXPECT_EQ(rec::call_texts(), expected);
        for (const rec::call_t& call : calls) {
            if (call.name == "~shader_t") {
                EXPECT_EQ(call.ints, std::vector<int64_t>(sizeof(shader_t), 0)) << "all zero when destroyed";
            }
        }
    }
}

TEST_F(Lifecycle, unload_destroys_effect_globals_then_shader_then_texture_entries_in_order) {
    rec::plugin_t plugin = rec::load_plugin(FRAME_PROBE_PLUGIN);
    ASSERT_NE(plugin.handle, nullptr);
    rec::set_param("probe.textures", 3.0f);
    plugin.first(nullptr);
    rec::clear_calls();
    plugin.run();
    std::vector<const void*> entries;
    for (const rec::call_t& call : rec::calls())
        if (call.name == "op_texsrc")
            entries.push_back(call.pointer);
    ASSERT_EQ(entries.size(), 3u);
    plugin.last();
    rec::reset();
    // The frame never frees its name copies; give them back after the
    // entries are gone, so that the leak checker reports only real leaks.
    std::vector<char*> names;
    rec::on_texture_call([&names](const std::string& method, texture_t* t) {
        if (method == "~texture_t")
            names.push_back(t->name);
    });

    rec::unload_plugin(plugin);
    rec::on_texture_call(nullptr);
    for (char* name : names)
        std::free(name);

    EXPECT_EQ(rec::call_texts(),
              (std::vector<std::string>{"get(probe.effect_global_destroyed)", "~shader_t(ptr)", "~texture_t(ptr)",
                                        "~texture_t(ptr)", "~texture_t(ptr)"}));
    std::vector<const void*> destroyed;
    for (const rec::call_t& call : rec::calls())
        if (call.name == "~texture_t")
            destroyed.push_back(call.pointer);
    EXPECT_EQ(destroyed, entries);
}

}  // namespace
