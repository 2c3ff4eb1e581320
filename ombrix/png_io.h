// PNG files through libpng: the frames the host writes and the images that
// texture_t::gen_fromfile reads.
#pragma once

#include <string>
#include <vector>

namespace ombrix {

// Writes 8-bit RGB rows, top row first, to a temporary file beside `path`
// and renames it into place, so a frame is either whole or absent. The
// temporary is always a new regular file: what held its name is unlinked, not
// followed, and the rename replaces a link at `path` rather than writing
// through it.
bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<unsigned char>& rgb, std::string& error);

// Reads any PNG as 8-bit RGBA, top row first.
bool read_png_rgba(const std::string& path, int& width, int& height,
                   std::vector<unsigned char>& rgba, std::string& error);

}  // namespace ombrix
