// The spark step gives the same bytes whatever the OpenMP team size: the same
// frames run in two child processes of this executable, one with
// OMP_NUM_THREADS=1 and one with 16, and their uploads are compared.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Two tests work as a pair through the environment and a temporary file. The parent re-executes
// its own binary twice with a different OMP_NUM_THREADS, filtered to the child test, and passes a
// file path in the dump variable. The child replays scripted frames, writes the uploads followed
// by one int with its thread count, and exits. The parent waits for each child in turn, splits the
// file again, and compares the two upload streams.
extern char** environ;

namespace {

constexpr const char* DUMP_VARIABLE = "SPARK_UPLOAD_DUMP";

// Counts the entries of /proc/self/task, one per live thread, skipping "." and ".."; the result is
// 0 if the directory cannot be opened.
int thread_count() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

// A fixed, varied sequence for rand: the sparks get many different directions.
int next_scripted() {
    // The state wraps modulo 2^32; from 12345 the first step gives 3554416254, whose bits 16 to 30
    // are 21468, the first value returned.
    static uint32_t state = 12345u;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

// Child side: runs a fixed sequence of frames and writes every upload, then
// the number of threads the process ended with, to the file named in the
// environment. Skipped when run on its own.
TEST(SparkThreadsChild, writes_uploads) {
    const char* path = std::getenv(DUMP_VARIABLE);
    if (path == nullptr)
        GTEST_SKIP() << "runs only as a child of same_bytes_with_1_and_16_threads";
    rec::reset();
    rec::plugin_t plugin = rec::load_plugin("zorvane.so");
    ASSERT_NE(plugin.handle, nullptr);
    // Must precede first(), which draws the spark directions from rand; both children then start
    // from identical sparks.
    rec::script_rand(next_scripted);
    plugin.first(nullptr);
    rec::set_param("effureso", 640, 480);

    struct frame_t {
        float reset, center;
    };
    const frame_t frames[] = {{1, 0},   {0, 0},   {0, 0},   {0, 0.3f}, {0, 0.3f},
                              {0, 2.0f}, {0, 0.001f}, {1, 0}, {0, 0.7f}, {0, 0}};
    for (const frame_t& f : frames) {
        rec::set_param("zorv.reset", f.reset);
        rec::set_param("zorv.center", f.center);
        plugin.run();
        rec::call_products();
    }

    std::ofstream out(path, std::ios::binary);
    for (const rec::buffer_upload_t& upload : rec::buffer_uploads())
        out.write(reinterpret_cast<const char*>(upload.bytes.data()),
                  static_cast<std::streamsize>(upload.bytes.size()));
    // Counted before last(), and written at the end so that the parent can cut it off without
    // knowing the upload size.
    const int threads = thread_count();
    out.write(reinterpret_cast<const char*>(&threads), sizeof threads);
    ASSERT_TRUE(out.good());
    plugin.last();
}

struct child_result_t {
    std::vector<char> uploads;
    int threads = 0;
};

child_result_t run_child(const char* omp_threads, const std::string& path) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Inherited entries are dropped so that each name appears once and the values added below
        // are the ones the child finds.
        if (entry.rfind("OMP_NUM_THREADS=", 0) != 0 && entry.rfind(DUMP_VARIABLE, 0) != 0)
            env_text.push_back(entry);
    }
    env_text.push_back(std::string("OMP_NUM_THREADS=") + omp_threads);
    env_text.push_back(std::string(DUMP_VARIABLE) + "=" + path);
    // The pointers refer into env_text, so it must be complete by now: another push_back could
    // move the strings.
    std::vector<char*> envp;
    for (std::string& entry : env_text)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=SparkThreadsChild.writes_uploads";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    child_result_t result;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "cannot start the child";
        return result;
    }
    int status = 0;
    // Waiting here ensures the file is complete before it is read.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child with " << omp_threads << " threads";

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    if (bytes.size() < sizeof(int)) {
        ADD_FAILURE() << "child with " << omp_threads << " threads wrote nothing";
        return result;
    }
    std::memcpy(&result.threads, bytes.data() + bytes.size() - sizeof(int), sizeof(int));
    bytes.resize(bytes.size() - sizeof(int));
    result.uploads = std::move(bytes);
    return result;
}

TEST(SparkThreads, same_bytes_with_1_and_16_threads) {
    const std::string base = ::testing::TempDir() + "spark_uploads_" + std::to_string(getpid());
    const child_result_t one = run_child("1", base + "_1");
    const child_result_t sixteen = run_child("16", base + "_16");

    EXPECT_LT(one.threads, 16);
    // Without a real team of 16 the byte comparison would prove nothing.
    EXPECT_GE(sixteen.threads, 16);
    // Ten frames with one upload each, 90000 sparks of 24 bytes: 21600000 bytes. This also keeps
    // two empty results from passing as equal.
    ASSERT_EQ(one.uploads.size(), 10u * 90000u * 24u);
    ASSERT_EQ(sixteen.uploads.size(), one.uploads.size());
    EXPECT_TRUE(one.uploads == sixteen.uploads);
}

}  // namespace
