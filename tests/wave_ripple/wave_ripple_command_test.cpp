// The `ombrix` command rendering the wave field: the wave ripple loaded after
// the spark burst, which writes "polys", with "waves2" written as images.
#include "ombrix/png_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the command with `args`; standard output and error go to /dev/null.
int run(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string command = OMBRIX_COMMAND;
    std::vector<char*> argv{command.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, command.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// The field starts from the host's cleared targets and "polys" has no alpha
// channel, so every texel gets a source of 1 and the whole field moves as one:
// frame 0 from all zero (H = P = -1) gives h' = 0 over green 0; frame 1 from
// (0.5, 0) gives h' = 0.96 * 0.9 * 2, stored as 1.364, which the image clamps.
TEST(WaveRippleCommand, renders_the_field_of_waves2_at_its_own_size) {
    const std::string out = testing::TempDir() + "/lopmere_frames_" + std::to_string(getpid());
    fs::remove_all(out);
    ASSERT_EQ(run({OMBRIX_PLUGIN_DIR "/zorvane.so", OMBRIX_PLUGIN_DIR "/lopmere.so", "--frames", "2",
                   "--size", "64x36", "--target", "waves2", "--out", out}),
              0);
    struct frame_case {
        const char* file;
        unsigned char red, green;
    } frames[] = {{"000000.png", 128, 0}, {"000001.png", 255, 128}};
    for (const frame_case& f : frames) {
        SCOPED_TRACE(f.file);
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
        std::string error;
        ASSERT_TRUE(ombrix::read_png_rgba(out + "/" + f.file, width, height, rgba, error)) << error;
        EXPECT_EQ(width, 234);
        EXPECT_EQ(height, 46);
        int off = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            off += rgba[i] != f.red || rgba[i + 1] != f.green || rgba[i + 2] != 0;
        EXPECT_EQ(off, 0) << "texels not at (" << int(f.red) << ", " << int(f.green) << ", 0)";
    }
    fs::remove_all(out);
}

}  // namespace
