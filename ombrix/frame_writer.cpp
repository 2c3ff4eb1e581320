/*
 * Saves a named target of the current frame as a numbered eight-bit RGB PNG. The pixels come as
 * floats from the session, are clamped and flipped into a byte buffer, and go on to the PNG
 * writer. The folder has to be made ready beforehand, because writing a frame does not create it.
 * Failures come back as false with a message in `error`.
 */
#include "ombrix/frame_writer.h"

#include "ombrix/png_io.h"
#include "ombrix/report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ombrix {

bool prepare_output_folder(const std::string& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot create output folder \"" + folder + "\": " + code.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, code)) {
        error = "output folder \"" + folder + "\" is not a folder";
        return false;
    }
    // Making a new entry in a folder takes both write and search permission, so both are asked
    // for.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into output folder \"" + folder + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string frame_file_name(const std::string& folder, int frame) {
    char name[32];
    // Zero padding keeps names in frame order when sorted as text: frame 42 gives "000042.png".
    // Above 999999 the number just grows wider, and the buffer has room for any int.
    std::snprintf(name, sizeof name, "%06d.png", frame);
    return folder + "/" + name;
}

namespace {

unsigned char to_byte(float value) {
    if (!(value > 0.0f))  // NaN as well
        return 0;
    if (value >= 1.0f)
        return 255;
    // Rounds to the nearest step, halves upwards: 0.5 becomes 127.5 and then 128. The tests above
    // keep the product within 0..255, so the cast cannot wrap.
    return static_cast<unsigned char>(std::lround(value * 255.0f));
}

}  // namespace

bool write_frame(host_session& session, const std::string& target, const std::string& folder,
                 int frame, int fallback_width, int fallback_height, std::string& error) {
    pixels_t pixels;
    std::vector<unsigned char> rgb;
    if (session.read_target(target, pixels)) {
        rgb.resize(static_cast<size_t>(pixels.width) * pixels.height * 3);
        for (int y = 0; y < pixels.height; ++y) {
            // With a height of 720, y = 0 lands in row 719 and y = 719 in row 0.
            const int row = pixels.height - 1 - y;  // PNG rows run top to bottom
            for (int x = 0; x < pixels.width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(row) * pixels.width + x) * 3 + c] = to_byte(pixels.at(x, y, c));
        }
    } else {
        // An undrawn target is no failure: a black picture still takes this frame's number, so the
        // sequence has no gap.
        report_once(report_id::output_target_not_drawn, target, "no block drew the target \"" + target +
                                               "\"; its frames are written black");
        pixels.width = fallback_width;
        pixels.height = fallback_height;
        rgb.assign(static_cast<size_t>(pixels.width) * pixels.height * 3, 0);
    }
    return write_png_rgb(frame_file_name(folder, frame), pixels.width, pixels.height, rgb, error);
}

}  // namespace ombrix
