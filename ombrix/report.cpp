#include "ombrix/report.h"

#include <cstdio>
#include <set>

namespace ombrix {
namespace {

std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
}

std::set<std::string>& reported_keys() {
    static std::set<std::string> keys;
    return keys;
}

}  // namespace

void report(const std::string& message) {
    messages().push_back(message);
    std::fprintf(stderr, "ombrix: %s\n", message.c_str());
    std::fflush(stderr);
}

void report_once(const std::string& key, const std::string& message) {
    if (reported_keys().insert(key).second)
        report(message);
}

const std::vector<std::string>& reports() { return messages(); }

void clear_reports() {
    messages().clear();
    reported_keys().clear();
}

}  // namespace ombrix
