/*
 * Keeps the session's reports in memory and prints each to standard error as it arrives. The
 * `report` overloads all end in the one taking a report_t, and report_once first consults a set of
 * id and subject pairs. The list and the set are function-local statics, built on first use.
 */
#include "ombrix/report.h"

#include <cstdio>
#include <set>
#include <utility>

namespace ombrix {
namespace {

std::vector<report_t>& list() {
    static std::vector<report_t> reports;
    return reports;
}

std::set<std::pair<report_id, std::string>>& reported_once() {
    static std::set<std::pair<report_id, std::string>> keys;
    return keys;
}

}  // namespace

void report(const report_t& what) {
    list().push_back(what);
    std::fprintf(stderr, "ombrix: %s\n", what.message.c_str());
    std::fflush(stderr);
}

void report(report_id id, const std::string& subject, const std::string& message) {
    report(report_t{id, subject, message});
}

void report(const std::string& message) { report(report_id::command, "", message); }

// The message is not part of the key, so a later one with other wording is dropped too.
void report_once(report_id id, const std::string& subject, const std::string& message) {
    if (reported_once().insert({id, subject}).second)
        report(id, subject, message);
}

const std::vector<report_t>& reports() { return list(); }

int reports_of(report_id id, const std::string& subject) {
    int count = 0;
    for (const report_t& r : list())
        count += r.id == id && r.subject == subject;
    return count;
}

void clear_reports() {
    list().clear();
    reported_once().clear();
}

}  // namespace ombrix
