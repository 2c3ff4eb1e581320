// The emblem's diagnostics: written only while the host's config::debug is
// set, read anew at every message.
#pragma once

// One formatted line to standard error, then a flush of standard error.
void debug_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
