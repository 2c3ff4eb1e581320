#include "effects/vector_emblem/emblem_image.h"

#include "effects/vector_emblem/diagnostics.h"

#include <cmath>
#include <memory>

namespace {

// Flatness tolerance in drawing pixels, compared squared with the distance of
// a piece's midpoint from its chord.
constexpr float FLATTEN_TOLERANCE = 5.0f;

// Points closer than this to the previous kept point are dropped.
constexpr float DUPLICATE_DISTANCE = 0.1f;

// Cyclic duplicate removal: the first point is compared with the last one
// (for a closed path, the closing point). Returns the number kept.
int32_t drop_duplicates(const tessellator_t& tess, glm::vec2* survivors) {
    int32_t kept = 0;
    glm::vec2 prev = tess.points[tess.npoints - 1];
    for (int32_t j = 0; j < tess.npoints; ++j) {
        const glm::vec2 p = tess.points[j];
        const float dx = prev.x - p.x;
        const float dy = prev.y - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // A NaN distance compares false: such a point is dropped.
        if (d > DUPLICATE_DISTANCE) {
            survivors[kept++] = p;
            prev = p;
        }
    }
    return kept;
}

}  // namespace

void add_path(const NSVGpath& path, tessellator_t& tess, glm::vec2* survivors) {
    const float* p = path.pts;
    int32_t kept = 0;
    // The reader gives a start point and three points per cubic. Only whole
    // segments are read, and a path without points gives an empty polygon,
    // so a malformed count never reads past the point array.
    if (path.npts >= 1 && p != nullptr) {
        tess.npoints = 1;
        tess.points[0] = glm::vec2(p[0], p[1]);
        for (int i = 0; i + 3 < path.npts; i += 3) {
            const float* s = p + 2 * i;
            tess.flatten_cubic(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], FLATTEN_TOLERANCE, 0);
        }
        if (path.closed)
            tess.append_point(p[0], p[1]);
        kept = drop_duplicates(tess, survivors);
    }

    TPPLPoly poly;
    poly.Init(kept);
    for (int32_t j = 0; j < kept; ++j) {
        poly[j].x = static_cast<double>(survivors[j].x);
        poly[j].y = static_cast<double>(survivors[j].y);
    }
    // A polygon of zero area (fewer than three points, collinear) keeps its order.
    poly.SetOrientation(TPPL_CCW);
    poly.SetHole(false);

    // Every path contributes a polygon and its corner, however few points it
    // kept: the two lists stay in step.
    tess.shape_polys.push_back(poly);
    tess.path_mins.push_back(glm::vec2(path.bounds[0], path.bounds[1]));
}

void tessellate_image(const NSVGimage& image, tessellator_t& tess) {
    glm::vec2 survivors[MAX_PATH_POINTS];
    tess.cx = 0.5f * image.width;
    tess.cy = 0.5f * image.height;
    for (const NSVGshape* shape = image.shapes; shape != nullptr; shape = shape->next) {
        tess.shape_polys.clear();
        tess.path_mins.clear();
        debug_message("adding shape %p, ft %d, %08X\n", static_cast<const void*>(shape),
                      static_cast<int>(shape->fill.type), shape->fill.color);

        // Every shape is taken whatever its fill: the colour word's low three
        // bytes as the parser leaves them; its alpha byte is not used.
        const unsigned int c = shape->fill.color;
        tess.r = static_cast<float>(c & 0xFF) / 255.0f;
        tess.g = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
        tess.b = static_cast<float>((c >> 16) & 0xFF) / 255.0f;

        for (const NSVGpath* path = shape->paths; path != nullptr; path = path->next)
            add_path(*path, tess, survivors);
        tess.process_shape();
    }
}

bool tessellate_file(const char* path, tessellator_t& tess) {
    // Held so that the drawing is freed also when an allocation fails while
    // it is tessellated and the failure leaves the load.
    const std::unique_ptr<NSVGimage, void (*)(NSVGimage*)> image(nsvgParseFromFile(path, "px", 96.0f), nsvgDelete);
    if (!image)
        return false;
    tessellate_image(*image, tess);
    return true;
}
