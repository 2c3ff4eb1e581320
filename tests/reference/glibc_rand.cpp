#include "tests/reference/glibc_rand.h"

#include <cstdlib>
#include <memory>

namespace {

// rand in glibc is random() over the default 128-byte state; initstate_r
// with a state of that size sets up the same generator.
struct generator_t {
    random_data data{};
    char state[128] = {};
};

}  // namespace

std::function<int()> glibc_rand(unsigned seed) {
    auto generator = std::make_shared<generator_t>();
    initstate_r(seed, generator->state, sizeof generator->state, &generator->data);
    return [generator] {
        int32_t result = 0;
        random_r(&generator->data, &result);
        return static_cast<int>(result);
    };
}
