/*
 * Turns the argument list into an options_t in one pass from left to right, stopping at the first
 * bad argument with a message. Each option is first split into name and value, then checked
 * against the known names, then converted by the branch for its name. Numbers are converted and
 * range-checked here, while parameter settings are only tried out and passed on as text. A
 * repeated single-value option overwrites the earlier one; plug-ins and parameter sources
 * accumulate in order.
 */
#include "ombrix/options.h"

#include "ombrix/parameters.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ombrix {

const char* const USAGE =
    "usage: ombrix [options] PLUGIN.so [PLUGIN.so ...]\n"
    "  --frames N        frames to render (default 60)\n"
    "  --fps F           frames per second of \"effutime\" (default 60)\n"
    "  --size WxH        output size, \"effureso\" (default 1280x720)\n"
    "  --out DIR         write the target of every frame as DIR/NNNNNN.png\n"
    "  --target NAME     target written as images (default \"polys\")\n"
    "  --set KEY=VALUE   a parameter: one to three numbers separated by commas,\n"
    "                    optionally for some frames only: @N, @N-M or @N-\n"
    "  --params FILE     parameters from FILE, one \"KEY = VALUE\" a line, # comments\n"
    "  --debug           let the plug-ins write their diagnostics\n"
    "  --help            this text\n";

namespace {

// Takes digits only, so signs, blanks and an empty text fail. The cast to int loses nothing as
// long as the caller's max fits an int. On failure value is left as it was.
bool parse_int(const std::string& text, long min, long max, int& value) {
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < min || number > max)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Splits at the first 'x': "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3" for the
// height and fails on its 'x'. The width may already be stored when the height is refused.
bool parse_size(const std::string& text, int& width, int& height, std::string& error) {
    const size_t x = text.find('x');
    if (x == std::string::npos || text.find('-') != std::string::npos) {
        error = "--size expects WxH with two positive whole numbers, got \"" + text + "\"";
        return false;
    }
    if (!parse_int(text.substr(0, x), 1, 1000000000, width) ||
        !parse_int(text.substr(x + 1), 1, 1000000000, height)) {
        error = "--size expects WxH with two positive whole numbers, got \"" + text + "\"";
        return false;
    }
    return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, options_t& options, std::string& error) {
    options = options_t{};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Whatever does not begin with "--" is a plug-in path, a single-dash word such as "-v"
        // included.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options.plugins.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        bool has_value = false;
        // Only the first '=' separates, so "--set=gain=2" becomes the name "--set" and the value
        // "gain=2".
        const size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            has_value = true;
        }
        const bool flag = name == "--debug" || name == "--help";
        const bool known = flag || name == "--frames" || name == "--fps" || name == "--size" ||
                           name == "--out" || name == "--target" || name == "--set" ||
                           name == "--params";
        // Checked before a value is fetched, so that an unknown option is reported under its own
        // name and not as one lacking a value.
        if (!known) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (flag) {
            if (has_value) {
                error = "option " + name + " takes no value";
                return false;
            }
            (name == "--debug" ? options.debug : options.help) = true;
            continue;
        }
        if (!has_value) {
            if (i + 1 >= argc) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like, and advancing i
            // keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        if (name == "--frames") {
            if (!parse_int(value, 1, 100000000, options.frames)) {
                error = "--frames expects a whole number from 1 to 100000000, got \"" + value + "\"";
                return false;
            }
        } else if (name == "--fps") {
            char* end = nullptr;
            errno = 0;
            const double fps = value.empty() ? 0.0 : std::strtod(value.c_str(), &end);
            // The empty test has to come first: strtod is skipped for an empty value and end is
            // still null. After that, "60x" fails on the leftover 'x', "1e999" on ERANGE, and
            // "inf" and "nan", which strtod accepts, on isfinite.
            if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(fps) || fps <= 0.0) {
                error = "--fps expects a positive number, got \"" + value + "\"";
                return false;
            }
            options.fps = fps;
        } else if (name == "--size") {
            if (!parse_size(value, options.width, options.height, error))
                return false;
        } else if (name == "--out") {
            if (value.empty()) {
                error = "--out needs a folder";
                return false;
            }
            options.out = value;
        } else if (name == "--target") {
            if (value.empty()) {
                error = "--target needs a target name";
                return false;
            }
            options.target = value;
        } else if (name == "--set") {
            std::string key;
            parameter_value parsed;
            frame_range range;
            std::string why;
            // A trial parse, so that a bad setting is reported as a command-line error. The parsed
            // parts are dropped and the text is kept, to be applied later in sequence with the
            // parameter files.
            if (!parse_assignment(value, key, parsed, range, why)) {
                error = "--set: " + why;
                return false;
            }
            options.parameters.push_back({false, value});
        } else if (name == "--params") {
            if (value.empty()) {
                error = "--params needs a file";
                return false;
            }
            options.parameters.push_back({true, value});
        }
    }
    // Help is exempt from needing a plug-in, but a bad argument anywhere on the line still fails,
    // since the whole line is parsed first.
    if (!options.help && options.plugins.empty()) {
        error = "no plug-in file given";
        return false;
    }
    return true;
}

}  // namespace ombrix
