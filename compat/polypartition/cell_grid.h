// A uniform grid of buckets over a box, so that a query near a point or
// inside a small box visits only the items stored near it instead of all of
// them. Hole removal keeps vertices and edges in it, ear clipping vertices.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tppl {

class cell_grid_t {
public:
    // About `items` buckets over the box; one bucket when the box is empty or
    // not finite (then every query visits everything, which is still right).
    void init(double minx, double miny, double maxx, double maxy, long items) {
        x0 = minx;
        y0 = miny;
        width = height = 1;
        const double dx = maxx - minx, dy = maxy - miny;
        if (items > 1 && std::isfinite(dx) && std::isfinite(dy) && (dx > 0 || dy > 0)) {
            const double side = dx > 0 && dy > 0 ? std::sqrt(dx * dy / static_cast<double>(items))
                                                 : std::max(dx, dy) / static_cast<double>(items);
            width = std::clamp(static_cast<long>(dx / side) + 1, 1L, items);
            height = std::clamp(static_cast<long>(dy / side) + 1, 1L, items);
            inv_x = dx > 0 ? static_cast<double>(width) / dx : 0;
            inv_y = dy > 0 ? static_cast<double>(height) / dy : 0;
            cell_w = dx > 0 ? dx / static_cast<double>(width) : HUGE_VAL;
            cell_h = dy > 0 ? dy / static_cast<double>(height) : HUGE_VAL;
        } else {
            inv_x = inv_y = 0;
            cell_w = cell_h = HUGE_VAL;
        }
        buckets.assign(static_cast<size_t>(width * height), {});
    }

    // The column and row of a position, clamped into the grid (NaN goes to 0).
    long column(double x) const { return clamp_index((x - x0) * inv_x, width); }
    long row(double y) const { return clamp_index((y - y0) * inv_y, height); }

    void insert(double x, double y, long item) { bucket(column(x), row(y)).push_back(item); }

    // Stores `item` in every bucket the box touches.
    void insert_box(double xa, double ya, double xb, double yb, long item) {
        const long c0 = column(std::min(xa, xb)), c1 = column(std::max(xa, xb));
        const long r0 = row(std::min(ya, yb)), r1 = row(std::max(ya, yb));
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c) bucket(c, r).push_back(item);
    }

    // Calls f(item) for every item of every bucket the box touches; an item
    // stored in several of them is seen once per bucket. Stops when f
    // returns false; returns whether it went through to the end.
    template <class F>
    bool visit_box(double xa, double ya, double xb, double yb, F&& f) const {
        const long c0 = column(std::min(xa, xb)), c1 = column(std::max(xa, xb));
        const long r0 = row(std::min(ya, yb)), r1 = row(std::max(ya, yb));
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c)
                for (long item : buckets[static_cast<size_t>(r * width + c)])
                    if (!f(item)) return false;
        return true;
    }

    std::vector<long>& bucket(long c, long r) { return buckets[static_cast<size_t>(r * width + c)]; }
    const std::vector<long>& bucket(long c, long r) const { return buckets[static_cast<size_t>(r * width + c)]; }

    long width = 1, height = 1;  // buckets per row and per column
    double cell_w = HUGE_VAL;    // extent of one bucket; huge along an axis the box has no extent in
    double cell_h = HUGE_VAL;

private:
    static long clamp_index(double t, long n) {
        if (!(t >= 0)) return 0;
        if (t >= static_cast<double>(n - 1)) return n - 1;
        return static_cast<long>(t);
    }

    std::vector<std::vector<long>> buckets;
    double x0 = 0, y0 = 0, inv_x = 0, inv_y = 0;
};

}  // namespace tppl
