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

// Loads, runs `first` with `arg`, and gives back what it recorded; the plug-in
// is unloaded again so that the next load starts from its static state.
std::vector<std::string> calls_of_first(const char* file, void* arg) {
    rec::reset();
    script_accepting_rand();
    rec::plugin_t plugin = rec::load_plugin(file);
    if (plugin.handle == nullptr)
        return {};
    plugin.first(arg);
    std::vector<std::string> texts = rec::call_texts();
    plugin.last();
    rec::reset();
    rec::unload_plugin(plugin);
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
    for (const char* file : PLUGINS) {
        SCOPED_TRACE(file);
        rec::reset();
        script_accepting_rand();
        rec::plugin_t plugin = rec::load_plugin(file);
        ASSERT_NE(plugin.handle, nullptr);
        plugin.first(nullptr);
        rec::clear_calls();

        plugin.run();
        EXPECT_EQ(rec::call_texts(), std::vector<std::string>{});
        EXPECT_EQ(gr2.requested_inputs.size(), 1u);

        plugin.last();
        EXPECT_EQ(rec::call_texts_named("update"), std::vector<std::string>{});
        EXPECT_EQ(rec::call_texts_named("cleanup"), std::vector<std::string>{});
        rec::reset();
        rec::unload_plugin(plugin);
    }

    // The test effect's teardown is one parameter read: that is all of last.
    rec::plugin_t probe = rec::load_plugin(FRAME_PROBE_PLUGIN);
    probe.first(nullptr);
    rec::clear_calls();
    probe.last();
    EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(probe.teardown_effect)"});
    rec::unload_plugin(probe);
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
