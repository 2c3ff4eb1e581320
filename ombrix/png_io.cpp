/*
 * Writes RGB frames through libpng's row interface and reads images through its simpler png_image
 * interface. Writing goes to a temporary name and ends in a rename, reached only once libpng, the
 * flush and the close have all succeeded; failures after the temporary is open remove it again.
 * Both functions answer false with a message, and the reader sets the width and height only on
 * success.
 */
#include "ombrix/png_io.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ombrix {
namespace {

// Closes the stream on the early returns. Code that closes by hand must set `file` to null
// afterwards, or the destructor would close it twice.
struct file_closer {
    FILE* file;
    ~file_closer() {
        if (file != nullptr)
            std::fclose(file);
    }
};

// Opens `path` as a new regular file. Whatever holds the name already (a
// frame of an interrupted run, a link, a FIFO) is unlinked first, which never
// follows it; O_EXCL | O_NOFOLLOW then refuse anything that took the name in
// between, so nothing behind the name is ever opened or written through.
FILE* create_new_file(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return nullptr;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    // fdopen takes over the descriptor only when it succeeds, so a failure has to close it here.
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr)
        close(fd);
    return file;
}

}  // namespace

bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<unsigned char>& rgb, std::string& error) {
    // The cast makes the whole product size_t arithmetic; 1920 by 1080 needs exactly 6220800
    // bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
        error = "cannot write \"" + path + "\": no image";
        return false;
    }
    const std::string temporary = path + ".part";
    file_closer out{create_new_file(temporary)};
    if (out.file == nullptr) {
        error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot write \"" + path + "\": libpng failed to start";
        unlink(temporary.c_str());
        return false;
    }
    // Built before setjmp because a longjmp runs no destructors. `png` and `info` are not assigned
    // between setjmp and the last write either, so the error branch finds their values intact.
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write \"" + path + "\": libpng error";
        std::fclose(out.file);
        out.file = nullptr;
        unlink(temporary.c_str());
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // stdio buffers its writes, so a full disk may show only at the flush or the close; both must
    // succeed before the rename.
    const bool flushed = std::fflush(out.file) == 0 && !std::ferror(out.file);
    const bool closed = std::fclose(out.file) == 0;
    out.file = nullptr;
    if (!flushed || !closed) {
        error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool read_png_rgba(const std::string& path, int& width, int& height,
                   std::vector<unsigned char>& rgba, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read image \"" + path + "\": " + image.message;
        return false;
    }
    // Asking for this format makes libpng convert palette, grey and 16-bit images. PNG_IMAGE_SIZE
    // below depends on it: 640 by 360 gives 921600 bytes.
    image.format = PNG_FORMAT_RGBA;
    // Guards the size arithmetic below against images too large to hold.
    if (image.width == 0 || image.height == 0 || image.width > 65536 || image.height > 65536) {
        // Needed on this path because png_image_finish_read, which would release libpng's state,
        // is not reached.
        png_image_free(&image);
        error = "cannot read image \"" + path + "\": unsupported size";
        return false;
    }
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = "cannot read image \"" + path + "\": " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace ombrix
