#include "effects/vector_emblem/emblem_image.h"

#include "effects/vector_emblem/diagnostics.h"

#include <memory>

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
