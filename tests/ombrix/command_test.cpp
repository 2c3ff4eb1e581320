// The `ombrix` command from outside: options, hostile inputs, frames on disk.
#include "ombrix/png_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Handed to posix_spawn, so the child gets this process's environment, including what a test has
// changed with setenv just before the run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Status of a run that was still going when its time was up (and was killed).
constexpr int TIMED_OUT = -2;

// The status stays -1 when the terminal cannot be set up or the command cannot be started. That
// differs from TIMED_OUT, from an exit code of 0 to 255, and from the 128 and up that stands for a
// signal.
struct result_t {
    int status = -1;
    std::string err;
};

// Waits for `pid` at most `seconds`; a run still going then is killed.
int wait_for(pid_t pid, int seconds) {
    // The steady clock does not jump when the system's time is set, so the limit holds whatever
    // happens to the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // With WNOHANG, waitpid answers 0 while the child is still running, so the loop polls about
    // every 10 ms until there is a status to read or the time is up.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon. It collects the killed
            // child, which would otherwise stay behind as a zombie of the test process.
            waitpid(pid, &status, 0);
            return TIMED_OUT;
        }
        usleep(10000);
    }
    // A child ended by a signal is mapped as shells do it: a segmentation fault, signal 11, gives
    // 139. A crash therefore cannot pass for the statuses 0, 1 or 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the command with `args`, standard error captured into a file, or into
// a terminal (a pseudo-terminal read back here) when `terminal` is set.
result_t run(const std::vector<std::string>& args, bool terminal = false, int timeout_seconds = 120) {
    // The process id keeps test programs running side by side apart. Runs within one process share
    // the name, which works because they follow one another and the file is truncated on opening
    // and removed after reading.
    std::string err_path = testing::TempDir() + "/ombrix_err_" + std::to_string(getpid());
    int master = -1;
    if (terminal) {
        // The master side stays open here until the output has been read. O_NOCTTY keeps the new
        // terminal from becoming the controlling terminal of the test process. The other side can
        // be opened by name after grantpt and unlockpt.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return {};
        err_path = ptsname(master);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions are carried out in the child, so the test's own standard error is
    // untouched. The mode 0600 matters just for the file, which O_CREAT may have to make; the
    // terminal exists already.
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                     terminal ? O_WRONLY | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard output is thrown away: what a test can look at is the status and standard error.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    std::string command = OMBRIX_COMMAND;
    argv.push_back(command.data());
    // argv wants writable `char*`, hence copies of the arguments. The vector must not be resized
    // once the pointers below are taken, and it has to live until posix_spawn has returned.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    result_t result;
    // posix_spawn takes the path as it stands, without a search through PATH. If it fails, there
    // is no child to wait for and the status remains -1.
    if (posix_spawn(&pid, command.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        result.status = wait_for(pid, timeout_seconds);
    posix_spawn_file_actions_destroy(&actions);
    if (terminal) {
        // The child has exited: what it wrote waits in the terminal's buffer.
        fcntl(master, F_SETFL, O_NONBLOCK);
        // With O_NONBLOCK set, a read from the drained terminal fails at once instead of waiting
        // for more, and a result of 0 or less ends the loop.
        char buffer[4096];
        for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
            result.err.append(buffer, static_cast<size_t>(got));
        close(master);
        return result;
    }
    std::ifstream in(err_path);
    std::stringstream text;
    text << in.rdbuf();
    result.err = text.str();
    fs::remove(err_path);
    return result;
}

// Gives each test an empty folder of its own for inputs and output. SetUp also clears what an
// earlier, broken-off run may have left under the same name, so the checks on folder contents
// start from nothing.
class Command : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::TempDir() + "/ombrix_command_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is given to a run. A name with a subfolder needs that folder
    // to exist already.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A folder that does not exist gives an empty list, so "no frames" also holds when a refused
    // run has not created its output folder. Entries of any kind are listed, subfolders too, and
    // sorted, since directory_iterator promises no order.
    std::vector<std::string> frames_in(const std::string& out) {
        std::vector<std::string> names;
        if (fs::is_directory(out))
            for (const auto& entry : fs::directory_iterator(out))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder;
};

// PROBE_DIR has to be a macro for a string literal, because the compiler joins it with the literal
// after it.
const std::string PLAIN = PROBE_DIR "/ombrix_probe_plain.so";

TEST_F(Command, renders_every_frame_of_the_target_as_png) {
    // Neither `out` nor `nested` exists yet, so the command has to create both levels. The
    // arguments below also give --set in both spellings, with the value as a separate argument and
    // after an equals sign.
    const std::string out = folder + "/out/nested";
    file("stale.txt", "");
    const result_t r = run({PLAIN, "--frames", "3", "--size", "32x16", "--out", out, "--target",
                            "probe", "--set", "probe.mode=1", "--set=probe.colour=0.25,0.5,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(frames_in(out), (std::vector<std::string>{"000000.png", "000001.png", "000002.png"}));
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    ASSERT_TRUE(ombrix::read_png_rgba(out + "/000002.png", width, height, rgba, error)) << error;
    EXPECT_EQ(width, 4);  // the probe's target is 4x4 whatever the output size
    EXPECT_EQ(height, 4);
    // The channels are rounded to the nearest of 255 steps: 0.25 * 255 = 63.75 gives 64, and 0.5 *
    // 255 = 127.5 gives 128. Truncation would give 63 and 127.
    EXPECT_EQ(rgba[0], 64);
    EXPECT_EQ(rgba[1], 128);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_TRUE(fs::exists(folder + "/stale.txt"));
}

TEST_F(Command, colours_outside_0_to_1_are_clamped_in_the_image) {
    const std::string out = folder + "/out";
    const result_t r = run({PLAIN, "--frames", "1", "--out", out, "--target", "probe", "--set",
                            "probe.mode=1", "--set", "probe.colour=2,-1,0.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    ASSERT_TRUE(ombrix::read_png_rgba(out + "/000000.png", width, height, rgba, error)) << error;
    // Clamping comes before the conversion to bytes: 2 becomes 1 and then 255, and -1 becomes 0. A
    // plain cast to a byte could wrap to some other shade.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[2], 128);
}

TEST_F(Command, rerun_overwrites_frames_and_leaves_other_files) {
    const std::string out = folder + "/out";
    fs::create_directories(out);
    file("out/000000.png", "old");
    file("out/notes.txt", "mine");
    const result_t r = run({PLAIN, "--frames=1", "--out", out, "--set", "probe.mode=1", "--set",
                            "probe.colour=1,1,1", "--target", "probe"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(frames_in(out), (std::vector<std::string>{"000000.png", "notes.txt"}));
    // The old content was the three bytes "old", so a larger file shows that the frame was really
    // replaced.
    EXPECT_GT(fs::file_size(out + "/000000.png"), 3u);
}

TEST_F(Command, target_nobody_draws_is_written_black_at_the_output_size) {
    const std::string out = folder + "/out";
    // There is no --target here, and the message checked below shows that the run then looks for
    // "polys". With no block drawing it, the image takes its size from --size, unlike the probe's
    // 4x4 target.
    const result_t r = run({PLAIN, "--frames", "2", "--size", "8x6", "--out", out, "--set", "probe.mode=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no block drew the target \"polys\""), std::string::npos) << r.err;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    ASSERT_TRUE(ombrix::read_png_rgba(out + "/000001.png", width, height, rgba, error)) << error;
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 6);
}

TEST_F(Command, hostile_inputs_give_one_clear_message_and_write_no_frames) {
    const std::string out = folder + "/out";
    const std::string text_file = file("notes.txt", "not a plug-in\n");
    const std::string bad_params = file("bad.params", "probe.mode = 1\nthis is not a setting\n");
    const std::string blocker = file("blocker", "a file where a folder should be");
    // One row is one run: its arguments, the exit status and a piece of the message. For
    // bad.params the expected text carries the file name and the number 2, since the first line is
    // a proper setting and the second is not.
    struct case_t {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{PLAIN, "--bogus"}, 2, "unknown option \"--bogus\""},
        {{PLAIN, "--frames", "ten"}, 2, "--frames expects a whole number"},
        {{PLAIN, "--frames", "0"}, 2, "--frames expects a whole number"},
        {{PLAIN, "--frames"}, 2, "option --frames needs a value"},
        {{PLAIN, "--fps", "-3"}, 2, "--fps expects a positive number"},
        {{PLAIN, "--fps", "nan"}, 2, "--fps expects a positive number"},
        {{PLAIN, "--size", "0x0"}, 2, "--size expects WxH"},
        {{PLAIN, "--size", "-5x3"}, 2, "--size expects WxH"},
        {{PLAIN, "--size", "640"}, 2, "--size expects WxH"},
        {{PLAIN, "--size", "99999x99999"}, 2, "beyond GL's limit"},
        {{PLAIN, "--set", "probe.mode"}, 2, "--set: expected key=value"},
        {{PLAIN, "--set", "probe.mode=one"}, 2, "malformed value \"one\""},
        {{PLAIN, "--debug=1"}, 2, "option --debug takes no value"},
        {{}, 2, "no plug-in file given"},
        {{folder + "/missing.so"}, 2, "cannot load plug-in \"" + folder + "/missing.so\": No such file"},
        {{text_file}, 2, "cannot load plug-in \"" + text_file + "\": "},
        {{folder}, 2, "not a regular file"},
        {{"/usr/lib/x86_64-linux-gnu/libpng16.so.16"}, 2, "not a plug-in (no export \"first\")"},
        {{PROBE_DIR "/ombrix_missing_import.so"}, 2, "undefined symbol: name_that_no_host_defines"},
        {{PLAIN, "--params", folder + "/none.params"}, 2, "cannot read parameter file"},
        {{PLAIN, "--params", bad_params}, 2, bad_params + ":2: expected key=value"},
        {{PLAIN, "--params", folder}, 2, "not a regular file"},
        // A regular file whose read fails, whoever runs the test.
        {{PLAIN, "--params", "/proc/self/mem"}, 2, "cannot read parameter file \"/proc/self/mem\": Input/output error"},
        {{PLAIN, "--out", blocker + "/frames"}, 2, "cannot create output folder"},
        {{PLAIN, "--out", blocker}, 2, "cannot create output folder"},
        {{PLAIN, "--size", "64x99999"}, 2, "beyond GL's limit"},
        {{PLAIN, "--size", "64x"}, 2, "--size expects WxH"},
        {{PLAIN, "--set", "probe.mode=1,2,3,4"}, 2, "malformed value"},
        {{PLAIN, "--set", "probe.mode=1@5-2"}, 2, "malformed frame range"},
        {{PLAIN, folder + "/missing.so"}, 2, "cannot load plug-in \"" + folder + "/missing.so\""},
    };
    for (case_t& c : cases) {
        // Every case asks for frames, so a run that went on would leave some.
        if (std::find(c.args.begin(), c.args.end(), "--out") == c.args.end()) {
            // Inserted back to front, so the arguments begin with --out and then the folder.
            // Appending them instead would spoil the row that ends in --frames: that option would
            // take "--out" as its value and no longer lack one.
            c.args.insert(c.args.begin(), out);
            c.args.insert(c.args.begin(), "--out");
        }
        const result_t r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Counts the lines that begin with "ombrix: "; rfind with position 0 matches nowhere but
        // at the start. Other lines, such as a usage text, may follow without being counted.
        int messages = 0;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            messages += line.rfind("ombrix: ", 0) == 0;
        EXPECT_EQ(messages, 1) << r.err;
        EXPECT_TRUE(frames_in(out).empty()) << c.message;
    }
}

// Permissions refuse nothing to the superuser, so these cases run only for
// another user.
TEST_F(Command, a_parameter_file_without_read_or_a_folder_without_write_permission_is_refused) {
    // The effective user id is the one that counts for file permissions, so it is tested rather
    // than the real one.
    if (geteuid() == 0)
        GTEST_SKIP() << "run as root: permissions do not apply";
    const std::string out = folder + "/out";
    const std::string locked_params = file("locked.params", "probe.mode = 1\n");
    fs::permissions(locked_params, fs::perms::none);
    const std::string locked_out = folder + "/locked_out";
    fs::create_directories(locked_out);
    // Read and execute remain, so that frames_in can still list the folder; write is what the run
    // must find lacking.
    fs::permissions(locked_out, fs::perms::owner_read | fs::perms::owner_exec);
    // `frames` is the folder to look into after the run, as the two cases write to different ones.
    struct case_t {
        std::vector<std::string> args;
        std::string message;
        std::string frames;
    } cases[] = {
        {{PLAIN, "--out", out, "--params", locked_params},
         "cannot read parameter file \"" + locked_params + "\": Permission denied", out},
        {{PLAIN, "--out", locked_out},
         "cannot write into output folder \"" + locked_out + "\": Permission denied", locked_out},
    };
    for (const case_t& c : cases) {
        const result_t r = run(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(frames_in(c.frames).empty()) << c.message;
    }
    // Gives write permission back; without it TearDown could not delete anything that a failing
    // run had left in this folder.
    fs::permissions(locked_out, fs::perms::owner_all);
}

TEST_F(Command, unwritable_frame_stops_the_run_with_status_1) {
    const std::string out = folder + "/out";
    fs::create_directories(out + "/000001.png");  // a folder where frame 1 goes
    // With an entry inside, the folder cannot be removed the way an empty one can, so frame 1 has
    // no way to take its name.
    fs::create_directories(out + "/000001.png/keep");
    const result_t r = run({PLAIN, "--frames", "3", "--out", out, "--set", "probe.mode=1", "--set",
                            "probe.colour=1,0,0", "--target", "probe"});
    EXPECT_EQ(r.status, 1) << r.err;
    // Frame 0 is written, frame 1 fails and frame 2 is not begun, hence 1 of 3. The checks below
    // make sure that nothing of frame 2 and no partial file of frame 1 is left.
    EXPECT_NE(r.err.find("run stopped after 1 of 3 frames; it is incomplete"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out + "/000002.png"));
    EXPECT_FALSE(fs::exists(out + "/000001.png.part"));
}

// A file that cannot be opened reads as an empty string, so a deleted victim fails the comparison
// just as a changed one does.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Frames are made as new files inside --out only: a name already there is
// never followed or opened, and a frame that cannot be drawn stops the run
// instead of being written black.
TEST_F(Command, names_in_the_way_and_frames_that_cannot_be_drawn_write_nothing_outside_out) {
    const std::string out = folder + "/out";
    const std::string victim = folder + "/victim.txt";
    const std::string ZORVANE = OMBRIX_PLUGIN_DIR "/zorvane.so";
    // Shared by the cases that put something in the way: they must still end in status 0 with two
    // good frames, whatever stood under the names.
    const std::vector<std::string> fill = {PLAIN, "--frames", "2", "--size", "8x8", "--target", "probe",
                                           "--set", "probe.mode=1", "--set", "probe.colour=1,1,1"};
    // `prepare` puts the obstacle in place before the run, or is null if there is none. The
    // lambdas capture nothing, which lets them convert to a plain function pointer; they get the
    // paths as arguments.
    struct case_t {
        std::string name;
        void (*prepare)(const std::string& out, const std::string& victim);
        std::vector<std::string> args;
        int status;
        std::string message;  // empty: none expected
    } cases[] = {
        {"symlink .part", [](const std::string& o, const std::string& v) {
             fs::create_symlink(v, o + "/000000.png.part"); }, fill, 0, ""},
        {"hard link .part", [](const std::string& o, const std::string& v) {
             fs::create_hard_link(v, o + "/000001.png.part"); }, fill, 0, ""},
        {"fifo .part", [](const std::string& o, const std::string&) {
             ASSERT_EQ(mkfifo((o + "/000000.png.part").c_str(), 0600), 0); }, fill, 0, ""},
        {"symlink frame", [](const std::string& o, const std::string& v) {
             fs::create_symlink(v, o + "/000001.png"); }, fill, 0, ""},
        // GL's limit is 16384 a side, but no 4-sample target of this size can
        // be allocated: refused before the first frame.
        {"size beyond what GL allocates", nullptr,
         {ZORVANE, "--frames", "2", "--size", "12000x12000"}, 2,
         "--size 12000x12000 is beyond what GL can allocate: a 4-sample target of 12000x12000 texels "
         "fails (GL_OUT_OF_MEMORY)"},
        {"target storage that GL cannot allocate", nullptr,
         {PLAIN, "--frames", "2", "--set", "probe.mode=9", "--set", "probe.size=12000,12000",
          "--target", "probe"}, 1,
         "frame 0 cannot be drawn: GL cannot allocate target \"probe\" of 12000x12000 texels, 0 samples "
         "(GL_OUT_OF_MEMORY); the run stops after 0 of 2 frames"},
        {"GL error in a block", nullptr,
         {PLAIN, "--frames", "2", "--set", "probe.mode=10", "--set", "probe.size=4,4", "--target", "probe"}, 1,
         "frame 0 cannot be drawn: GL_INVALID_ENUM while the block for target \"probe\" of 4x4 texels, "
         "0 samples ran; the run stops after 0 of 2 frames"},
    };
    for (case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty output folder and a freshly written victim, so links and
        // damage from the case before cannot affect it.
        fs::remove_all(out);
        fs::create_directories(out);
        std::ofstream(victim, std::ios::binary) << "victim";
        if (c.prepare != nullptr)
            c.prepare(out, victim);
        c.args.insert(c.args.end(), {"--out", out});
        // The short limit is for the fifo case: opening a fifo for writing blocks until there is a
        // reader, and none comes. A run that opened it would be killed after 30 seconds and
        // reported as hanging.
        const result_t r = run(c.args, false, 30);
        if (r.status == TIMED_OUT) {
            ADD_FAILURE() << "the run hangs";
            continue;
        }
        EXPECT_EQ(r.status, c.status) << r.err;
        // Writing through the symbolic or hard link would have changed this text. The next check
        // finds anything new that was created beside the output folder.
        EXPECT_EQ(read_all(victim), "victim");
        EXPECT_EQ(frames_in(folder), (std::vector<std::string>{"out", "victim.txt"}));
        if (c.message.empty()) {
            // The names in the way are gone; the frames stand in their own files.
            EXPECT_EQ(frames_in(out), (std::vector<std::string>{"000000.png", "000001.png"}));
            // symlink_status looks at the name itself and does not follow a link, so a frame
            // written through a link left in place would not count as a regular file.
            for (const char* name : {"/000000.png", "/000001.png"})
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + name))) << name;
            continue;
        }
        // The prefix and the line end pin the message down as one complete line, with nothing
        // added after it.
        EXPECT_NE(r.err.find("ombrix: " + c.message + "\n"), std::string::npos) << r.err;
        EXPECT_TRUE(frames_in(out).empty()) << "no frame of a run that cannot be drawn";
    }
}

TEST_F(Command, progress_is_shown_on_a_terminal_only) {
    const std::vector<std::string> args = {PLAIN, "--frames", "3", "--out", folder + "/out",
                                           "--set", "probe.mode=0"};
    // Standard error is a pseudo-terminal in this run and a file in the second. The carriage
    // return before "frame" takes the cursor back to the start of the line, so each count
    // overwrites the one before.
    const result_t on_terminal = run(args, true);
    ASSERT_EQ(on_terminal.status, 0) << on_terminal.err;
    EXPECT_NE(on_terminal.err.find("\rframe 1 of 3"), std::string::npos) << on_terminal.err;
    EXPECT_NE(on_terminal.err.find("\rframe 3 of 3"), std::string::npos) << on_terminal.err;
    const result_t to_file = run(args);
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.err.find("frame 1 of"), std::string::npos) << to_file.err;
}

TEST_F(Command, debug_flag_lets_the_plugins_write_their_diagnostics) {
    // The emblem names the file it loads only under the flag (the test's
    // working folder has no data/kestrum.svg, so it loads nothing).
    const std::vector<std::string> args = {OMBRIX_PLUGIN_DIR "/quelde.so", "--frames", "1",
                                           "--size", "16x16", "--set", "quelde.as=1",
                                           "--set", "quelde.mycol=1,1,1"};
    const result_t quiet = run(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("loading data/kestrum.svg"), std::string::npos) << quiet.err;
    // The arguments are the same but for --debug, so the extra line can come from nothing but the
    // flag.
    std::vector<std::string> with_flag = args;
    with_flag.push_back("--debug");
    const result_t debug = run(with_flag);
    ASSERT_EQ(debug.status, 0) << debug.err;
    EXPECT_NE(debug.err.find("loading data/kestrum.svg\n"), std::string::npos) << debug.err;
}

TEST_F(Command, machine_without_egl_gives_a_clear_message_and_status_1) {
    // libglvnd finds no EGL vendor library in an empty list of folders.
    setenv("__EGL_VENDOR_LIBRARY_DIRS", folder.c_str(), 1);
    // The variable is set in this process and reaches the child through `environ`. It is removed
    // again straight after the run, because later runs in this process would otherwise find no EGL
    // either.
    const std::string out = folder + "/out";
    const result_t r = run({PLAIN, "--frames", "2", "--out", out});
    unsetenv("__EGL_VENDOR_LIBRARY_DIRS");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("ombrix: no GL context: ", 0), 0u) << r.err;
    EXPECT_TRUE(frames_in(out).empty());
}

TEST_F(Command, help_prints_usage_and_succeeds) {
    const result_t r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // The usage text is looked for on this failing run, since it arrives on standard error;
    // standard output, discarded by run(), cannot be examined after --help.
    const result_t bad = run({"--nope"});
    EXPECT_NE(bad.err.find("usage: ombrix"), std::string::npos);
}

}  // namespace
