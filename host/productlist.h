// The host's product list `gr2`: fixed tables that the plug-ins write straight
// into while they register their products, and that the host's order solver
// reads afterwards. Host and plug-ins share this memory, so the layout below
// is checked byte for byte.
//
// Keys are non-zero 64-bit name keys; 0 marks a free slot. A key's home slot is
// the key, as an unsigned number, modulo PRODUCTLIST_SIZE. Bit sets hold slot
// numbers 0..99 (bit b is bit b % 32 of the little-endian word b / 32).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr int PRODUCTLIST_SIZE = 100;

struct product_t {
    std::bitset<PRODUCTLIST_SIZE> outputs;  // 0: bit [output name slot]
    std::bitset<PRODUCTLIST_SIZE> inputs;   // 16: bit [input name slot]
    std::function<void()> fn;               // 32: records the product's render order
    uint16_t flags;                         // 64: cleared when the slot is claimed
};

struct productlist_t {
    uint64_t name_keys[PRODUCTLIST_SIZE];        // 0: data name keys
    int32_t name_producer[PRODUCTLIST_SIZE];     // 800: [name slot] = producing product slot
    uint8_t host_private[1600];                  // 1200: the host's, never touched by plug-ins
    std::bitset<PRODUCTLIST_SIZE> name_consumers[PRODUCTLIST_SIZE];  // 2800: [name slot] bit [product slot]
    uint64_t product_keys[PRODUCTLIST_SIZE];     // 4400: product keys
    product_t products[PRODUCTLIST_SIZE];        // 5200: one record per product slot
    int32_t current_product;                     // 12400: slot during registration, -1 after
    std::vector<int32_t> requested_inputs;       // 12408: one input name slot per registration
};

// offsetof on these non-standard-layout types is what g++ lays out; the checks
// guard the memory that host and plug-ins both read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(std::bitset<PRODUCTLIST_SIZE>) == 16, "100-bit set is 16 bytes");
static_assert(sizeof(std::function<void()>) == 32, "function wrapper is 32 bytes");
static_assert(sizeof(std::vector<int32_t>) == 24, "vector is three pointers");
static_assert(offsetof(product_t, outputs) == 0, "product_t::outputs");
static_assert(offsetof(product_t, inputs) == 16, "product_t::inputs");
static_assert(offsetof(product_t, fn) == 32, "product_t::fn");
static_assert(offsetof(product_t, flags) == 64, "product_t::flags");
static_assert(sizeof(product_t) == 72, "product_t is 72 bytes");
static_assert(offsetof(productlist_t, name_keys) == 0, "productlist_t::name_keys");
static_assert(offsetof(productlist_t, name_producer) == 800, "productlist_t::name_producer");
static_assert(offsetof(productlist_t, host_private) == 1200, "productlist_t::host_private");
static_assert(offsetof(productlist_t, name_consumers) == 2800, "productlist_t::name_consumers");
static_assert(offsetof(productlist_t, product_keys) == 4400, "productlist_t::product_keys");
static_assert(offsetof(productlist_t, products) == 5200, "productlist_t::products");
static_assert(offsetof(productlist_t, current_product) == 12400, "productlist_t::current_product");
static_assert(offsetof(productlist_t, requested_inputs) == 12408, "productlist_t::requested_inputs");
static_assert(sizeof(productlist_t) == 12432, "productlist_t is 12432 bytes");
#pragma GCC diagnostic pop
