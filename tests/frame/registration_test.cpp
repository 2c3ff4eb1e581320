// Product registration as the host sees it: what run() writes into gr2, slot
// by slot, for the real plug-in files and the test plug-in.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t ZORVANE_KEY = 0x26f3bd5aef6709d4ull;
constexpr uint64_t QUELDE_KEY = 0x383a1d805a0f3a8dull;
constexpr uint64_t BRANTIC_KEY = 0xb16b2f7c35d138fbull;
constexpr uint64_t LOPMERE_KEY = 0xce6e3d22fbe47043ull;
constexpr uint64_t INPUT_KEY = 0x33760388d3941578ull;
constexpr uint64_t PROBE_KEY = 0x70726f626500004aull;  // home slot 50

// A key no plug-in carries, different for every slot.
uint64_t other_key(int slot) { return 0x0100000000000000ull + static_cast<uint64_t>(slot); }

// The bytes of gr2 up to the request list, which is compared by content.
constexpr size_t TABLES_BYTES = 12408;
using snapshot_t = std::vector<unsigned char>;

snapshot_t snapshot() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&gr2);
    return snapshot_t(bytes, bytes + TABLES_BYTES);
}

// The field of gr2 that holds byte `offset`.
std::string field_at(size_t offset) {
    auto indexed = [](const char* name, size_t index) { return std::string(name) + "[" + std::to_string(index) + "]"; };
    if (offset < 800) return indexed("name_keys", offset / 8);
    if (offset < 1200) return indexed("name_producer", (offset - 800) / 4);
    if (offset < 2800) return "host_private";
    if (offset < 4400) return indexed("name_consumers", (offset - 2800) / 16);
    if (offset < 5200) return indexed("product_keys", (offset - 4400) / 8);
    if (offset < 12400) {
        const size_t within = (offset - 5200) % 72;
        const std::string record = indexed("products", (offset - 5200) / 72);
        if (within < 16) return record + ".outputs";
        if (within < 32) return record + ".inputs";
        if (within < 48) return record + ".fn.storage";
        if (within < 56) return record + ".fn.manager";
        if (within < 64) return record + ".fn.invoker";
        if (within < 66) return record + ".flags";
        return record + ".padding";
    }
    if (offset < 12404) return "current_product";
    return "padding";
}

// Fields whose bytes differ from `before`. The storage of the function object
// carries no meaning (it is whatever the copied temporary held), so it is left
// out.
std::set<std::string> changed_fields(const snapshot_t& before) {
    const snapshot_t after = snapshot();
    std::set<std::string> fields;
    for (size_t offset = 0; offset < TABLES_BYTES; ++offset) {
        if (before[offset] == after[offset])
            continue;
        const std::string field = field_at(offset);
        if (field.find(".fn.storage") == std::string::npos)
            fields.insert(field);
    }
    return fields;
}

std::bitset<PRODUCTLIST_SIZE> only_bit(int bit) {
    std::bitset<PRODUCTLIST_SIZE> bits;
    bits.set(bit);
    return bits;
}

// What a host leaves in a list before a plug-in registers: bytes the plug-in
// must not touch, and values it must overwrite.
void fill_host_leftovers() {
    std::memset(gr2.host_private, 0x5a, sizeof gr2.host_private);
    for (int slot = 0; slot < PRODUCTLIST_SIZE; ++slot) {
        gr2.name_producer[slot] = -7;
        gr2.products[slot].flags = 0xa5a5;
    }
    gr2.current_product = 55;
}

using manager_t = bool (*)(std::_Any_data&, const std::_Any_data&, std::_Manager_operation);
using invoker_t = void (*)(const std::_Any_data&);

manager_t manager_of(const std::function<void()>& fn) {
    manager_t manager;
    std::memcpy(&manager, reinterpret_cast<const unsigned char*>(&fn) + 16, sizeof manager);
    return manager;
}

invoker_t invoker_of(const std::function<void()>& fn) {
    invoker_t invoker;
    std::memcpy(&invoker, reinterpret_cast<const unsigned char*>(&fn) + 24, sizeof invoker);
    return invoker;
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override { rec::reset(); }
    void TearDown() override {
        // The records hold function objects of the plug-ins: forget them
        // before the plug-ins go.
        rec::reset();
        for (rec::plugin_t& plugin : plugins_)
            rec::unload_plugin(plugin);
    }
    rec::plugin_t& load(const char* file) {
        plugins_.push_back(rec::load_plugin(file));
        return plugins_.back();
    }

private:
    std::vector<rec::plugin_t> plugins_;
};

struct registration_case_t {
    const char* label;
    const char* plugin;
    uint64_t key;
    std::vector<std::pair<int, uint64_t>> product_keys;  // what the list holds before
    std::vector<std::pair<int, uint64_t>> name_keys;
    int product;  // slots the registration ends on
    int output;
    int input;
    bool product_claimed;
    bool output_claimed;
    bool input_claimed;
};

TEST_F(Registration, one_registration_writes_exactly_its_slots_and_bits) {
    const registration_case_t cases[] = {
        // In an all-zero list the spark burst's own output name takes home slot
        // 28, so its input goes one further.
        {"zorvane_all_zero", "zorvane.so", ZORVANE_KEY, {}, {}, 28, 28, 29, true, true, true},
        {"quelde_all_zero", "quelde.so", QUELDE_KEY, {}, {}, 25, 25, 28, true, true, true},
        {"brantic_all_zero", "brantic.so", BRANTIC_KEY, {}, {}, 99, 99, 28, true, true, true},
        {"lopmere_all_zero", "lopmere.so", LOPMERE_KEY, {}, {}, 39, 39, 28, true, true, true},
        {"probe_all_zero", FRAME_PROBE_PLUGIN, PROBE_KEY, {}, {}, 50, 50, 28, true, true, true},
        // Slot 99 is followed by slot 0.
        {"brantic_wraps_from_99_to_0", "brantic.so", BRANTIC_KEY,
         {{99, other_key(99)}}, {{99, other_key(99)}}, 0, 0, 28, true, true, true},
        // A free slot between the home slot and the key's slot: the key is
        // claimed again there and stands twice.
        {"product_key_stands_twice", "zorvane.so", ZORVANE_KEY,
         {{28, other_key(28)}, {30, ZORVANE_KEY}}, {}, 29, 28, 29, true, true, true},
        {"input_key_stands_twice", "lopmere.so", LOPMERE_KEY,
         {}, {{28, other_key(28)}, {30, INPUT_KEY}}, 39, 39, 29, true, true, true},
        // Found or claimed is decided per table.
        {"product_found_names_claimed", "zorvane.so", ZORVANE_KEY,
         {{28, ZORVANE_KEY}}, {}, 28, 28, 29, false, true, true},
        {"product_claimed_names_found", "zorvane.so", ZORVANE_KEY,
         {}, {{28, ZORVANE_KEY}, {29, INPUT_KEY}}, 28, 28, 29, true, false, false},
        {"keys_found_past_other_keys", "quelde.so", QUELDE_KEY,
         {{25, other_key(25)}, {26, QUELDE_KEY}}, {{25, other_key(25)}, {26, QUELDE_KEY}, {28, INPUT_KEY}},
         26, 26, 28, false, false, false},
    };
    for (const registration_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        rec::reset();
        rec::plugin_t& plugin = load(c.plugin);
        ASSERT_NE(plugin.handle, nullptr);
        fill_host_leftovers();
        for (const auto& [slot, key] : c.product_keys)
            gr2.product_keys[slot] = key;
        for (const auto& [slot, key] : c.name_keys)
            gr2.name_keys[slot] = key;
        const snapshot_t before = snapshot();

        plugin.run();

        const std::string p = "[" + std::to_string(c.product) + "]";
        std::set<std::string> expected = {
            "current_product",
            "name_producer[" + std::to_string(c.output) + "]",
            "name_consumers[" + std::to_string(c.input) + "]",
            "products" + p + ".outputs",
            "products" + p + ".inputs",
            "products" + p + ".fn.manager",
            "products" + p + ".fn.invoker",
        };
        if (c.product_claimed) {
            expected.insert("product_keys" + p);
            expected.insert("products" + p + ".flags");
        }
        if (c.output_claimed)
            expected.insert("name_keys[" + std::to_string(c.output) + "]");
        if (c.input_claimed)
            expected.insert("name_keys[" + std::to_string(c.input) + "]");
        EXPECT_EQ(changed_fields(before), expected);

        EXPECT_EQ(gr2.product_keys[c.product], c.key);
        EXPECT_EQ(gr2.name_keys[c.output], c.key);
        EXPECT_EQ(gr2.name_keys[c.input], INPUT_KEY);
        EXPECT_EQ(gr2.name_producer[c.output], c.product);
        EXPECT_EQ(gr2.name_consumers[c.input], only_bit(c.product));
        const product_t& record = gr2.products[c.product];
        EXPECT_EQ(record.outputs, only_bit(c.output));
        EXPECT_EQ(record.inputs, only_bit(c.input));
        EXPECT_EQ(record.flags, c.product_claimed ? 0 : 0xa5a5);
        EXPECT_TRUE(static_cast<bool>(record.fn));
        EXPECT_EQ(gr2.current_product, -1);
        EXPECT_EQ(gr2.requested_inputs, std::vector<int32_t>{c.input});
        // Registration is plain memory work: no host call at all.
        EXPECT_TRUE(rec::calls().empty());
    }
}

TEST_F(Registration, claiming_a_slot_keeps_what_the_host_left_in_the_record) {
    rec::plugin_t& plugin = load("zorvane.so");
    gr2.products[28].outputs.set(3);
    gr2.products[28].inputs.set(77);
    plugin.run();
    EXPECT_EQ(gr2.products[28].outputs, only_bit(3) | only_bit(28));
    EXPECT_EQ(gr2.products[28].inputs, only_bit(77) | only_bit(29));
}

TEST_F(Registration, spark_burst_and_wave_ripple_share_home_slot_28_in_either_order) {
    struct slots_t {
        int product, output, input;
    };
    struct order_case_t {
        const char* label;
        const char* first_file;
        const char* second_file;
        slots_t zorvane, lopmere;
        std::vector<int32_t> requested;
    };
    const order_case_t cases[] = {
        {"zorvane_first", "zorvane.so", "lopmere.so", {28, 28, 29}, {39, 39, 29}, {29, 29}},
        // The wave ripple's input takes name slot 28 first: the spark burst's
        // output name moves on to 29 and its input is found at 28.
        {"lopmere_first", "lopmere.so", "zorvane.so", {28, 29, 28}, {39, 39, 28}, {28, 28}},
    };
    for (const order_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        rec::reset();
        load(c.first_file).run();
        load(c.second_file).run();
        for (const auto& [key, s] : {std::pair{ZORVANE_KEY, c.zorvane}, std::pair{LOPMERE_KEY, c.lopmere}}) {
            EXPECT_EQ(gr2.product_keys[s.product], key);
            EXPECT_EQ(gr2.name_keys[s.output], key);
            EXPECT_EQ(gr2.name_producer[s.output], s.product);
            EXPECT_EQ(gr2.products[s.product].outputs, only_bit(s.output));
            EXPECT_EQ(gr2.products[s.product].inputs, only_bit(s.input));
            EXPECT_TRUE(gr2.name_consumers[s.input].test(s.product));
        }
        EXPECT_EQ(gr2.name_keys[c.requested[0]], INPUT_KEY);
        EXPECT_EQ(gr2.name_consumers[c.requested[0]], only_bit(28) | only_bit(39));
        EXPECT_EQ(gr2.requested_inputs, c.requested);
    }
}

TEST_F(Registration, second_call_finds_all_keys_and_replaces_the_function_object) {
    rec::plugin_t& plugin = load("zorvane.so");
    plugin.run();
    const snapshot_t after_first = snapshot();
    const manager_t plugin_manager = manager_of(gr2.products[28].fn);

    // Stand a counting manager in front of the plug-in's, to see what the
    // second registration asks of the record's previous object.
    static manager_t forward_to;
    static std::vector<int> requests;
    forward_to = plugin_manager;
    requests.clear();
    const manager_t counting = [](std::_Any_data& dest, const std::_Any_data& source, std::_Manager_operation op) {
        requests.push_back(static_cast<int>(op));
        return forward_to(dest, source, op);
    };
    std::memcpy(reinterpret_cast<unsigned char*>(&gr2.products[28].fn) + 16, &counting, sizeof counting);

    plugin.run();

    EXPECT_EQ(requests, std::vector<int>{std::__destroy_functor});
    EXPECT_EQ(manager_of(gr2.products[28].fn), plugin_manager);
    EXPECT_EQ(changed_fields(after_first), std::set<std::string>{});
    EXPECT_EQ(gr2.requested_inputs, (std::vector<int32_t>{29, 29}));
}

TEST_F(Registration, registration_destroys_the_host_object_the_record_held) {
    rec::plugin_t& plugin = load("lopmere.so");
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    gr2.products[39].fn = [token] {};
    token.reset();
    ASSERT_FALSE(watch.expired());

    plugin.run();

    EXPECT_TRUE(watch.expired());
    EXPECT_NE(manager_of(gr2.products[39].fn), nullptr);
}

TEST_F(Registration, the_function_object_is_each_plug_ins_own_and_its_copies_run_the_builder) {
    load("zorvane.so").run();
    load("quelde.so").run();
    load(FRAME_PROBE_PLUGIN).run();
    // Each deliverable stores a callable of its own type: the type
    // information is its own object, not one the deliverables share.
    const std::type_info& zorvane_type = gr2.products[28].fn.target_type();
    EXPECT_NE(zorvane_type, typeid(void)) << "the record holds a callable";
    EXPECT_NE(&zorvane_type, &gr2.products[25].fn.target_type());

    // A copy the host makes and destroys runs the builder, and so does the
    // record's object afterwards: the callable has no state to share or lose.
    {
        const std::function<void()> copy = gr2.products[50].fn;
        rec::clear_calls();
        copy();
        EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(probe.build_render_order)"});
    }
    rec::clear_calls();
    gr2.products[50].fn();
    EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(probe.build_render_order)"});
}

TEST_F(Registration, calling_the_function_object_runs_the_effect_builder_only) {
    rec::plugin_t& plugin = load(FRAME_PROBE_PLUGIN);
    plugin.run();
    rec::clear_calls();

    gr2.products[50].fn();
    EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(probe.build_render_order)"});

    // The invoker ignores the storage's bytes.
    rec::clear_calls();
    std::_Any_data scribbled;
    std::memset(static_cast<void*>(&scribbled), 0xcd, sizeof scribbled);
    invoker_of(gr2.products[50].fn)(scribbled);
    EXPECT_EQ(rec::call_texts(), std::vector<std::string>{"get(probe.build_render_order)"});
}

// ------------------------------------------------------------ a table without room

// Runs the plug-in's registration in a child whose standard output goes to
// its standard error, where the death test looks.
void run_with_stdout_on_stderr(const rec::plugin_t& plugin) {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    plugin.run();
}

TEST_F(Registration, a_full_table_ends_the_process_with_status_1) {
    struct full_case_t {
        const char* label;
        std::function<void()> fill;
    };
    const full_case_t cases[] = {
        {"product_keys_full", [] { for (int s = 0; s < 100; ++s) gr2.product_keys[s] = other_key(s); }},
        {"name_keys_full", [] { for (int s = 0; s < 100; ++s) gr2.name_keys[s] = other_key(s); }},
        // The output name is found; the input search then sees 100 other keys.
        {"name_keys_full_but_own_output",
         [] {
             for (int s = 0; s < 100; ++s) gr2.name_keys[s] = other_key(s);
             gr2.name_keys[28] = ZORVANE_KEY;
         }},
    };
    for (const full_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        rec::reset();
        rec::plugin_t& plugin = load("zorvane.so");
        c.fill();
        EXPECT_EXIT(run_with_stdout_on_stderr(plugin), ::testing::ExitedWithCode(1),
                    "^no free space in productlist\n$");
    }
}

TEST_F(Registration, one_free_slot_anywhere_is_enough) {
    rec::plugin_t& plugin = load("zorvane.so");
    // Slot 27 is the 100th slot examined from home slot 28.
    for (int free_slot : {27, 28, 0, 99, 63}) {
        SCOPED_TRACE(free_slot);
        rec::reset();
        for (int s = 0; s < 100; ++s)
            gr2.product_keys[s] = s == free_slot ? 0 : other_key(s);
        plugin.run();
        EXPECT_EQ(gr2.product_keys[free_slot], ZORVANE_KEY);
        EXPECT_EQ(gr2.name_producer[28], free_slot);
        EXPECT_EQ(gr2.current_product, -1);
    }

    // Name slots: the output claims the last free slot (the 99th examined),
    // the input is found in the 100th.
    rec::reset();
    for (int s = 0; s < 100; ++s)
        gr2.name_keys[s] = other_key(s);
    gr2.name_keys[26] = 0;
    gr2.name_keys[27] = INPUT_KEY;
    plugin.run();
    EXPECT_EQ(gr2.name_keys[26], ZORVANE_KEY);
    EXPECT_EQ(gr2.products[28].outputs, only_bit(26));
    EXPECT_EQ(gr2.products[28].inputs, only_bit(27));
    EXPECT_EQ(gr2.requested_inputs, std::vector<int32_t>{27});
}

}  // namespace
