#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"

NSVGimage* nsvg_parse_memory(const char*, size_t, const char*, float) { return nullptr; }
NSVGimage* nsvgParseFromFile(const char*, const char*, float) { return nullptr; }
void nsvgDelete(NSVGimage*) {}
