// Turns a parsed SVG drawing into the emblem's triangles.
#pragma once

#include "compat/nanosvg/nanosvg.h"
#include "effects/vector_emblem/tessellator.h"

// Centres the tessellator on the drawing and runs every shape, in document
// order, through it: colour, one polygon per path, then process_shape. The
// triangles land in the tessellator's out array.
void tessellate_image(const NSVGimage& image, tessellator_t& tess);

// Parses the SVG file at `path` in px at 96 dpi and runs the drawing through
// tessellate_image; a file that cannot be read or parsed adds nothing. The
// parsed drawing is freed before this returns, also when an allocation fails
// on the way. Returns whether the file was parsed.
bool tessellate_file(const char* path, tessellator_t& tess);
