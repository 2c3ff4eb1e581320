// Numbers, lengths and transform lists as SVG writes them.
#include "compat/nanosvg/svg_internal.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace svg {

namespace {

// Turns SVG attribute text into floats, pixel lengths and 2D transforms. The scanners share a
// cursor, `pos`: separators are skipped first, then read_number consumes one number and leaves the
// cursor on whatever follows. parse_length takes that remainder as a unit, while parse_transform
// looks there for another argument or the closing bracket. The parsers report bad text by
// returning false and write `out` only on success, so a caller's default survives.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A point goes through `q` first and `p` second, so the order of arguments matters: scaling(2, 2)
// by translation(10, 0) takes x = 3 to 26, the swapped call takes it to 16.
xform_t multiply(const xform_t& p, const xform_t& q) {
    xform_t r;
    r.m[0] = p.m[0] * q.m[0] + p.m[2] * q.m[1];
    r.m[1] = p.m[1] * q.m[0] + p.m[3] * q.m[1];
    r.m[2] = p.m[0] * q.m[2] + p.m[2] * q.m[3];
    r.m[3] = p.m[1] * q.m[2] + p.m[3] * q.m[3];
    r.m[4] = p.m[0] * q.m[4] + p.m[2] * q.m[5] + p.m[4];
    r.m[5] = p.m[1] * q.m[4] + p.m[3] * q.m[5] + p.m[5];
    return r;
}

xform_t translation(float tx, float ty) {
    xform_t t;
    t.m[4] = tx;
    t.m[5] = ty;
    return t;
}

xform_t scaling(float sx, float sy) {
    xform_t t;
    t.m[0] = sx;
    t.m[3] = sy;
    return t;
}

// Swallows a whole run, so with `commas` set "1,,2" reads like "1 2".
void skip_separators(std::string_view s, size_t& pos, bool commas) {
    while (pos < s.size() && (is_space(s[pos]) || (commas && s[pos] == ','))) ++pos;
}

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Scans the extent of the number first and converts afterwards. The scan stops where the number
// can't continue, so "1.5.5" gives 1.5 and then .5, and "1-2" gives 1 and then -2. On failure
// `pos` stays put.
bool read_number(std::string_view s, size_t& pos, float& out) {
    size_t i = pos;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t mantissa = i;
    while (i < n && is_digit(s[i])) ++i;
    bool digits = i > mantissa;
    if (i < n && s[i] == '.') {
        const size_t frac = ++i;
        while (i < n && is_digit(s[i])) ++i;
        // Digits on either side of the point are enough: ".5" passes, a lone "." does not.
        digits = digits || i > frac;
    }
    if (!digits) return false;
    // An exponent counts only with digits after it: "2em" is 2 and a unit.
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && is_digit(s[j])) {
            while (j < n && is_digit(s[j])) ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+' and does not depend on the C locale.
    size_t first = pos;
    if (s[first] == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(s.data() + first, s.data() + i, value);
    if (result.ec != std::errc() || result.ptr != s.data() + i) return false;
    // A value such as 1e39 fits a double but not a float, so it has to be refused before the cast.
    if (!(std::fabs(value) <= FLT_MAX)) return false;
    out = static_cast<float>(value);
    pos = i;
    return true;
}

// Unit names are case-sensitive. At 96 dpi, "pt" gives 1.333 and "in" gives 96.
float unit_in_px(std::string_view unit, float dpi) {
    if (unit == "px" || unit.empty()) return 1.0f;
    if (unit == "pt") return dpi / 72.0f;
    if (unit == "pc") return dpi / 6.0f;
    if (unit == "mm") return dpi / 25.4f;
    if (unit == "cm") return dpi / 2.54f;
    if (unit == "in") return dpi;
    return 0.0f;
}

bool parse_length(std::string_view s, const length_context_t& ctx, float percent_of, float& out) {
    s = trim(s);
    size_t pos = 0;
    float v = 0;
    if (!read_number(s, pos, v)) return false;
    // Everything after the number counts as the unit, so "10 px" works like "10px".
    const std::string_view unit = trim(s.substr(pos));
    if (unit == "%") {
        // "50%" with `percent_of` 200 gives 100.
        out = v / 100.0f * percent_of;
    } else if (unit == "em") {
        out = v * ctx.font_size;
    } else {
        // An unknown unit is read as user units rather than losing the value.
        const float k = unit_in_px(unit, ctx.dpi);
        out = k > 0 ? v * k : v;
    }
    return true;
}

bool parse_transform(std::string_view s, xform_t& out) {
    // Starts as the identity, which is also the result for an empty list.
    xform_t total;
    size_t pos = 0;
    for (;;) {
        skip_separators(s, pos);
        if (pos >= s.size()) break;
        const size_t name_start = pos;
        while (pos < s.size() && ((s[pos] >= 'a' && s[pos] <= 'z') || (s[pos] >= 'A' && s[pos] <= 'Z'))) ++pos;
        const std::string_view name = s.substr(name_start, pos - name_start);
        skip_separators(s, pos, false);
        if (pos >= s.size() || s[pos] != '(') return false;
        ++pos;
        float a[6];
        int count = 0;
        for (;;) {
            skip_separators(s, pos);
            if (pos < s.size() && s[pos] == ')') {
                ++pos;
                break;
            }
            // The count test comes first so that a seventh number never lands past the end of `a`.
            // Text that ends before ")" fails here too, as no number can be read.
            if (count == 6 || !read_number(s, pos, a[count])) return false;
            ++count;
        }
        xform_t t;
        if (name == "matrix" && count == 6) {
            std::memcpy(t.m, a, sizeof t.m);
        } else if (name == "translate" && (count == 1 || count == 2)) {
            t = translation(a[0], count == 2 ? a[1] : 0.0f);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            t = scaling(a[0], count == 2 ? a[1] : a[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            const double r = a[0] * M_PI / 180.0;
            xform_t rot;
            rot.m[0] = static_cast<float>(std::cos(r));
            rot.m[1] = static_cast<float>(std::sin(r));
            rot.m[2] = -rot.m[1];
            rot.m[3] = rot.m[0];
            // Moves the centre to the origin, rotates, and moves it back: rotate(90 5 5) takes (5,
            // 0) to (0, -5), then (5, 0), then (10, 5).
            t = count == 3 ? multiply(multiply(translation(a[1], a[2]), rot), translation(-a[1], -a[2])) : rot;
        } else if (name == "skewX" && count == 1) {
            t.m[2] = static_cast<float>(std::tan(a[0] * M_PI / 180.0));
        } else if (name == "skewY" && count == 1) {
            t.m[1] = static_cast<float>(std::tan(a[0] * M_PI / 180.0));
        } else {
            return false;
        }
        // Appending on the right makes the last listed transform act on a point first.
        total = multiply(total, t);
    }
    out = total;
    return true;
}

}  // namespace svg
