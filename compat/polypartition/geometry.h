// Exact double-precision predicates shared by hole removal and ear clipping.
#pragma once

#include "compat/polypartition/polypartition.h"

#include <algorithm>

namespace tppl {

// Twice the signed area of the triangle o, a, b: positive when o -> a -> b
// turns left (counter-clockwise).
inline tppl_float cross(const TPPLPoint& o, const TPPLPoint& a, const TPPLPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True when p lies strictly inside the angle at v of a boundary running
// prev -> v -> next with the filled side on its left.
inline bool in_cone(const TPPLPoint& prev, const TPPLPoint& v, const TPPLPoint& next, const TPPLPoint& p) {
    if (cross(prev, v, next) > 0) return cross(prev, v, p) > 0 && cross(v, next, p) > 0;
    return cross(prev, v, p) > 0 || cross(v, next, p) > 0;
}

// p, known to be collinear with a and b, lies within the segment a-b.
inline bool within(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& p) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

// True when the segments a-b and c-d cross or touch anywhere except at an end
// point they share.
inline bool segments_meet(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& c, const TPPLPoint& d) {
    if (c == a || c == b || d == a || d == b) return false;
    const tppl_float d1 = cross(a, b, c), d2 = cross(a, b, d);
    const tppl_float d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) || (d3 == 0 && within(c, d, a)) ||
           (d4 == 0 && within(c, d, b));
}

}  // namespace tppl
