// A plug-in's texture list through the host on real GL: an image file loaded
// with gen_fromfile, published by name and sampled by a block.
#include "ombrix/host_session.h"
#include "ombrix/png_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(HostTextureList, image_file_is_sampled_by_name_the_right_way_up) {
    // Top row red, green; bottom row blue, white, as the file holds them.
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(ombrix::write_png_rgb(TEXTURE_PROBE_PNG, 2, 2, rgb, error)) << error;

    ombrix::host_session session;
    ASSERT_TRUE(session.open_context(error)) << error;
    ASSERT_TRUE(session.load_plugin(TEXTURE_PROBE_DIR "/ombrix_texture_probe.so", error)) << error;
    // The second frame finds the texture and the target already made.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        session.run_frame();
        ombrix::pixels_t seen;
        ASSERT_TRUE(session.read_target("seen", seen));
        ASSERT_EQ(seen.width, 2);
        ASSERT_EQ(seen.height, 2);
        // Targets are read bottom row first; the file's top row is the upper row.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int file_row = 1 - y;
                    EXPECT_EQ(seen.at(x, y, c), rgb[(file_row * 2 + x) * 3 + c] / 255.0f)
                        << "x " << x << ", y " << y << ", channel " << c;
                }
    }
    session.finish();
    std::remove(TEXTURE_PROBE_PNG);
}

}  // namespace
