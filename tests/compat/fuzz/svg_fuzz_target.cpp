// Fuzz entry for the SVG reader: parses the input, checks the form of every
// path and frees the image. Works under libFuzzer or the bounded driver.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NSVGimage* image = nsvg_parse_memory(reinterpret_cast<const char*>(data), size, "px", 96);
    if (!image) return 0;
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
        // The emblem relies on every shape having a path and every path being
        // a start point plus whole cubic segments.
        if (!s->paths) std::abort();
        for (const NSVGpath* p = s->paths; p; p = p->next) {
            if (p->npts < 4 || (p->npts - 1) % 3 != 0) std::abort();
            // Touch every point so that a short allocation shows up under ASan.
            volatile float sum = 0;
            for (int i = 0; i < 2 * p->npts; ++i) sum = sum + p->pts[i];
        }
    }
    nsvgDelete(image);
    return 0;
}
