// Parsing from a buffer in memory: what nsvgParseFromFile does once the file
// is read. Used by the tests and the fuzz target; not part of the emblem's
// interface.
#pragma once

#include "compat/nanosvg/nanosvg.h"

#include <cstddef>

// Parses `size` bytes at `data` (no terminator needed). Same result and
// ownership as nsvgParseFromFile.
NSVGimage* nsvg_parse_memory(const char* data, size_t size, const char* units, float dpi);
