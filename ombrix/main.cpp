// ombrix: loads plug-ins, renders frames headless on GL and writes one target
// of every frame as a PNG.
//
// Exit status: 0 when every frame was rendered (and written), 2 for a bad
// command line (a --size GL cannot allocate too), parameter file, output
// folder or plug-in file, 1 when the run itself fails (no GL, a frame that
// cannot be drawn or written).
#include "ombrix/frame_writer.h"
#include "ombrix/gl_context.h"
#include "ombrix/host_session.h"
#include "ombrix/options.h"
#include "ombrix/report.h"
#include "ombrix/targets.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage_error(const std::string& message) {
    ombrix::report(message);
    std::fputs(ombrix::USAGE, stderr);
    return 2;
}

// Ends a run that cannot go on: the messages on lines of their own, status 1.
int stop_run(ombrix::host_session& session, bool progress, const std::vector<ombrix::report_t>& why) {
    if (progress)
        std::fputc('\n', stderr);
    for (const ombrix::report_t& message : why)
        ombrix::report(message);
    session.finish();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    ombrix::options_t options;
    std::string error;
    if (!ombrix::parse_options(argc, argv, options, error))
        return usage_error(error);
    if (options.help) {
        std::fputs(ombrix::USAGE, stdout);
        return 0;
    }

    ombrix::host_session session;
    for (const auto& source : options.parameters) {
        const bool read = source.file ? session.parameters().load_file(source.text, error)
                                      : session.parameters().set_assignment(source.text, error);
        if (!read) {
            ombrix::report(error);
            return 2;
        }
    }
    if (!options.out.empty() && !ombrix::prepare_output_folder(options.out, error)) {
        ombrix::report(error);
        return 2;
    }
    if (!session.open_context(error)) {
        ombrix::report(error);
        return 1;
    }
    const int limit = ombrix::gl_max_texture_size();
    if (options.width > limit || options.height > limit)
        return usage_error("--size " + std::to_string(options.width) + "x" +
                           std::to_string(options.height) + " is beyond GL's limit of " +
                           std::to_string(limit) + " pixels a side");
    if (!ombrix::output_size_allocates(options.width, options.height, error))
        return usage_error(error);
    for (const std::string& path : options.plugins) {
        if (!session.load_plugin(path, error)) {
            ombrix::report(error);
            session.finish();
            return 2;
        }
    }

    session.set_size(options.width, options.height);
    session.set_fps(options.fps);
    session.set_debug(options.debug);
    if (options.out.empty())
        ombrix::report("no --out given: frames are rendered but not written");

    const bool progress = isatty(STDERR_FILENO) != 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        const std::string done = std::to_string(frame) + " of " + std::to_string(options.frames) + " frames";
        if (!session.run_frame()) {
            ombrix::report_t why = session.frame_failure();
            why.message = "frame " + std::to_string(frame) + " cannot be drawn: " + why.message +
                          "; the run stops after " + done;
            return stop_run(session, progress, {why});
        }
        if (!options.out.empty() &&
            !ombrix::write_frame(session, options.target, options.out, frame, options.width,
                                 options.height, error)) {
            return stop_run(session, progress,
                            {{ombrix::report_id::command, "", error},
                             {ombrix::report_id::command, "", "run stopped after " + done + "; it is incomplete"}});
        }
        if (progress) {
            std::fprintf(stderr, "\rframe %d of %d", frame + 1, options.frames);
            std::fflush(stderr);
        }
    }
    if (progress)
        std::fputc('\n', stderr);
    session.finish();
    ombrix::close_gl_context();
    return 0;
}
