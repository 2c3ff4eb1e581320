// The plug-in frame: exports, texture list and product registration.
#include "frame/frame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#ifndef PRODUCT_KEY
#error "PRODUCT_KEY must be defined by the plug-in's build"
#endif

// The frame's globals are initialised ahead of the effect's (priority 101 runs
// before every default-priority initialiser), so their destructors are
// registered first and run last at unload: the effect's containers go first,
// then the shader, then the texture list.
void* host_arg = nullptr;
std::vector<texture_t> textures __attribute__((init_priority(101)));
// shader_t has no constructor of its own: this object stays all zero (static
// storage) until the host builds it; only its destructor is registered.
shader_t shader __attribute__((init_priority(101)));

namespace {

[[noreturn]] void productlist_full() {
    std::printf("no free space in productlist\n");
    std::exit(1);
}

// Linear probing from the key's home slot: the key is found where it stands,
// or claimed at the first free slot; 100 slots of other keys end the process.
int find_or_claim(uint64_t (&table)[PRODUCTLIST_SIZE], uint64_t key, bool& claimed) {
    int slot = static_cast<int>(key % PRODUCTLIST_SIZE);
    for (int examined = 0; examined < PRODUCTLIST_SIZE; ++examined) {
        if (table[slot] == key) {
            claimed = false;
            return slot;
        }
        if (table[slot] == 0) {
            table[slot] = key;
            claimed = true;
            return slot;
        }
        slot = (slot + 1) % PRODUCTLIST_SIZE;
    }
    productlist_full();
}

void add_texture(texture_t& local, const char* name) {
    local.name = strdup(name);
    textures.push_back(local);
}

}  // namespace

void mod_run() {
    bool claimed = false;

    const int p = find_or_claim(gr2.product_keys, PRODUCT_KEY, claimed);
    gr2.current_product = p;
    if (claimed)
        gr2.products[p].flags = 0;
    product_t& record = gr2.products[gr2.current_product];

    const int output = find_or_claim(gr2.name_keys, PRODUCT_KEY, claimed);
    record.outputs.set(output);
    gr2.name_producer[output] = gr2.current_product;

    const int input = find_or_claim(gr2.name_keys, INPUT_KEY, claimed);
    record.inputs.set(input);
    gr2.name_consumers[input].set(gr2.current_product);
    gr2.requested_inputs.push_back(input);

    // Copy-assignment builds a temporary from `local`, swaps it with the
    // record's object and destroys the temporary, which then holds whatever
    // the record held before (this plug-in's own object after the first frame).
    const std::function<void()> local = [] { build_render_order(); };
    record.fn = local;

    gr2.current_product = -1;
}

void add_texture_file(const char* path, const char* name) {
    texture_t local;
    local.gen_fromfile(path, false);
    add_texture(local, name);
}

void add_texture_noise(glm::ivec2 size, const char* name) {
    texture_t local;
    local.gen_noise(size);
    add_texture(local, name);
}

char* copy_string_n(const void* source, size_t n) {
    // For the largest n, n + 1 wraps to 0: no block of n + 1 bytes can be had,
    // so it fails as an allocation does instead of copying into a 0-byte block.
    if (n == SIZE_MAX)
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, source, n);
    copy[n] = '\0';
    return copy;
}

void publish_textures() {
    for (texture_t& entry : textures) {
        entry.update();
        gr.op_texsrc(&entry);
        gr.op_return();
    }
}

void cleanup_textures() {
    for (texture_t& entry : textures)
        entry.cleanup();
}

extern "C" {

void first(void* arg) {
    host_arg = arg;
    init_effect();
}

void run() {
    publish_textures();
    mod_run();
}

void last() {
    cleanup_textures();
    teardown_effect();
}

}  // extern "C"
