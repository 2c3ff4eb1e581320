// Entry points of the SVG reader: reading the file, catching allocation
// failures, freeing the image.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"
#include "compat/nanosvg/svg_internal.h"

#include <cerrno>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// smaller.
constexpr size_t max_file_bytes = size_t{16} << 20;

}  // namespace

NSVGimage* nsvgParseFromFile(const char* filename, const char* units, float dpi) {
    if (!filename) return nullptr;
    // Opened without waiting: a FIFO without a writer would otherwise hold
    // the caller in open. Only regular files are read.
    const int fd = ::open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::vector<char> text;
    bool ok = true;
    try {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            text.insert(text.end(), chunk, chunk + n);
            if (text.size() > max_file_bytes) {
                ok = false;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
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
