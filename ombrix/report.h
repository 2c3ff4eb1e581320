// The host's one way to tell the user something on standard error. Every
// warning and error goes through here with a fixed id and its subject (a key,
// a target, a shader), so the tests can tell what was said without reading
// the wording.
#pragma once

#include <string>
#include <vector>

namespace ombrix {

enum class report_id {
    command,                   // the `ombrix` command's own errors and notes
    parameter_unset,           // subject: key
    shader_texts_unusable,     // middle stage given or no fragment text; subject: label
    shader_not_compiled,       // subject: label
    shader_not_linked,         // subject: label
    texture_image_unreadable,  // subject: path
    texture_size_refused,      // noise size out of range or no memory for pixels
    operation_outside_block,   // subject: the operation
    target_empty,              // size of 0 or less, block skipped; subject: target
    target_not_colour,         // attachment point is not a colour one, block skipped; subject: target
    samples_clamped,           // reported once for all targets
    block_without_shader,      // subject: target
    copy_source_missing,       // subject: source
    copy_impossible,           // subject: "source>target"
    sampled_target_missing,    // subject: target sampled
    output_target_not_drawn,   // subject: target
    target_storage_failed,     // the frame cannot be drawn; subject: target
    block_gl_error,            // the frame cannot be drawn; subject: target, empty before the blocks
};

struct report_t {
    report_id id = report_id::command;
    std::string subject;
    std::string message;
};

// Writes "ombrix: <message>" and a line feed to standard error.
void report(report_id id, const std::string& subject, const std::string& message);
void report(const report_t& what);
// The command's own messages (report_id::command).
void report(const std::string& message);
// The same, but only the first time `id` and `subject` are reported together
// in this session.
void report_once(report_id id, const std::string& subject, const std::string& message);

// Every report since the last clear, in order.
const std::vector<report_t>& reports();
// How many of them carry `id` and `subject`.
int reports_of(report_id id, const std::string& subject = "");
// Forgets the reports and what was already reported once.
void clear_reports();

}  // namespace ombrix
