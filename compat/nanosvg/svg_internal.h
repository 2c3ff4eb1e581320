// The SVG reader's inner pieces: value parsers, the path builder and the
// document walk. Nothing here is seen by the emblem.
#pragma once

#include "compat/nanosvg/nanosvg.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace svg {

// 2D affine transform (a b c d e f): x' = a x + c y + e, y' = b x + d y + f.
struct xform_t {
    float m[6] = {1, 0, 0, 1, 0, 0};
};
xform_t multiply(const xform_t& first, const xform_t& then_by);  // the transform `first` applied after `then_by`
xform_t translation(float tx, float ty);
xform_t scaling(float sx, float sy);

// ---- numbers and lists (svg_values.cpp)

// Skips white space (and commas when `commas` is set) from `pos`.
void skip_separators(std::string_view s, size_t& pos, bool commas = true);
// Reads one number in SVG syntax at `pos` (no leading white space): sign,
// digits, fraction, exponent. Advances `pos` on success. Fails on a value
// outside the float range.
bool read_number(std::string_view s, size_t& pos, float& out);
// Trims white space at both ends.
std::string_view trim(std::string_view s);
bool equals_nocase(std::string_view a, std::string_view b);

// Lengths: a number and an optional unit, converted to user units (px at
// the document's dpi). `percent_of` is what 100% stands for.
struct length_context_t {
    float dpi = 96;
    float font_size = 16;  // px, for em
};
bool parse_length(std::string_view s, const length_context_t& ctx, float percent_of, float& out);
// Pixels per unit for the unit names of nsvgParseFromFile; 0 for an unknown one.
float unit_in_px(std::string_view unit, float dpi);

// Colour as 0x00BBGGRR. Sets `current` for "currentColor".
bool parse_color(std::string_view s, unsigned& rgb, bool& current);

// A transform list ("translate(10) rotate(45 5 5)"). Fails on any error.
bool parse_transform(std::string_view s, xform_t& out);

// ---- geometry (svg_path.cpp)

// One subpath: a start point and three points per cubic segment.
struct subpath_t {
    std::vector<float> pts;
    bool closed = false;
};

// Collects subpaths in user coordinates, every segment as a cubic.
class path_builder_t {
public:
    void move_to(float x, float y);
    void line_to(float x, float y);
    void cubic_to(float x1, float y1, float x2, float y2, float x, float y);
    void quad_to(float qx, float qy, float x, float y);
    // Elliptical arc by the SVG rules: equal end points draw nothing, a zero
    // radius draws a line, radii too small for the end points are scaled up.
    void arc_to(float rx, float ry, float angle_deg, bool large_arc, bool sweep, float x, float y);
    // Draws a line back to the start when the pen is elsewhere and marks the
    // subpath closed; the pen returns to the start.
    void close();
    // Ends the current subpath (kept when it has at least one segment).
    void finish();

    float x() const { return cx; }
    float y() const { return cy; }
    std::vector<subpath_t> take();

private:
    void ensure_started();
    std::vector<subpath_t> done;
    subpath_t current;
    float cx = 0, cy = 0;   // the pen
    float sx = 0, sy = 0;   // start of the current subpath
};

// Path data ("M 0 0 L 10 0 z"). Stops at the first error and keeps what was
// drawn before it.
void parse_path_data(std::string_view d, path_builder_t& b);
// The "points" of polyline and polygon; an odd last number is ignored.
void parse_points(std::string_view s, path_builder_t& b, bool close);

void add_rect(path_builder_t& b, float x, float y, float w, float h, float rx, float ry);
void add_ellipse(path_builder_t& b, float cx, float cy, float rx, float ry);

// Tight bounds of a cubic path: min x, min y, max x, max y.
void curve_bounds(const float* pts, int npts, float bounds[4]);

// ---- the document (svg_document.cpp)

// Builds the image from a parsed, well-formed document's text; null when the
// root element is not "svg". Throws std::bad_alloc when memory runs out.
NSVGimage* build_image(const char* data, size_t size, const char* units, float dpi);

}  // namespace svg
