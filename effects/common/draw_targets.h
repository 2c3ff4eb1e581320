// The targets of the effects that draw into "polys" (spark burst, vector
// emblem, line field): each draws into the multisampled "polysAA" and has it
// resolved into the single-sample "polys", the texture the effects after them
// read. Both targets are R11F_G11F_B10F at the frame's truncated "effureso";
// the format, the names and the sample count live only in draw_targets.cpp.
#pragma once

#include <glm/vec2.hpp>

// Opens the draw block: the attachment and "polysAA" with 8 samples. The
// effect records the rest of the block (program, callbacks, draw, return).
void open_draw_block(glm::ivec2 size);

// Records the block on the host's order solver: attachment, target "polys"
// without samples, a copy of "polysAA", return.
void record_resolve_block(glm::ivec2 size);
