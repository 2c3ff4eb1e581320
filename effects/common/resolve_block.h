// The block that turns an effect's multisampled drawing into the texture the
// effects after it read: "polysAA" (8 samples) resolved into "polys" of the
// same size, both R11F_G11F_B10F.
#pragma once

#include <glm/vec2.hpp>

// Records the block on the host's order solver: attachment, target "polys"
// without samples, a copy of "polysAA", return.
void record_resolve_block(glm::ivec2 size);
