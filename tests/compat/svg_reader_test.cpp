// The SVG reader: path commands, basic shapes, transforms, sizes and units,
// fills, document structure, and bad input.
#include "compat/nanosvg/nanosvg.h"
#include "compat/nanosvg/nanosvg_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using image_ptr = std::unique_ptr<NSVGimage, void (*)(NSVGimage*)>;

// Pairs the returned pointer with nsvgDelete, which unique_ptr calls only when the pointer is not
// null, so a failed parse needs no special care. Callers pass temporary strings that die before
// the image is read, so the image must not depend on `text` after the call. The default of 96 dpi
// makes one inch 96 px.
image_ptr parse(const std::string& text, const char* units = "px", float dpi = 96) {
    // Pointer and length go in together, so a text with zero bytes inside reaches the parser whole
    // instead of ending at the first one.
    return image_ptr(nsvg_parse_memory(text.data(), text.size(), units, dpi), nsvgDelete);
}

// A document of 100 x 100 px around `body`.
std::string doc(const std::string& body) {
    // With no viewBox, one user unit is one px and coordinates come out as written. The side of
    // 100 also makes a percentage equal its number: 10% is 10 px. `body` goes in unescaped, so it
    // must be valid XML by itself.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + body + "</svg>";
}

// The data stands between single quotes, so `d` must not contain one.
std::string path_doc(const std::string& d) { return doc("<path d='" + d + "'/>"); }

// One expected outline. `pts` holds x,y pairs in the layout of the reader: the start point, then
// three points for each cubic (two controls and an end). A path of n cubics has 3n+1 points, hence
// 6n+2 floats. A straight line is a cubic with its controls at the thirds, so (0,0) to (30,0)
// reads 0,0, 10,0, 20,0, 30,0.
struct path_t {
    std::vector<float> pts;
    bool closed;
};

// Flattens the linked list so that tests can count and index it. The pointers still belong to the
// image and die with it. The image is dereferenced at once, so callers check it for null first.
std::vector<NSVGshape*> shapes_of(const NSVGimage* image) {
    std::vector<NSVGshape*> out;
    for (NSVGshape* s = image->shapes; s; s = s->next) out.push_back(s);
    return out;
}

// Same as shapes_of, one level down: the subpaths of one shape in list order, borrowed from it.
std::vector<NSVGpath*> paths_of(const NSVGshape* shape) {
    std::vector<NSVGpath*> out;
    for (NSVGpath* p = shape->paths; p; p = p->next) out.push_back(p);
    return out;
}

// Compares a whole image with a list of outlines. The ASSERT macros return from this helper only,
// so after a mismatch the caller's loop goes on with its next case. `label` names the failing case
// in each message.
void expect_paths(const NSVGimage* image, const std::vector<path_t>& want, const std::string& label) {
    ASSERT_NE(image, nullptr) << label;
    const auto shapes = shapes_of(image);
    // An empty `want` demands that there be no shape at all; a shape without paths would fail
    // here.
    ASSERT_EQ(shapes.size(), want.empty() ? 0u : 1u) << label;
    // Without this return, shapes[0] below would index an empty vector.
    if (want.empty()) return;
    const auto paths = paths_of(shapes[0]);
    ASSERT_EQ(paths.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        // npts counts points while `pts` counts floats: one line has npts 4 and 8 floats. This has
        // to be an ASSERT, as the loop below reads as many floats from the path as `want` has.
        ASSERT_EQ(paths[i]->npts * 2, static_cast<int>(want[i].pts.size())) << label << ", path " << i;
        EXPECT_EQ(paths[i]->closed != 0, want[i].closed) << label << ", path " << i;
        for (size_t k = 0; k < want[i].pts.size(); ++k)
            EXPECT_NEAR(paths[i]->pts[k], want[i].pts[k], 1e-4) << label << ", path " << i << ", value " << k;
    }
}

// Bounds are ordered min x, min y, max x, max y. The tolerance is a parameter because arcs and
// unit conversions carry more rounding than plain coordinates.
void expect_bounds(const NSVGpath* p, float x0, float y0, float x1, float y1, const std::string& label,
                   float tol = 1e-4f) {
    EXPECT_NEAR(p->bounds[0], x0, tol) << label;
    EXPECT_NEAR(p->bounds[1], y0, tol) << label;
    EXPECT_NEAR(p->bounds[2], x1, tol) << label;
    EXPECT_NEAR(p->bounds[3], y1, tol) << label;
}

// The square (0,0) (30,0) (30,30) closed back to the start, as cubics.
const std::vector<float> closed_triangle = {0, 0, 10, 0, 20, 0, 30, 0, 30, 10, 30, 20, 30, 30, 20, 20, 10, 10, 0, 0};

// Lines and quadratics are stored as cubics too, so the expected points are converted ones. A
// quadratic's controls lie two thirds of the way from each end to its control point: for Q from
// (0,0) by (3,6) to (6,0) that gives (2,4) and (4,4).
TEST(SvgPathData, every_command_absolute_and_relative) {
    struct case_t {
        const char* label;
        const char* d;
        std::vector<path_t> want;
    };
    // Smooth commands mirror the previous control about the pen. After C with last control (6,3)
    // ending at (6,0), S starts with (6,-3). After Q with control (3,6), T uses (9,-6), which
    // converts to (8,-4) and (10,-4). Relative offsets all count from the start of their segment,
    // so c3 6 from (1,1) gives (4,7). In the compact row a sign or a second dot begins a new
    // number: -2.5.5 reads as -2.5 and 0.5.
    const case_t cases[] = {
        {"M L Z", "M 0 0 L 30 0 L 30 30 Z", {{closed_triangle, true}}},
        {"m l z", "m 0 0 l 30 0 l 0 30 z", {{closed_triangle, true}}},
        {"implicit lines after M", "M0 0 30 0 30 30z", {{closed_triangle, true}}},
        {"implicit lines after m", "m0 0 30 0 0 30z", {{closed_triangle, true}}},
        {"H V h v", "M0 0H30V30h-30v-30",
         {{{0, 0, 10, 0, 20, 0, 30, 0, 30, 10, 30, 20, 30, 30, 20, 30, 10, 30, 0, 30, 0, 20, 0, 10, 0, 0}, false}}},
        {"C", "M0 0C3 6 9 6 12 0", {{{0, 0, 3, 6, 9, 6, 12, 0}, false}}},
        {"c", "M1 1c3 6 9 6 12 0", {{{1, 1, 4, 7, 10, 7, 13, 1}, false}}},
        {"S reflects the last control point", "M0 0C0 3 6 3 6 0S12 -3 12 0",
         {{{0, 0, 0, 3, 6, 3, 6, 0, 6, -3, 12, -3, 12, 0}, false}}},
        {"s", "M0 0c0 3 6 3 6 0s6 -3 6 0", {{{0, 0, 0, 3, 6, 3, 6, 0, 6, -3, 12, -3, 12, 0}, false}}},
        {"S after a line starts at the pen", "M0 0L3 0S9 3 9 0", {{{0, 0, 1, 0, 2, 0, 3, 0, 3, 0, 9, 3, 9, 0}, false}}},
        {"Q", "M0 0Q3 6 6 0", {{{0, 0, 2, 4, 4, 4, 6, 0}, false}}},
        {"q", "M6 0q3 6 6 0", {{{6, 0, 8, 4, 10, 4, 12, 0}, false}}},
        {"T reflects the last quadratic control", "M0 0Q3 6 6 0T12 0",
         {{{0, 0, 2, 4, 4, 4, 6, 0, 8, -4, 10, -4, 12, 0}, false}}},
        {"t", "M0 0q3 6 6 0t6 0", {{{0, 0, 2, 4, 4, 4, 6, 0, 8, -4, 10, -4, 12, 0}, false}}},
        {"T without a quadratic before has its control on the pen", "M0 0T6 0", {{{0, 0, 0, 0, 2, 0, 6, 0}, false}}},
        {"compact numbers", "M1e1-3L-2.5.5", {{{10, -3, 5.8333333f, -1.8333333f, 1.6666667f, -0.6666667f, -2.5f, 0.5f}, false}}},
        {"two subpaths", "M0 0L30 0L30 30ZM60 0L90 0",
         {{closed_triangle, true}, {{60, 0, 70, 0, 80, 0, 90, 0}, false}}},
        {"a command after Z starts at the closed start", "M0 0L30 0L30 30ZL0 30",
         {{closed_triangle, true}, {{0, 0, 0, 10, 0, 20, 0, 30}, false}}},
        {"Z at the start point adds no line", "M0 0L30 0L0 0Z", {{{0, 0, 10, 0, 20, 0, 30, 0, 20, 0, 10, 0, 0, 0}, true}}},
        {"a lone move is dropped", "M0 0L30 0M5 5", {{{0, 0, 10, 0, 20, 0, 30, 0}, false}}},
        {"a path of only moves gives no shape", "M0 0M5 5 Z", {}},
    };
    // The temporary image lives until the end of the full expression, so the raw pointer stays
    // valid for the whole call.
    for (const case_t& c : cases) expect_paths(parse(path_doc(c.d)).get(), c.want, c.label);
}

// Arcs become one cubic per quarter turn, so a half circle has 1 + 2*3 = 7 points. An arc that
// degenerates to a line has 4.
TEST(SvgPathData, arcs_follow_the_svg_rules) {
    struct case_t {
        const char* label;
        const char* d;
        int npts;
        float bounds[4];
        float mid[2];  // the point between the two quarter turns, when npts is 7
    };
    // Radii of 1 cannot span a chord of 20 and grow to 10, which gives the same half circle as the
    // first row. The ellipse of 20 by 10 turned by 90 degrees has its long radius along y, hence a
    // height of 20. In the row with touching flags, 0020 reads as flag 0, flag 0 and x = 20,
    // because a flag is a single digit.
    const case_t cases[] = {
        // A half circle of radius 10 from (0,0) to (20,0); sweep 1 runs
        // through the negative y side on this y-down page.
        {"A sweep", "M0 0A10 10 0 0 1 20 0", 7, {0, -10, 20, 0}, {10, -10}},
        {"a without sweep, flags touching", "m0 0a10 10 0 0020 0", 7, {0, 0, 20, 10}, {10, 10}},
        {"radii too small are scaled up", "M0 0A1 1 0 0 1 20 0", 7, {0, -10, 20, 0}, {10, -10}},
        {"negative radii count as positive", "M0 0A-10 -10 0 0 1 20 0", 7, {0, -10, 20, 0}, {10, -10}},
        {"rotated ellipse", "M0 0A20 10 90 0 1 20 0", 7, {0, -20, 20, 0}, {10, -20}},
        {"zero radius is a line", "M0 0A0 10 0 0 1 30 0", 4, {0, 0, 30, 0}, {}},
        {"equal end points draw nothing", "M0 0L30 0A10 10 0 0 1 30 0", 4, {0, 0, 30, 0}, {}},
    };
    for (const case_t& c : cases) {
        const auto image = parse(path_doc(c.d));
        // The next line reads through the first shape, so a case that drew nothing has to stop
        // here.
        ASSERT_NE(image->shapes, nullptr) << c.label;
        const NSVGpath* p = image->shapes->paths;
        // The count is asserted because it is used below to index the last point.
        ASSERT_EQ(p->npts, c.npts) << c.label;
        expect_bounds(p, c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.label, 1e-3f);
        // In each row the end point is also the rightmost one, so the right bound doubles as the
        // expected end x. A new row must keep to that.
        EXPECT_FLOAT_EQ(p->pts[2 * (c.npts - 1)], c.bounds[2]) << c.label << ": ends on the given point";
        // Seven points are two cubics that meet at point 3, whose x and y are floats 6 and 7. The
        // rows with 4 points have no such joint and leave `mid` at zero.
        if (c.npts == 7) {
            EXPECT_NEAR(p->pts[6], c.mid[0], 1e-3) << c.label;
            EXPECT_NEAR(p->pts[7], c.mid[1], 1e-3) << c.label;
        }
    }
    // A large arc sweeps three quarters of the circle: three cubics.
    const auto large = parse(path_doc("M0 0A10 10 0 1 1 10 10"));
    // The centre is (10,0): the arc starts at its left, passes the top and the right and ends at
    // the bottom. That is three quarter turns, so 1 + 3*3 = 10 points.
    ASSERT_NE(large->shapes, nullptr);
    EXPECT_EQ(large->shapes->paths->npts, 10);
    expect_bounds(large->shapes->paths, 0, -10, 20, 10, "large arc", 1e-3f);
    // An arc alone between equal points leaves a path too short to keep.
    EXPECT_EQ(parse(path_doc("M5 5A10 10 0 0 1 5 5"))->shapes, nullptr);
}

// An error stops the path data but does not discard it: the segments completed before the error
// stay, and the document still parses.
TEST(SvgPathData, bad_data_keeps_what_came_before) {
    // What M0 0L30 0 alone gives; most rows break right after it and must end up with just this.
    const std::vector<path_t> line = {{{0, 0, 10, 0, 20, 0, 30, 0}, false}};
    struct case_t {
        const char* label;
        const char* d;
        std::vector<path_t> want;
    };
    // A command counts only when all its numbers are good, so the lone 30 in L30 adds no point.
    // 1e39 is above the largest float, about 3.4e38. Z takes no numbers, so the 5 5 after it is an
    // error, yet the closing line back to (0,0) was already made and stays.
    const case_t cases[] = {
        {"a letter inside the numbers", "M0 0L30 0L30 x 30 30", line},
        {"a missing number", "M0 0L30 0L30", line},
        {"NaN", "M0 0L30 0LNaN 3", line},
        {"a number beyond float", "M0 0L30 0L1e39 0", line},
        {"an unknown command", "M0 0L30 0X5 5", line},
        {"numbers after Z", "M0 0L30 0 z 5 5", {{{0, 0, 10, 0, 20, 0, 30, 0, 20, 0, 10, 0, 0, 0}, true}}},
        {"a bad arc flag", "M0 0L30 0A10 10 0 2 1 20 0", line},
        {"no move first", "L30 0L30 30", {}},
        {"empty", "", {}},
    };
    for (const case_t& c : cases) expect_paths(parse(path_doc(c.d)).get(), c.want, c.label);
}

// Each element becomes one path of cubics, and `npts` tells how many. A rect has four sides, 1 +
// 4*3 = 13 points; rounded corners add four more cubics for 25; a circle or ellipse has four
// quarters, 13 again.
TEST(SvgElements, basic_shapes) {
    struct case_t {
        const char* label;
        const char* element;
        int npts;  // 0: no shape
        bool closed;
        float start[2];
        float bounds[4];
    };
    // The rounded rect starts where its first corner ends, at x + rx = 1 + 5 = 6. With rx clamped
    // to 15 on a width of 30, the top and bottom sides shrink to nothing but keep their points, so
    // the count stays 25. At 96 dpi, 36pt is 36 * 96 / 72 = 48.
    const case_t cases[] = {
        {"rect", "<rect x='1' y='2' width='30' height='60'/>", 13, true, {1, 2}, {1, 2, 31, 62}},
        {"rounded rect", "<rect x='1' y='2' width='30' height='60' rx='5'/>", 25, true, {6, 2}, {1, 2, 31, 62}},
        {"rounded rect, ry alone", "<rect width='30' height='60' ry='5'/>", 25, true, {5, 0}, {0, 0, 30, 60}},
        {"radii clamped to half the sides", "<rect width='30' height='60' rx='100'/>", 25, true, {15, 0}, {0, 0, 30, 60}},
        {"rect without width", "<rect height='60'/>", 0, false, {}, {}},
        {"rect of negative height", "<rect width='10' height='-6'/>", 0, false, {}, {}},
        {"circle", "<circle cx='50' cy='40' r='10'/>", 13, true, {60, 40}, {40, 30, 60, 50}},
        {"circle of zero radius", "<circle cx='50' cy='40' r='0'/>", 0, false, {}, {}},
        {"ellipse", "<ellipse cx='50' cy='40' rx='20' ry='10'/>", 13, true, {70, 40}, {30, 30, 70, 50}},
        {"ellipse without ry", "<ellipse cx='50' cy='40' rx='20'/>", 0, false, {}, {}},
        {"line", "<line x1='3' y1='6' x2='30' y2='60'/>", 4, false, {3, 6}, {3, 6, 30, 60}},
        {"polyline, odd number ignored", "<polyline points='0,0 30,0 30,30 7'/>", 7, false, {0, 0}, {0, 0, 30, 30}},
        {"polygon", "<polygon points='0 0,30 0,30 30'/>", 10, true, {0, 0}, {0, 0, 30, 30}},
        {"polygon of one point", "<polygon points='5 5'/>", 0, false, {}, {}},
        {"lengths with units", "<rect x='1in' width='0.5in' height='36pt'/>", 13, true, {96, 0}, {96, 0, 144, 48}},
        {"percentages of the viewport", "<rect x='10%' width='50%' height='25%'/>", 13, true, {10, 0}, {10, 0, 60, 25}},
    };
    for (const case_t& c : cases) {
        const auto image = parse(doc(c.element));
        ASSERT_NE(image, nullptr) << c.label;
        // An element that cannot be drawn leaves no empty shape behind, and the document itself
        // still parses.
        if (c.npts == 0) {
            EXPECT_EQ(image->shapes, nullptr) << c.label;
            continue;
        }
        ASSERT_NE(image->shapes, nullptr) << c.label;
        const NSVGpath* p = image->shapes->paths;
        // Exactly one path per element; the checks below look at the first one only.
        ASSERT_EQ(p->next, nullptr) << c.label;
        EXPECT_EQ(p->npts, c.npts) << c.label;
        EXPECT_EQ(p->closed != 0, c.closed) << c.label;
        EXPECT_FLOAT_EQ(p->pts[0], c.start[0]) << c.label;
        EXPECT_FLOAT_EQ(p->pts[1], c.start[1]) << c.label;
        expect_bounds(p, c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.label);
        // A closed outline ends where it began.
        if (c.closed) {
            // Point n begins at float 2n, so the last of a rect's 13 points is at floats 24 and
            // 25.
            EXPECT_FLOAT_EQ(p->pts[2 * (p->npts - 1)], c.start[0]) << c.label;
            EXPECT_FLOAT_EQ(p->pts[2 * (p->npts - 1) + 1], c.start[1]) << c.label;
        }
    }
}

// Bounds alone would not show the direction or the starting point, so the joints between the
// quarters are compared one by one.
TEST(SvgElements, circle_points_lie_on_the_circle_at_the_quarters) {
    const auto image = parse(doc("<circle cx='50' cy='40' r='10'/>"));
    const float* p = image->shapes->paths->pts;
    // Start at 3 o'clock, then down (y grows downward), left, up.
    const float quarters[] = {60, 40, 50, 50, 40, 40, 50, 30, 60, 40};
    // Each quarter adds three points, six floats, so joint q begins at float 6q: q = 3 reads
    // floats 18 and 19, the top at (50,30). The fifth joint is the start again and shows that the
    // outline closes.
    for (int q = 0; q < 5; ++q) {
        EXPECT_FLOAT_EQ(p[6 * q], quarters[2 * q]) << q;
        EXPECT_FLOAT_EQ(p[6 * q + 1], quarters[2 * q + 1]) << q;
    }
}

// The points in the image are already transformed; the bounds show this for the outline as a
// whole.
TEST(SvgTransforms, are_applied_to_points_and_bounds) {
    struct case_t {
        const char* label;
        std::string body;
        float bounds[4];
    };
    // The tag is left open so that each case can add its own attributes and close it.
    const std::string square = "<rect width='10' height='10'";
    // In translate(10 0) scale(2) the scale acts first: x from 0 to 10 becomes 0 to 20, then 10 to
    // 30. In the other order it is 10 to 20 first, then 20 to 40. Groups work the same way from
    // the inside out, so the element's own translate(1 1) is doubled by its group and gives 2 to
    // 22. A transform that cannot be read leaves the shape where it was.
    const case_t cases[] = {
        {"none", square + "/>", {0, 0, 10, 10}},
        {"translate", square + " transform='translate(5,7)'/>", {5, 7, 15, 17}},
        {"translate with one value", square + " transform='translate(5)'/>", {5, 0, 15, 10}},
        {"scale", square + " transform='scale(2)'/>", {0, 0, 20, 20}},
        {"scale x y", square + " transform='scale(2 3)'/>", {0, 0, 20, 30}},
        {"rotate", square + " transform='rotate(90)'/>", {-10, 0, 0, 10}},
        {"rotate about a centre", square + " transform='rotate(90 5 5)'/>", {0, 0, 10, 10}},
        {"skewX", square + " transform='skewX(45)'/>", {0, 0, 20, 10}},
        {"skewY", square + " transform='skewY(45)'/>", {0, 0, 10, 20}},
        {"matrix", square + " transform='matrix(2 0 0 1 3 4)'/>", {3, 4, 23, 14}},
        {"list applies right to left", square + " transform='translate(10 0) scale(2)'/>", {10, 0, 30, 20}},
        {"list the other way round", square + " transform='scale(2) translate(10 0)'/>", {20, 0, 40, 20}},
        {"nested groups", "<g transform='translate(100 0)'><g transform='scale(2)'>" + square + "/></g></g>",
         {100, 0, 120, 20}},
        {"group and element", "<g transform='scale(2)'>" + square + " transform='translate(1 1)'/></g>", {2, 2, 22, 22}},
        {"a broken transform is ignored", square + " transform='rotate(90'/>", {0, 0, 10, 10}},
    };
    for (const case_t& c : cases) {
        const auto image = parse(doc(c.body));
        ASSERT_NE(image->shapes, nullptr) << c.label;
        expect_bounds(image->shapes->paths, c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.label);
    }
}

// Three things fix the result: the width and height, the viewBox that is fitted into them, and the
// output unit, which scales both the size and the points.
TEST(SvgDocument, size_view_box_and_units) {
    struct case_t {
        const char* label;
        std::string svg_attrs;
        const char* units;
        float width, height;
        float bounds[4];  // of the rect (0,0) 50 x 50
    };
    // A 50 x 50 viewBox in 200 x 100 scales by the smaller factor, 2, and the spare width is
    // split: (200 - 100) / 2 = 50 on the left. Its origin is subtracted, so -10 moves the rect to
    // 10. With only a width of 160 for a viewBox of 80 x 40, the height follows as 80. Output in
    // pt multiplies by 72/96, so 50 becomes 37.5.
    const case_t cases[] = {
        {"px", "width='200' height='100'", "px", 200, 100, {0, 0, 50, 50}},
        {"px suffix", "width='200px' height='100px'", "px", 200, 100, {0, 0, 50, 50}},
        {"in", "width='2in' height='1in'", "px", 192, 96, {0, 0, 50, 50}},
        {"pt", "width='72pt' height='36pt'", "px", 96, 48, {0, 0, 50, 50}},
        {"pc", "width='6pc' height='3pc'", "px", 96, 48, {0, 0, 50, 50}},
        {"mm", "width='25.4mm' height='254mm'", "px", 96, 960, {0, 0, 50, 50}},
        {"cm", "width='2.54cm' height='5.08cm'", "px", 96, 192, {0, 0, 50, 50}},
        {"em", "width='2em' height='1em'", "px", 32, 16, {0, 0, 50, 50}},
        {"viewBox scales", "width='100' height='100' viewBox='0 0 50 50'", "px", 100, 100, {0, 0, 100, 100}},
        {"viewBox fits and centres", "width='200' height='100' viewBox='0 0 50 50'", "px", 200, 100, {50, 0, 150, 100}},
        {"viewBox offset", "width='50' height='50' viewBox='-10 -20 50 50'", "px", 50, 50, {10, 20, 60, 70}},
        {"viewBox alone gives the size", "viewBox='0,0,80,40'", "px", 80, 40, {0, 0, 50, 50}},
        {"viewBox and width", "width='160' viewBox='0 0 80 40'", "px", 160, 80, {0, 0, 100, 100}},
        {"no size: the drawing's far edges", "", "px", 50, 50, {0, 0, 50, 50}},
        {"percent size is no size", "width='100%' height='100%'", "px", 50, 50, {0, 0, 50, 50}},
        {"output in inches", "width='192' height='96'", "in", 2, 1, {0, 0, 50.0f / 96, 50.0f / 96}},
        {"output in pt", "width='96' height='48'", "pt", 72, 36, {0, 0, 37.5f, 37.5f}},
        {"unknown output unit is px", "width='96' height='48'", "furlong", 96, 48, {0, 0, 50, 50}},
    };
    for (const case_t& c : cases) {
        // The root is written out here because doc() sets a width and height of its own.
        const auto image = parse("<svg " + c.svg_attrs + "><rect width='50' height='50'/></svg>", c.units, 96);
        ASSERT_NE(image, nullptr) << c.label;
        EXPECT_NEAR(image->width, c.width, 1e-3) << c.label;
        EXPECT_NEAR(image->height, c.height, 1e-3) << c.label;
        ASSERT_NE(image->shapes, nullptr) << c.label;
        expect_bounds(image->shapes->paths, c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.label, 1e-3f);
    }
    // The dpi sets what physical units are worth.
    const auto at72 = parse("<svg width='1in' height='2in'/>", "px", 72);
    // Were the dpi ignored, one inch would still come out as 96.
    EXPECT_FLOAT_EQ(at72->width, 72);
    EXPECT_FLOAT_EQ(at72->height, 144);
}

// Colours are packed with alpha in the top byte, then blue, green and red: #123456 gives
// 0xFF563412. Opacities are multiplied into alpha and rounded: 0.5 * 255 = 127.5 becomes 0x80, and
// 0.5 * 0.5 of 255 = 63.75 becomes 0x40.
TEST(SvgFill, colours_and_opacity) {
    struct case_t {
        const char* label;
        std::string body;  // one shape
        int type;
        unsigned color;
    };
    const std::string r = "<rect width='10' height='10' ";
    // Attribute and style set the same property, so opacity 0.5 with style 0.2 gives 0.2 (0x33)
    // and not their product. An element's opacity does multiply with that of its group. A gradient
    // may follow the shape that uses it, so references cannot be settled for good while the shape
    // is being read. Rows without a plain colour expect `color` to be 0.
    const case_t cases[] = {
        {"default black", r + "/>", NSVG_PAINT_COLOR, 0xFF000000},
        {"keyword", r + "fill='red'/>", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"keyword in capitals", r + "fill='Navy'/>", NSVG_PAINT_COLOR, 0xFF800000},
        {"#rgb", r + "fill='#0f8'/>", NSVG_PAINT_COLOR, 0xFF88FF00},
        {"#rrggbb", r + "fill='#123456'/>", NSVG_PAINT_COLOR, 0xFF563412},
        {"rgb()", r + "fill='rgb(10, 20,30)'/>", NSVG_PAINT_COLOR, 0xFF1E140A},
        {"rgb() percentages", r + "fill='rgb(100%, 0%, 50%)'/>", NSVG_PAINT_COLOR, 0xFF8000FF},
        {"rgb() clamped", r + "fill='rgb(300,-5,0)'/>", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"none", r + "fill='none'/>", NSVG_PAINT_NONE, 0},
        {"currentColor", r + "color='blue' fill='currentColor'/>", NSVG_PAINT_COLOR, 0xFFFF0000},
        {"currentColor from the group's color", "<g color='#00ff00'>" + r + "fill='currentColor'/></g>",
         NSVG_PAINT_COLOR, 0xFF00FF00},
        {"style wins over the attribute", r + "fill='red' style='stroke:red; fill : #00f'/>", NSVG_PAINT_COLOR,
         0xFFFF0000},
        {"fill-opacity", r + "fill='red' fill-opacity='0.5'/>", NSVG_PAINT_COLOR, 0x800000FF},
        {"opacity", r + "fill='red' opacity='0.2'/>", NSVG_PAINT_COLOR, 0x330000FF},
        {"opacity by style replaces the attribute's", r + "fill='red' opacity='0.5' style='opacity:0.2'/>",
         NSVG_PAINT_COLOR, 0x330000FF},
        {"opacity of the group multiplies", "<g opacity='0.5'>" + r + "style='fill:red;fill-opacity:0.5'/></g>",
         NSVG_PAINT_COLOR, 0x400000FF},
        {"fill-opacity clamped", r + "fill-opacity='3'/>", NSVG_PAINT_COLOR, 0xFF000000},
        {"inherited from the group", "<g fill='lime'>" + r + "/></g>", NSVG_PAINT_COLOR, 0xFF00FF00},
        {"a bad value keeps the inherited one", "<g fill='lime'>" + r + "fill='bogus'/></g>", NSVG_PAINT_COLOR,
         0xFF00FF00},
        {"inherit", "<g fill='none'>" + r + "fill='inherit'/></g>", NSVG_PAINT_NONE, 0},
        {"linear gradient", "<defs><linearGradient id='g1'/></defs>" + r + "fill='url(#g1)'/>",
         NSVG_PAINT_LINEAR_GRADIENT, 0},
        {"radial gradient by style", "<defs><radialGradient id='g2'/></defs>" + r + "style='fill:url(&quot;#g2&quot;)'/>",
         NSVG_PAINT_RADIAL_GRADIENT, 0},
        {"gradient defined later", r + "fill='url(#g3)'/><radialGradient id='g3'/>", NSVG_PAINT_RADIAL_GRADIENT, 0},
        {"reference to nothing", r + "fill='url(#nowhere)'/>", NSVG_PAINT_NONE, 0},
        {"display none is still a shape with its fill", r + "fill='red' display='none'/>", NSVG_PAINT_COLOR,
         0xFF0000FF},
        {"display none by style", r + "style='display:none;fill:lime'/>", NSVG_PAINT_COLOR, 0xFF00FF00},
    };
    for (const case_t& c : cases) {
        const auto image = parse(doc(c.body));
        ASSERT_NE(image->shapes, nullptr) << c.label;
        // A gradient or a group around the rect must not add a shape of its own.
        EXPECT_EQ(image->shapes->next, nullptr) << c.label;
        EXPECT_EQ(image->shapes->fill.type, c.type) << c.label;
        // The value is streamed again in hex, since the macro prints both numbers in decimal.
        EXPECT_EQ(image->shapes->fill.color, c.color) << std::hex << c.label << " " << image->shapes->fill.color;
    }
}

TEST(SvgDocument, structure_and_order) {
    // Shapes in document order; the red byte numbers them, and hidden ones
    // (display none on themselves or on a group around them) carry 0x80 in
    // their blue byte. Shapes in defs or unknown elements are not drawn.
    const auto image = parse(doc(
        "<rect width='1' height='1' fill='#010000'/>"
        "<defs><rect width='9' height='9' fill='#090000'/></defs>"
        "<g><path d='M0 0L3 0L3 3z' fill='#020000'/><g><circle r='2' fill='#030000'/></g></g>"
        "<rect width='9' height='9' display='none' fill='#040080'/>"
        "<g style='display:none'><rect width='9' height='9' fill='#050080'/>"
        "<rect width='9' height='9' display='inline' fill='#060080'/></g>"
        "<unknown><rect width='9' height='9' fill='#090000'/></unknown>"
        "<text>hello</text><!-- comment --><![CDATA[ data ]]>"
        "<path d='M0 0 L3 0 M1 1 L4 1' fill='#070000' unknown-attribute='1'/>"
        "<path d='M0 0' fill='#090000'/>"
        "<polygon points='0 0 4 0 4 4' fill='#080000'/>"
        "<rect width='9' height='9' display='inline' style='display:none' fill='#090080'/>"
        "<rect width='6' height='6' display='none' style='display:inline' fill='#0a0000'/>"));
    ASSERT_NE(image, nullptr);
    const auto shapes = shapes_of(image.get());
    // A shape wrongly drawn from defs or from the unknown element would change this count as well
    // as the numbering below.
    ASSERT_EQ(shapes.size(), 10u);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const unsigned rgb = shapes[i]->fill.color & 0xFFFFFF;
        // Red is the lowest byte and the numbers in the document start at 1, so shape 0 must carry
        // 1.
        EXPECT_EQ(rgb & 0xFF, i + 1) << "shape " << i;
        // Blue is the third byte, so its 0x80 shows up as 0x800000. Number 6 asks for display
        // inline inside a hidden group and stays hidden, while in numbers 9 and 10 the style
        // overrides the attribute.
        EXPECT_EQ(shapes[i]->flags, (rgb & 0x800000) ? 0 : NSVG_FLAGS_VISIBLE) << "shape " << i;
    }
    // Index 6 is the shape numbered 7, whose data has two moves, each followed by a line.
    EXPECT_EQ(paths_of(shapes[6]).size(), 2u);
}

// Text that is not a complete XML document with an svg root gives null. Inside a valid document,
// bad values cost at most the element or the segment that holds them.
TEST(SvgBadInput, outcomes) {
    struct case_t {
        const char* label;
        std::string text;
        bool parsed;
        int shapes;
    };
    // 100000 open groups around one rect: code that used a stack frame per level could run out of
    // stack. The closing tags must match in number, or the document would count as truncated and
    // give null.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    deep += "<rect width='5' height='5'/>";
    for (int i = 0; i < 100000; ++i) deep += "</g>";
    // The binary row passes its length, 11, because a plain literal would end at its leading zero
    // byte. The rows that overflow fix only the number of shapes and say nothing about the
    // coordinates. Expanded in full, &d; would be 10 * 10 * 10 * 10 = 10000 letters. The number of
    // 100000 digits exceeds a float, so its line is dropped and the one before it still makes a
    // shape.
    const case_t cases[] = {
        {"empty", "", false, 0},
        {"not XML", "hello world", false, 0},
        {"truncated", "<svg width='10'><rect width='5' height='5'/>", false, 0},
        {"unclosed tag", "<svg><rect width='5' height='5'/></svg", false, 0},
        {"not an svg root", "<html><rect width='5' height='5'/></html>", false, 0},
        {"binary", std::string("\x00\xff\xfe<svg\x00\x01\x02>", 11), false, 0},
        {"an svg root with no shapes", "<svg/>", true, 0},
        {"deep nesting", doc(deep), true, 1},
        {"NaN and infinite sizes", "<svg width='NaN' height='1e400'><rect width='inf' height='5'/></svg>", true, 0},
        {"huge arc radii", path_doc("M0 0A1e38 1e38 0 1 1 3e38 0L0 0"), true, 1},
        {"coordinates that overflow", path_doc("M-3e38 0L3e38 0l3e38 3e38A5 5 0 0 1 0 0"), true, 1},
        {"a transform that overflows", doc("<rect width='5' height='5' transform='scale(1e38) scale(1e38)'/>"), true, 1},
        {"arc of NaN centre", path_doc("M3e38 3e38A1e-30 1e-30 45 1 0 -3e38 -3e38"), true, 1},
        {"entities are not expanded",
         "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
         "<svg><rect width='5' height='5' fill='&d;'/></svg>",
         true, 1},
        {"a number of 100000 digits", path_doc("M0 0L30 0L" + std::string(100000, '7') + " 0"), true, 1},
        {"a bad viewBox is ignored", "<svg width='10' height='10' viewBox='0 0 0 -5'><rect width='5' height='5'/></svg>",
         true, 1},
    };
    for (const case_t& c : cases) {
        const auto image = parse(c.text);
        EXPECT_EQ(image != nullptr, c.parsed) << c.label;
        // `shapes` has a meaning only for rows that parse. The image is deleted at the end of each
        // round, so the deep and overflowing documents go through nsvgDelete too.
        if (image) {
            EXPECT_EQ(static_cast<int>(shapes_of(image.get()).size()), c.shapes) << c.label;
        }
    }
}

// Gives each test a file name to write to. The process id keeps test processes that run at the
// same time from overwriting each other's file.
class SvgFile : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "svg_reader_test_" + std::to_string(::getpid()) + ".svg";
    // Runs also when an ASSERT has left the test early. If the file was never written, remove just
    // fails and its result is ignored.
    void TearDown() override { std::remove(path.c_str()); }
    // Mode "wb" empties an existing file, so a second call in one test replaces the first text. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void write(const std::string& text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

TEST_F(SvgFile, parses_what_it_reads) {
    write(doc("<rect x='2' width='10' height='10' fill='red'/>"));
    // This function hands out a raw pointer that the caller must release with nsvgDelete, unlike
    // the wrapped result of parse().
    NSVGimage* image = nsvgParseFromFile(path.c_str(), "px", 96);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->width, 100);
    ASSERT_NE(image->shapes, nullptr);
    EXPECT_EQ(image->shapes->fill.color, 0xFF0000FFu);
    expect_bounds(image->shapes->paths, 2, 0, 12, 10, "file");
    nsvgDelete(image);
    // Deleting null has to be accepted and do nothing.
    nsvgDelete(nullptr);
}

TEST_F(SvgFile, reads_a_large_file_and_refuses_a_larger_one) {
    // Padding inside the document: 15 MiB is read, past 16 MiB the file is refused.
    const std::string rect = "<rect width='5' height='5'/>";
    // 15 << 20 is 15 MiB of spaces; between elements they draw nothing, so the rect is the only
    // content.
    write(doc(rect + std::string(15 << 20, ' ')));
    NSVGimage* image = nsvgParseFromFile(path.c_str(), "px", 96);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->shapes, nullptr);
    nsvgDelete(image);
    // Apart from its length this is the same valid document, so a null result comes from the size
    // limit and not from the XML.
    write(doc(rect + std::string(17 << 20, ' ')));
    EXPECT_EQ(nsvgParseFromFile(path.c_str(), "px", 96), nullptr);
}

TEST_F(SvgFile, unreadable_files_give_null) {
    EXPECT_EQ(nsvgParseFromFile((path + ".missing").c_str(), "px", 96), nullptr);
    // On Linux a directory can be opened for reading and only the read fails, so a successful open
    // proves nothing yet.
    EXPECT_EQ(nsvgParseFromFile(::testing::TempDir().c_str(), "px", 96), nullptr) << "a directory";
    EXPECT_EQ(nsvgParseFromFile(nullptr, "px", 96), nullptr);
    // Reading here never reaches an end of file, so the reader has to stop by itself.
    EXPECT_EQ(nsvgParseFromFile("/dev/zero", "px", 96), nullptr) << "an endless file";
    // A FIFO that nobody writes to: refused at once instead of waited on.
    const std::string fifo = path + ".fifo";
    // Opening a FIFO for reading normally blocks until a writer opens it, so a reader without a
    // guard would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(nsvgParseFromFile(fifo.c_str(), "px", 96), nullptr) << "a FIFO without a writer";
    // TearDown removes only `path`, so the FIFO has to go here.
    std::remove(fifo.c_str());
    write("");
    EXPECT_EQ(nsvgParseFromFile(path.c_str(), "px", 96), nullptr) << "an empty file";
    // The closing svg tag is missing; the finished path inside does not save the document.
    write("<svg><path d='M0 0L1 1'/>");
    EXPECT_EQ(nsvgParseFromFile(path.c_str(), "px", 96), nullptr) << "broken XML";
}

}  // namespace
