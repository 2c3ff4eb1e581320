// Entry points of the SVG reader: reading the file, catching allocation
// failures, freeing the image.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"
#include "compat/nanosvg/svg_internal.h"

#include <cstdio>
#include <new>
#include <vector>

NSVGimage* nsvg_parse_memory(const char* data, size_t size, const char* units, float dpi) {
    if (!data) return nullptr;
    try {
        return svg::build_image(data, size, units, dpi);
    } catch (const std::bad_alloc&) {
        // build_image has freed what it built; running out of memory is a failed parse.
        return nullptr;
    }
}

namespace {

// Files beyond this size are refused like unreadable ones: parsing costs a
// small multiple of the text in memory, and a drawing for an effect is far
// smaller. It also stops an endless source such as a device or a pipe.
constexpr size_t max_file_bytes = size_t{16} << 20;

}  // namespace

NSVGimage* nsvgParseFromFile(const char* filename, const char* units, float dpi) {
    if (!filename) return nullptr;
    std::FILE* f = std::fopen(filename, "rb");
    if (!f) return nullptr;
    std::vector<char> text;
    bool ok = true;
    try {
        char chunk[65536];
        size_t n = 0;
        while (ok && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            text.insert(text.end(), chunk, chunk + n);
            ok = text.size() <= max_file_bytes;
        }
        ok = ok && !std::ferror(f);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    std::fclose(f);
    if (!ok) return nullptr;
    return nsvg_parse_memory(text.data(), text.size(), units, dpi);
}

void nsvgDelete(NSVGimage* image) {
    if (!image) return;
    NSVGshape* shape = image->shapes;
    while (shape) {
        NSVGpath* path = shape->paths;
        while (path) {
            NSVGpath* next = path->next;
            delete[] path->pts;
            delete path;
            path = next;
        }
        NSVGshape* next = shape->next;
        delete shape;
        shape = next;
    }
    delete image;
}
