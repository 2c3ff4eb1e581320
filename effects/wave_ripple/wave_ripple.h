// Globals of the wave ripple (lopmere.so). One set per loaded plug-in,
// touched on the host's thread only.
#pragma once

#include <cstdint>

extern uint32_t sampler;  // nearest-texel, clamped reads of both inputs; 0 until init_effect
