// The host's one way to tell the user something on standard error. Every
// warning and error goes through here, so the tests can read what was said.
#pragma once

#include <string>
#include <vector>

namespace ombrix {

// Writes "ombrix: <message>" and a line feed to standard error.
void report(const std::string& message);
// The same, but only the first time `key` is reported in this session.
void report_once(const std::string& key, const std::string& message);

// Every message reported since the last clear, in order.
const std::vector<std::string>& reports();
// Forgets the messages and the keys already reported once.
void clear_reports();

}  // namespace ombrix
