#include "effects/line_field/chords.h"

#include "effects/common/random_byte.h"

#include <cmath>

namespace {

constexpr float ANGLE_LOW = 0.0f;
constexpr float ANGLE_RANGE = 6.2831855f;  // bits 0x40C90FDB: 2*pi in single precision

// A random angle in [0, 2*pi): f * range + low, each step rounded on its own.
float random_angle() {
    return random_byte_float() * ANGLE_RANGE + ANGLE_LOW;
}

}  // namespace

void append_chords(std::vector<glm::vec2>& points) {
    for (int chord = 0; chord < NUM_CHORDS; ++chord) {
        const float a = random_angle();
        const float sa = std::sin(a);
        const float ca = std::cos(a);
        const float b = random_angle();
        const float sb = std::sin(b);
        const float cb = std::cos(b);
        const float dx = cb - ca;
        const float dy = sb - sa;
        for (int piece = 0; piece < CHORD_PIECES; ++piece) {
            // A division by 10, not a product with 0.1: 9 / 10.0f is
            // 0x3F666666, 9 * 0.1f would be 0x3F666667. The end of one piece
            // and the start of the next come from the same expression, so the
            // inner joints are equal bit for bit.
            const float t0 = static_cast<float>(piece) / 10.0f;
            const float t1 = static_cast<float>(piece + 1) / 10.0f;
            points.push_back(glm::vec2(t0 * dx + ca, t0 * dy + sa));
            points.push_back(glm::vec2(t1 * dx + ca, t1 * dy + sa));
        }
    }
}
