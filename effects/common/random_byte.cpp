#include "effects/common/random_byte.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Modulus 255, not 256: no byte is ever 255.
uint32_t random_byte() {
    return static_cast<uint32_t>(std::rand() % 255);
}

// 2^-32 is exact in single precision, so only the conversion of u rounds.
float to_unit_float(uint32_t u) {
    return static_cast<float>(u) * 0x1p-32f;
}

}  // namespace

float random_byte_float() {
    uint32_t u = 0;
    for (int byte = 0; byte < 4; ++byte)
        u |= random_byte() << (8 * byte);
    return to_unit_float(u);
}

glm::vec3 random_byte_vec3() {
    uint32_t x = 0, y = 0, z = 0;
    for (int byte = 0; byte < 4; ++byte) {
        z |= random_byte() << (8 * byte);
        y |= random_byte() << (8 * byte);
        x |= random_byte() << (8 * byte);
    }
    return glm::vec3(to_unit_float(x), to_unit_float(y), to_unit_float(z));
}
