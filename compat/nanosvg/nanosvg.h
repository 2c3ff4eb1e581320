// SVG reader: parses an SVG file into filled shapes whose outlines are cubic
// Bezier paths. This project's own implementation of the NanoSVG interface
// subset the vector emblem uses; names and layouts follow that interface.
#pragma once

enum NSVGpaintType {
    NSVG_PAINT_NONE = 0,
    NSVG_PAINT_COLOR = 1,
    NSVG_PAINT_LINEAR_GRADIENT = 2,
    NSVG_PAINT_RADIAL_GRADIENT = 3,
};

enum NSVGflags {
    NSVG_FLAGS_VISIBLE = 0x01,
};

struct NSVGpaint {
    signed char type;    // an NSVGpaintType
    unsigned int color;  // 0xAABBGGRR: red in the lowest byte, then green, blue, alpha; 0 unless type is colour
};

struct NSVGpath {
    float* pts;         // npts points as x, y pairs: the start point, then three points per cubic segment
    int npts;           // 1 + 3 * segments, at least 4
    char closed;        // non-zero when the path was closed (Z, rect, circle, ellipse, polygon)
    float bounds[4];    // min x, min y, max x, max y of the curve, after every transform
    NSVGpath* next;     // next path of the same shape, or null
};

struct NSVGshape {
    NSVGpaint fill;     // fill paint; the default is opaque black
    unsigned char flags;  // NSVG_FLAGS_VISIBLE unless the shape or a group around it has display none
    NSVGpath* paths;    // first path, never null
    NSVGshape* next;    // next shape in document order, or null
};

struct NSVGimage {
    float width;        // drawing width in the requested units
    float height;       // drawing height in the requested units
    NSVGshape* shapes;  // first shape in document order, or null
};

// Reads and parses the file at `filename`. Coordinates come out in `units`
// ("px", "pt", "pc", "mm", "cm", "in"; anything else counts as "px") at `dpi`
// dots per inch. Returns null when the file cannot be read, is not a regular
// file (a pipe, a device or a directory is refused at once, never waited
// on), is larger than 16 MiB or is not a well-formed SVG document; the
// caller frees the result with nsvgDelete.
NSVGimage* nsvgParseFromFile(const char* filename, const char* units, float dpi);

// Frees an image and every shape and path in it; null is allowed.
void nsvgDelete(NSVGimage* image);
