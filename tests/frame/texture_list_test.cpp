// The frame's texture list and exports from inside: the frame's source is
// built into this executable, with the hooks below standing in for an effect.
#include "frame/frame.h"
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

void init_effect() { globals.get("init_effect"); }
void build_render_order() { globals.get("build_render_order"); }
void teardown_effect() { globals.get("teardown_effect"); }

namespace {

class TextureList : public ::testing::Test {
protected:
    void SetUp() override { empty_list(); }
    void TearDown() override { empty_list(); }
    // The frame never frees the name copies it makes (a bitwise copy of an
    // entry may still use one); the fixture gives them back itself, so that
    // the leak checker reports only real leaks.
    static void empty_list() {
        for (texture_t& entry : textures)
            std::free(entry.name);
        std::vector<texture_t>().swap(textures);
        rec::reset();
    }
};

std::vector<const void*> pointers_of(const std::string& name) {
    std::vector<const void*> pointers;
    for (const rec::call_t& call : rec::calls())
        if (call.name == name)
            pointers.push_back(call.pointer);
    return pointers;
}

// What the generator found in the object it was called on.
struct seen_t {
    uint32_t texture = 1;
    char* name = reinterpret_cast<char*>(1);
    glm::ivec2 size{1, 1};
    unsigned char* pixels = reinterpret_cast<unsigned char*>(1);
    bool dirty = false;
};

TEST_F(TextureList, adding_generates_on_a_fresh_local_names_a_copy_and_appends_it) {
    struct add_case_t {
        const char* label;
        void (*add)(const char* name);
        std::string generator_call;
    };
    const add_case_t cases[] = {
        {"file", [](const char* name) { add_texture_file("images/grain.png", name); },
         "gen_fromfile(ptr, images/grain.png, 0)"},
        {"noise", [](const char* name) { add_texture_noise(glm::ivec2(16, 8), name); }, "gen_noise(ptr, 16, 8)"},
    };
    static unsigned char pixels[4];
    for (const add_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        empty_list();
        seen_t seen;
        rec::on_texture_call([&seen](const std::string& method, texture_t* t) {
            if (method.rfind("gen_", 0) != 0)
                return;
            seen = {t->texture, t->name, t->size, t->pixels, t->dirty};
            // What a generator makes of the object; the entry keeps it.
            t->texture = 7;
            t->size = glm::ivec2(16, 8);
            t->pixels = pixels;
            t->dirty = false;
        });
        char name[] = "grain";

        c.add(name);

        // The presets of the inline construction, the name still unset.
        EXPECT_EQ(seen.texture, 0u);
        EXPECT_EQ(seen.name, nullptr);
        EXPECT_EQ(seen.size, glm::ivec2(0, 0));
        EXPECT_EQ(seen.pixels, nullptr);
        EXPECT_TRUE(seen.dirty);

        EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{c.generator_call, "~texture_t(ptr)"}));
        const std::vector<const void*> generated = pointers_of(c.generator_call.substr(0, c.generator_call.find('(')));
        EXPECT_EQ(pointers_of("~texture_t"), generated) << "the local object is the one destroyed";

        ASSERT_EQ(textures.size(), 1u);
        const texture_t& entry = textures[0];
        EXPECT_NE(static_cast<const void*>(&entry), generated[0]);
        EXPECT_EQ(entry.texture, 7u);
        EXPECT_EQ(entry.size, glm::ivec2(16, 8));
        EXPECT_EQ(entry.pixels, pixels);
        EXPECT_FALSE(entry.dirty);
        ASSERT_NE(entry.name, nullptr);
        EXPECT_NE(entry.name, name);
        EXPECT_STREQ(entry.name, "grain");
        name[0] = 'X';
        EXPECT_STREQ(entry.name, "grain") << "the entry holds its own copy";
    }
}

TEST_F(TextureList, growth_moves_entries_and_destroys_each_old_entry_once) {
    const char* const names[] = {"a", "b", "c", "d"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::vector<const void*> old_entries = [] {
            std::vector<const void*> p;
            for (const texture_t& t : textures)
                p.push_back(&t);
            return p;
        }();
        const bool grows = textures.size() == textures.capacity();
        rec::clear_calls();
        // When an old entry is destroyed, the next old entry is marked: it
        // shows in the new storage only if it is copied after that
        // destruction, as each entry is copied and then destroyed in turn.
        const texture_t* old_end = textures.data() + textures.size();
        rec::on_texture_call([k, old_end](const std::string& method, texture_t* t) {
            if (method == "gen_noise")
                t->texture = 100 + k;
            if (method == "~texture_t" && t + 1 < old_end)
                t[1].levels = 7;
        });

        add_texture_noise(glm::ivec2(k + 1, 1), names[k]);

        // Old entries go, in order, before the local object; no entry is
        // destroyed when the storage has room.
        std::vector<const void*> destroyed = pointers_of("~texture_t");
        ASSERT_FALSE(destroyed.empty());
        EXPECT_EQ(destroyed.back(), pointers_of("gen_noise").at(0));
        destroyed.pop_back();
        EXPECT_EQ(destroyed, grows ? old_entries : std::vector<const void*>{});
        if (grows && !old_entries.empty()) {
            EXPECT_NE(static_cast<const void*>(textures.data()), old_entries[0]);
        }

        ASSERT_EQ(textures.size(), static_cast<size_t>(k + 1));
        for (int e = 0; e <= k; ++e) {
            EXPECT_EQ(textures[e].texture, static_cast<uint32_t>(100 + e)) << "entry " << e << " copied bitwise";
            EXPECT_STREQ(textures[e].name, names[e]) << "entry " << e << " keeps its name";
        }
        for (size_t e = 1; grows && e < old_entries.size(); ++e)
            EXPECT_EQ(textures[e].levels, 7) << "entry " << e << " copied after entry " << e - 1 << " was destroyed";
        for (texture_t& t : textures)
            t.levels = 0;
    }
    // One local per add, plus the old entries at growth from 1 and from 2.
    EXPECT_EQ(rec::texture_destructor_calls(), 4 + 1 + 2);

    // The entries as the host sees them now: at their current addresses.
    rec::clear_calls();
    run();
    std::vector<const void*> current;
    for (const texture_t& t : textures)
        current.push_back(&t);
    EXPECT_EQ(pointers_of("op_texsrc"), current);
}

TEST_F(TextureList, a_failing_generator_leaves_the_list_as_it_was) {
    add_texture_noise(glm::ivec2(1, 1), "kept");
    const texture_t before = textures[0];
    rec::reset();
    rec::on_texture_call([](const std::string& method, texture_t*) {
        if (method == "gen_fromfile")
            throw std::runtime_error("cannot read");
    });

    EXPECT_THROW(add_texture_file("missing.png", "lost"), std::runtime_error);

    EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{"gen_fromfile(ptr, missing.png, 0)", "~texture_t(ptr)"}));
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&textures[0]), static_cast<const void*>(&before), sizeof before), 0);
}

TEST_F(TextureList, run_publishes_entries_in_order_and_last_cleans_them_up_before_teardown) {
    add_texture_noise(glm::ivec2(1, 1), "first");
    add_texture_noise(glm::ivec2(2, 2), "second");
    const void* e0 = &textures[0];
    const void* e1 = &textures[1];
    rec::clear_calls();

    run();
    EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{"update(ptr)", "op_texsrc(ptr)", "op_return()",
                                                           "update(ptr)", "op_texsrc(ptr)", "op_return()"}));
    EXPECT_EQ(pointers_of("update"), (std::vector<const void*>{e0, e1}));
    EXPECT_EQ(pointers_of("op_texsrc"), (std::vector<const void*>{e0, e1}));
    EXPECT_EQ(gr2.requested_inputs.size(), 1u) << "registration follows the publishing";

    rec::clear_calls();
    last();
    EXPECT_EQ(rec::call_texts(), (std::vector<std::string>{"cleanup(ptr)", "cleanup(ptr)", "get(teardown_effect)"}));
    EXPECT_EQ(pointers_of("cleanup"), (std::vector<const void*>{e0, e1}));
    EXPECT_EQ(textures.size(), 2u) << "the entries stay until unload";
}

TEST_F(TextureList, first_keeps_its_argument_and_then_runs_init_effect) {
    int host_object = 0;
    for (void* arg : {static_cast<void*>(&host_object), static_cast<void*>(nullptr)}) {
        rec::clear_calls();
        first(arg);
        EXPECT_EQ(host_arg, arg);
        EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(init_effect)"});
    }
}

TEST(CopyStringN, copies_n_bytes_and_appends_a_nul) {
    struct copy_case_t {
        const char* label;
        const char* source;
        size_t n;
        std::vector<char> expected;  // the n + 1 bytes of the block
    };
    const copy_case_t cases[] = {
        {"prefix", "abcdef", 3, {'a', 'b', 'c', '\0'}},
        {"zero_bytes", "abc", 0, {'\0'}},
        {"nul_inside_is_copied", "a\0b", 3, {'a', '\0', 'b', '\0'}},
    };
    for (const copy_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        char* copy = copy_string_n(c.source, c.n);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(static_cast<const void*>(copy), static_cast<const void*>(c.source));
        EXPECT_EQ(std::vector<char>(copy, copy + c.n + 1), c.expected);
        std::free(copy);
    }
}

TEST(CopyStringN, a_size_whose_block_cannot_be_had_gives_null) {
    // n + 1 bytes for the largest n would wrap to a 0-byte block.
    EXPECT_EQ(copy_string_n("abc", SIZE_MAX), nullptr);
}

}  // namespace
