// The parameter store and `storage_t`, the face of it that the plug-ins read.
#include "ombrix/parameters.h"

#include "host/ombrix.h"
#include "ombrix/report.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ombrix {
namespace {

// Drops inner blanks as well, unlike trim, so the range in "@ 10 - 20" is read as "10-20".
std::string strip_spaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Nine digits at most always fit an int, so stoi cannot throw here.
bool parse_frame_number(const std::string& text, int& number) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    number = std::stoi(text);
    return true;
}

// "5" gives 5 to 5, "5-9" gives 5 to 9, and "5-" runs to INT_MAX. "-5" fails because the part
// before the dash is empty, and "9-5" because it ends before it begins.
bool parse_range(const std::string& text, frame_range& range) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parse_frame_number(text, range.first))
            return false;
        range.last = range.first;
        return true;
    }
    if (!parse_frame_number(text.substr(0, dash), range.first))
        return false;
    const std::string last = text.substr(dash + 1);
    if (last.empty()) {
        range.last = INT_MAX;
        return true;
    }
    return parse_frame_number(last, range.last) && range.last >= range.first;
}

// The whole text has to be consumed, so "1.5x" fails, and ERANGE refuses a number such as "1e99".
// strtof also reads "inf" and "nan", so a parameter can hold them.
bool parse_number(const std::string& text, float& number) {
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    number = std::strtof(begin, &end);
    return end == begin + text.size() && errno != ERANGE;
}

// Refuses the characters that the syntax uses around a key: '=' before the value, '@' before the
// range and '#' before a comment.
bool valid_key(const std::string& key) {
    if (key.empty())
        return false;
    for (char c : key)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=' || c == '#' || c == '@' ||
            !std::isprint(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

// The text is cut at the first '@' before the numbers are read: "1, 2 @ 10-20" gives the range 10
// to 20 and then two numbers. Without an '@' the range keeps frame_range's defaults. Both outputs
// may be partly filled when the parse fails.
bool parse_value(const std::string& raw, parameter_value& value, frame_range& range,
                 std::string& error) {
    const std::string text = trim(raw);
    std::string numbers = text;
    range = frame_range{};
    const size_t at = text.find('@');
    if (at != std::string::npos) {
        numbers = text.substr(0, at);
        if (!parse_range(strip_spaces(text.substr(at + 1)), range)) {
            error = "malformed frame range in \"" + raw + "\" (expected @N, @N-M or @N-)";
            return false;
        }
    }
    value = parameter_value{};
    std::stringstream parts(numbers);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // The count is tested before numbers is indexed, so a fourth number fails instead of being
        // written past the third. An empty part, as in "1,,2", fails in parse_number.
        if (value.count == 3 || !parse_number(trim(part), value.numbers[value.count])) {
            error = "malformed value \"" + raw + "\" (expected one to three numbers separated by commas)";
            return false;
        }
        ++value.count;
    }
    // getline yields no empty part after a final comma, so "1,2," passes the loop with a count of
    // 2 and has to be caught here. A count above zero means the trimmed text is not empty, which
    // back() requires.
    if (value.count == 0 || trim(numbers).back() == ',') {
        error = "malformed value \"" + raw + "\" (expected one to three numbers separated by commas)";
        return false;
    }
    return true;
}

// Splits at the first '='; a second one ends up in the value and fails there as part of a number.
bool parse_assignment(const std::string& text, std::string& key, parameter_value& value,
                      frame_range& range, std::string& error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = "expected key=value, got \"" + text + "\"";
        return false;
    }
    key = trim(text.substr(0, equals));
    if (!valid_key(key)) {
        error = "malformed key in \"" + text + "\"";
        return false;
    }
    return parse_value(text.substr(equals + 1), value, range, error);
}

// Earlier settings of the key are kept, because they still apply on frames that the newer range
// does not cover.
void parameter_store::set(const std::string& key, const parameter_value& value, frame_range range) {
    settings_[key].push_back(setting{value, range});
}

bool parameter_store::set_assignment(const std::string& text, std::string& error) {
    std::string key;
    parameter_value value;
    frame_range range;
    if (!parse_assignment(text, key, value, range, error))
        return false;
    set(key, value, range);
    return true;
}

bool parameter_store::load_file(const std::string& path, std::string& error) {
    std::error_code code;
    // A path that does not exist passes this test and is reported by the failed open below, with
    // the system's reason.
    if (std::filesystem::exists(path, code) && !std::filesystem::is_regular_file(path, code)) {
        error = "cannot read parameter file \"" + path + "\": not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read parameter file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    struct parsed {
        std::string key;
        parameter_value value;
        frame_range range;
    };
    // Entries are collected first and stored only after the whole file has been read, so a file
    // with one bad line changes no parameter.
    std::vector<parsed> lines;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The comment is removed before parsing, so a line holding only a comment counts as blank
        // and is skipped, though it is still counted for messages.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        if (strip_spaces(line).empty())
            continue;
        parsed entry;
        std::string why;
        if (line.find('\0') != std::string::npos ||
            !parse_assignment(line, entry.key, entry.value, entry.range, why)) {
            // `why` is still empty when a null character stopped the line, because the parser was
            // not called.
            error = path + ":" + std::to_string(number) + ": " +
                    (why.empty() ? std::string("not a text line") : why);
            return false;
        }
        lines.push_back(entry);
    }
    // The loop ends on a read error just as it does at the end of the file; without this test a
    // half-read file would be applied.
    if (file.bad()) {
        error = "cannot read parameter file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    for (const parsed& entry : lines)
        set(entry.key, entry.value, entry.range);
    return true;
}

void parameter_store::set_host_value(const std::string& key, glm::vec3 numbers) {
    host_values_[key] = numbers;
}

// A host value wins over any setting of the same key. Among settings the newest whose range holds
// the current frame wins: after "gain=1@0-" and "gain=2@10-20", frame 15 reads 2 and frame 30
// reads 1. A key with no match is reported and reads as 0.
glm::vec3 parameter_store::lookup(const char* key) {
    if (key == nullptr)
        return glm::vec3(0.0f);
    const auto host = host_values_.find(key);
    if (host != host_values_.end())
        return host->second;
    const auto found = settings_.find(key);
    if (found != settings_.end()) {
        const std::vector<setting>& list = found->second;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->range.contains(frame_))
                return it->value.numbers;
    }
    report_once(report_id::parameter_unset, key,
                std::string("parameter \"") + key + "\" is not set" +
                    (found != settings_.end() ? " on this frame" : "") + "; it reads as 0");
    return glm::vec3(0.0f);
}

void parameter_store::clear() {
    settings_.clear();
    host_values_.clear();
    frame_ = 0;
}

parameter_store& parameters() {
    static parameter_store store;
    return store;
}

// The host's side of the rule the effects apply to "effureso" in
// truncate_to_int32 (effects/common/camera.cpp), written the same way.
int float_to_int(float x) {
    // Converting NaN or a value outside int's range is undefined, so those cases are settled
    // before the cast. The upper bound is 2147483648 because a float cannot hold INT_MAX exactly.
    // The cast drops the fraction: 3.9 gives 3 and -3.9 gives -3.
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(x);
}

}  // namespace ombrix

// ---- storage_t: what the plug-ins see -------------------------------------

storage_t globals;

// Reads only the first number of the parameter, so "4,5" gives 4.
int storage_t::get(const char* key) { return ombrix::float_to_int(ombrix::parameters().lookup(key).x); }

float storage_t::getf(const char* key) { return ombrix::parameters().lookup(key).x; }

// The vec2 is built from the looked-up vec3 by dropping its third number.
glm::vec2 storage_t::getvec2(const char* key) { return glm::vec2(ombrix::parameters().lookup(key)); }

glm::vec3 storage_t::getvec3(const char* key) { return ombrix::parameters().lookup(key); }
