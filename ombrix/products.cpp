#include "ombrix/products.h"

#include "host/productlist.h"

#include <cstring>

// Static storage: every table starts all zero, the function objects empty.
productlist_t gr2;

namespace ombrix {

void call_products() {
    for (int slot = 0; slot < PRODUCTLIST_SIZE; ++slot)
        if (gr2.product_keys[slot] != 0 && gr2.products[slot].fn)
            gr2.products[slot].fn();
    // The plug-ins append one request per registration and never remove one.
    gr2.requested_inputs.clear();
}

void reset_products() {
    for (product_t& product : gr2.products) {
        product.fn = nullptr;
        product.outputs.reset();
        product.inputs.reset();
        product.flags = 0;
    }
    std::memset(gr2.name_keys, 0, sizeof gr2.name_keys);
    std::memset(gr2.name_producer, 0, sizeof gr2.name_producer);
    std::memset(gr2.host_private, 0, sizeof gr2.host_private);
    for (auto& consumers : gr2.name_consumers)
        consumers.reset();
    std::memset(gr2.product_keys, 0, sizeof gr2.product_keys);
    gr2.current_product = 0;
    std::vector<int32_t>().swap(gr2.requested_inputs);
}

}  // namespace ombrix
