// ombrix: loads plug-ins, renders frames headless on GL and writes one target
// of every frame as a PNG.
//
// Exit status: 0 when every frame was rendered (and written), 2 for a bad
// command line, parameter file, output folder or plug-in file, 1 when the run
// itself fails (no GL, a frame that cannot be written).
#include "ombrix/frame_writer.h"
#include "ombrix/gl_context.h"
#include "ombrix/host_session.h"
#include "ombrix/options.h"
#include "ombrix/report.h"

#include <unistd.h>

#include <cstdio>

namespace {

int usage_error(const std::string& message) {
    ombrix::report(message);
    std::fputs(ombrix::USAGE, stderr);
    return 2;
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
        session.run_frame();
        if (!options.out.empty() &&
            !ombrix::write_frame(session, options.target, options.out, frame, options.width,
                                 options.height, error)) {
            if (progress)
                std::fputc('\n', stderr);
            ombrix::report(error);
            ombrix::report("run stopped after " + std::to_string(frame) + " of " +
                           std::to_string(options.frames) + " frames; it is incomplete");
            session.finish();
            return 1;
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
