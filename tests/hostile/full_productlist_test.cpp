// A product list whose tables hold 100 keys of other products: the plug-in's
// registration prints its one message on standard output, nothing on standard
// error, and the process ends with status 1.
#include "tests/recording_host/recording_host.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

const char* const PLUGINS[] = {"zorvane.so", "quelde.so", "brantic.so", "lopmere.so"};

// A key no plug-in carries, different for every slot.
uint64_t other_key(int slot) { return 0x0200000000000000ull + static_cast<uint64_t>(slot); }

struct child_result_t {
    bool exited = false;
    int status = -1;
    std::string out, err;
};

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Runs `body` in a child process with its standard output and standard error
// on pipes of their own; the child's own end is status 0.
child_result_t run_in_child(const std::function<void()>& body) {
    child_result_t result;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return result;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    close(out[1]);
    close(err[1]);
    // Standard error is small here; read it after standard output ends.
    result.out = read_all(out[0]);
    result.err = read_all(err[0]);
    close(out[0]);
    close(err[0]);
    int wait_status = 0;
    if (pid > 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
        result.exited = true;
        result.status = WEXITSTATUS(wait_status);
    }
    return result;
}

TEST(HostileProductList, full_tables_end_the_process_with_status_1_and_only_the_message) {
    struct fill_case_t {
        const char* label;
        bool product_keys, name_keys;
    };
    const fill_case_t fills[] = {
        {"product_keys_full", true, false},
        {"name_keys_full", false, true},
        {"both_full", true, true},
    };
    for (const char* file : PLUGINS) {
        for (const fill_case_t& fill : fills) {
            SCOPED_TRACE(std::string(file) + " " + fill.label);
            rec::reset();
            rec::plugin_t plugin = rec::load_plugin(file);
            ASSERT_NE(plugin.handle, nullptr);
            for (int slot = 0; slot < PRODUCTLIST_SIZE; ++slot) {
                if (fill.product_keys)
                    gr2.product_keys[slot] = other_key(slot);
                if (fill.name_keys)
                    gr2.name_keys[slot] = other_key(slot);
            }

            const child_result_t child = run_in_child([&plugin] { plugin.run(); });

            EXPECT_TRUE(child.exited);
            EXPECT_EQ(child.status, 1);
            EXPECT_EQ(child.out, "no free space in productlist\n");
            EXPECT_EQ(child.err, "");
            rec::reset();
            rec::unload_plugin(plugin);
        }
    }
}

}  // namespace
