// Expected shader texts written as lines with their leading tabs, so that a
// test shows the text's layout instead of a wall of escapes.
#pragma once

#include <string>
#include <vector>

struct text_line_t {
    int tabs;
    const char* text;
};

// The lines, each after its tabs, joined by line breaks (none after the last:
// a text that ends with a break ends with an empty line).
inline std::string text_of(const std::vector<text_line_t>& lines) {
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            text += '\n';
        text += std::string(static_cast<size_t>(lines[k].tabs), '\t') + lines[k].text;
    }
    return text;
}
