// Path geometry: every segment kind turned into cubics, the path data and
// point list grammars, the basic shapes' outlines and curve bounds.
#include "compat/nanosvg/svg_internal.h"

#include <algorithm>
#include <cmath>

namespace svg {

namespace {

constexpr double pi = 3.14159265358979323846;

// Cubic approximation of a quarter circle: the control points lie this far
// along the tangents, as a fraction of the radius.
constexpr float kappa90 = 0.5522847493f;

}  // namespace

void path_builder_t::ensure_started() {
    if (current.pts.empty()) {
        current.pts.push_back(cx);
        current.pts.push_back(cy);
        sx = cx;
        sy = cy;
    }
}

void path_builder_t::finish() {
    if (current.pts.size() >= 8) done.push_back(std::move(current));
    current = subpath_t{};
}

void path_builder_t::move_to(float x, float y) {
    finish();
    cx = sx = x;
    cy = sy = y;
    current.pts.push_back(x);
    current.pts.push_back(y);
}

void path_builder_t::cubic_to(float x1, float y1, float x2, float y2, float x, float y) {
    ensure_started();
    const float seg[6] = {x1, y1, x2, y2, x, y};
    current.pts.insert(current.pts.end(), seg, seg + 6);
    cx = x;
    cy = y;
}

void path_builder_t::line_to(float x, float y) {
    const float dx = x - cx, dy = y - cy;
    cubic_to(cx + dx / 3.0f, cy + dy / 3.0f, x - dx / 3.0f, y - dy / 3.0f, x, y);
}

void path_builder_t::quad_to(float qx, float qy, float x, float y) {
    cubic_to(cx + 2.0f / 3.0f * (qx - cx), cy + 2.0f / 3.0f * (qy - cy),
             x + 2.0f / 3.0f * (qx - x), y + 2.0f / 3.0f * (qy - y), x, y);
}

void path_builder_t::close() {
    if (current.pts.empty()) return;
    if (cx != sx || cy != sy) line_to(sx, sy);
    current.closed = true;
    cx = sx;
    cy = sy;
    // A command after Z starts a new subpath at the same start point.
    finish();
}

void path_builder_t::arc_to(float rx_in, float ry_in, float angle_deg, bool large_arc, bool sweep, float x, float y) {
    const double x1 = cx, y1 = cy, x2 = x, y2 = y;
    if (x1 == x2 && y1 == y2) return;  // equal end points: the arc is omitted
    double rx = std::fabs(static_cast<double>(rx_in));
    double ry = std::fabs(static_cast<double>(ry_in));
    if (rx == 0 || ry == 0) {
        line_to(x, y);
        return;
    }
    const double phi = std::fmod(static_cast<double>(angle_deg), 360.0) * pi / 180.0;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    // End points in the ellipse's own frame, centred on their midpoint.
    const double dx2 = (x1 - x2) / 2, dy2 = (y1 - y2) / 2;
    const double x1p = cphi * dx2 + sphi * dy2;
    const double y1p = -sphi * dx2 + cphi * dy2;
    // Radii too small to reach both end points are scaled up until they just do.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    if (large_arc == sweep) k = -k;
    const double cxp = k * rx * y1p / ry;
    const double cyp = -k * ry * x1p / rx;
    const double ccx = cphi * cxp - sphi * cyp + (x1 + x2) / 2;
    const double ccy = sphi * cxp + cphi * cyp + (y1 + y2) / 2;
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    double dtheta = std::atan2(vy, vx) - theta1;
    if (sweep && dtheta < 0) dtheta += 2 * pi;
    if (!sweep && dtheta > 0) dtheta -= 2 * pi;
    // Overflowed or non-finite inputs leave no usable ellipse: fall back to
    // the chord so the path stays connected and nothing loops.
    if (!std::isfinite(dtheta) || !std::isfinite(ccx) || !std::isfinite(ccy) || !std::isfinite(rx * ry)) {
        line_to(x, y);
        return;
    }
    // At most a quarter turn per cubic: 1 to 4 segments.
    const int segments = std::clamp(static_cast<int>(std::ceil(std::fabs(dtheta) / (pi / 2) - 1e-9)), 1, 4);
    const double step = dtheta / segments;
    const double t = 4.0 / 3.0 * std::tan(step / 4);
    double a = theta1;
    double px = std::cos(a), py = std::sin(a);
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const double qx = std::cos(b), qy = std::sin(b);
        // Control points on the unit circle, then scaled, rotated and moved.
        const double c1[2] = {px - t * py, py + t * px};
        const double c2[2] = {qx + t * qy, qy - t * qx};
        auto map_x = [&](double u, double v) { return static_cast<float>(ccx + cphi * rx * u - sphi * ry * v); };
        auto map_y = [&](double u, double v) { return static_cast<float>(ccy + sphi * rx * u + cphi * ry * v); };
        const bool last = i == segments - 1;
        // The last segment ends exactly on the given end point.
        cubic_to(map_x(c1[0], c1[1]), map_y(c1[0], c1[1]), map_x(c2[0], c2[1]), map_y(c2[0], c2[1]),
                 last ? x : map_x(qx, qy), last ? y : map_y(qx, qy));
        a = b;
        px = qx;
        py = qy;
    }
}

std::vector<subpath_t> path_builder_t::take() {
    finish();
    std::vector<subpath_t> out;
    out.swap(done);
    return out;
}

namespace {

bool is_command(char c) {
    switch (c) {
        case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
        case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
        case 'A': case 'a': case 'Z': case 'z':
            return true;
        default:
            return false;
    }
}

int argument_count(char c) {
    switch (c) {
        case 'M': case 'm': case 'L': case 'l': case 'T': case 't': return 2;
        case 'H': case 'h': case 'V': case 'v': return 1;
        case 'C': case 'c': return 6;
        case 'S': case 's': case 'Q': case 'q': return 4;
        case 'A': case 'a': return 7;
        default: return 0;
    }
}

// An arc flag: a single '0' or '1', which may touch the next number ("a1 1 0 00 5 5").
bool read_flag(std::string_view s, size_t& pos, float& out) {
    if (pos < s.size() && (s[pos] == '0' || s[pos] == '1')) {
        out = s[pos] == '1' ? 1.0f : 0.0f;
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

void parse_path_data(std::string_view d, path_builder_t& b) {
    size_t pos = 0;
    char cmd = 0;
    char previous = 0;             // the command of the last segment drawn, for S and T
    float ctrl_x = 0, ctrl_y = 0;  // its last control point
    for (;;) {
        skip_separators(d, pos, false);
        if (pos >= d.size()) break;
        if (is_command(d[pos])) {
            cmd = d[pos++];
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            break;  // numbers without a command: the data ends here
        }
        // Path data must begin with a move.
        if (previous == 0 && cmd != 'M' && cmd != 'm') break;
        if (cmd == 'Z' || cmd == 'z') {
            b.close();
            previous = cmd;
            continue;
        }
        const int n = argument_count(cmd);
        float a[7];
        bool ok = true;
        for (int i = 0; i < n && ok; ++i) {
            skip_separators(d, pos);
            const bool flag = (cmd == 'A' || cmd == 'a') && (i == 3 || i == 4);
            ok = flag ? read_flag(d, pos, a[i]) : read_number(d, pos, a[i]);
        }
        if (!ok) break;
        skip_separators(d, pos);
        const bool rel = cmd >= 'a';
        const float ox = rel ? b.x() : 0.0f, oy = rel ? b.y() : 0.0f;
        char drawn = cmd;
        switch (cmd) {
            case 'M': case 'm':
                b.move_to(ox + a[0], oy + a[1]);
                // Further pairs after a move are lines.
                cmd = rel ? 'l' : 'L';
                break;
            case 'L': case 'l':
                b.line_to(ox + a[0], oy + a[1]);
                break;
            case 'H': case 'h':
                b.line_to(ox + a[0], b.y());
                break;
            case 'V': case 'v':
                b.line_to(b.x(), oy + a[0]);
                break;
            case 'C': case 'c':
                b.cubic_to(ox + a[0], oy + a[1], ox + a[2], oy + a[3], ox + a[4], oy + a[5]);
                ctrl_x = ox + a[2];
                ctrl_y = oy + a[3];
                break;
            case 'S': case 's': {
                float x1 = b.x(), y1 = b.y();
                if (previous == 'C' || previous == 'c' || previous == 'S' || previous == 's') {
                    x1 = 2 * b.x() - ctrl_x;
                    y1 = 2 * b.y() - ctrl_y;
                }
                b.cubic_to(x1, y1, ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
                ctrl_x = ox + a[0];
                ctrl_y = oy + a[1];
                break;
            }
            case 'Q': case 'q':
                b.quad_to(ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
                ctrl_x = ox + a[0];
                ctrl_y = oy + a[1];
                break;
            case 'T': case 't': {
                float qx = b.x(), qy = b.y();
                if (previous == 'Q' || previous == 'q' || previous == 'T' || previous == 't') {
                    qx = 2 * b.x() - ctrl_x;
                    qy = 2 * b.y() - ctrl_y;
                }
                b.quad_to(qx, qy, ox + a[0], oy + a[1]);
                ctrl_x = qx;
                ctrl_y = qy;
                break;
            }
            case 'A': case 'a':
                b.arc_to(a[0], a[1], a[2], a[3] != 0, a[4] != 0, ox + a[5], oy + a[6]);
                break;
        }
        previous = drawn;
    }
}

void parse_points(std::string_view s, path_builder_t& b, bool close) {
    size_t pos = 0;
    bool first = true;
    for (;;) {
        skip_separators(s, pos);
        float x = 0, y = 0;
        if (!read_number(s, pos, x)) break;
        skip_separators(s, pos);
        if (!read_number(s, pos, y)) break;
        if (first) {
            b.move_to(x, y);
            first = false;
        } else {
            b.line_to(x, y);
        }
    }
    if (close && !first) b.close();
}

void add_rect(path_builder_t& b, float x, float y, float w, float h, float rx, float ry) {
    if (rx <= 0 || ry <= 0) {
        b.move_to(x, y);
        b.line_to(x + w, y);
        b.line_to(x + w, y + h);
        b.line_to(x, y + h);
        b.close();
        return;
    }
    // Rounded corners: straight edges joined by quarter ellipses, clockwise
    // on screen from the top edge.
    const float kx = rx * (1.0f - kappa90), ky = ry * (1.0f - kappa90);
    b.move_to(x + rx, y);
    b.line_to(x + w - rx, y);
    b.cubic_to(x + w - kx, y, x + w, y + ky, x + w, y + ry);
    b.line_to(x + w, y + h - ry);
    b.cubic_to(x + w, y + h - ky, x + w - kx, y + h, x + w - rx, y + h);
    b.line_to(x + rx, y + h);
    b.cubic_to(x + kx, y + h, x, y + h - ky, x, y + h - ry);
    b.line_to(x, y + ry);
    b.cubic_to(x, y + ky, x + kx, y, x + rx, y);
    b.close();
}

void add_ellipse(path_builder_t& b, float cx, float cy, float rx, float ry) {
    const float kx = rx * kappa90, ky = ry * kappa90;
    b.move_to(cx + rx, cy);
    b.cubic_to(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    b.cubic_to(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    b.cubic_to(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    b.cubic_to(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    b.close();
}

namespace {

// Widens [lo, hi] by the extrema of one coordinate of a cubic segment.
void cubic_extent(double p0, double p1, double p2, double p3, float& lo, float& hi) {
    auto include = [&](double v) {
        const float f = static_cast<float>(v);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    };
    include(p0);
    include(p3);
    // Roots of the derivative a t^2 + b t + c on (0, 1).
    const double a = -3 * p0 + 9 * p1 - 9 * p2 + 3 * p3;
    const double b = 6 * p0 - 12 * p1 + 6 * p2;
    const double c = 3 * p1 - 3 * p0;
    double roots[2];
    int n = 0;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) roots[n++] = -c / b;
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double sq = std::sqrt(disc);
            roots[n++] = (-b + sq) / (2 * a);
            roots[n++] = (-b - sq) / (2 * a);
        }
    }
    for (int i = 0; i < n; ++i) {
        const double t = roots[i];
        if (t > 0 && t < 1) {
            const double u = 1 - t;
            include(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
    }
}

}  // namespace

void curve_bounds(const float* pts, int npts, float bounds[4]) {
    bounds[0] = bounds[2] = pts[0];
    bounds[1] = bounds[3] = pts[1];
    for (int i = 0; i + 3 < npts; i += 3) {
        const float* p = pts + 2 * i;
        cubic_extent(p[0], p[2], p[4], p[6], bounds[0], bounds[2]);
        cubic_extent(p[1], p[3], p[5], p[7], bounds[1], bounds[3]);
    }
}

}  // namespace svg
