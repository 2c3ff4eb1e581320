// Double-precision predicates shared by hole removal and ear clipping.
#pragma once

#include "compat/polypartition/polypartition.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tppl {

// Twice the signed area of the triangle o, a, b: positive when o -> a -> b
// turns left (counter-clockwise).
inline tppl_float cross(const TPPLPoint& o, const TPPLPoint& a, const TPPLPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline tppl_float dot(const TPPLPoint& o, const TPPLPoint& a, const TPPLPoint& b) {
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}

// True when p lies strictly inside the angle at v of a boundary running
// prev -> v -> next with the filled side on its left.
inline bool in_cone(const TPPLPoint& prev, const TPPLPoint& v, const TPPLPoint& next, const TPPLPoint& p) {
    if (cross(prev, v, next) > 0) return cross(prev, v, p) > 0 && cross(v, next, p) > 0;
    return cross(prev, v, p) > 0 || cross(v, next, p) > 0;
}

// The boundary prev -> x -> next turns back on itself at x (or stands still):
// whether the angle there is the full turn or nothing depends on which side
// of the spike is filled, which x alone cannot tell.
inline bool is_spike(const TPPLPoint& prev, const TPPLPoint& x, const TPPLPoint& next) {
    return prev == x || next == x || (cross(x, prev, next) == 0 && dot(x, prev, next) > 0);
}

// p, known to be collinear with a and b, lies within the segment a-b.
inline bool within(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& p) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

// p lies on the segment a-b and is neither end.
inline bool strictly_on(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& p) {
    return cross(a, b, p) == 0 && within(a, b, p) && p != a && p != b;
}

// The filled angle at x of a boundary running prev -> x -> next turns
// counter-clockwise from the direction of next to the direction of prev.
// True when the closed angle (ep, x, en) lies inside the closed angle
// (cp, x, cn). An angle whose two directions coincide is the full turn; a
// zero-length side makes no angle.
inline bool angle_within(const TPPLPoint& ep, const TPPLPoint& en, const TPPLPoint& x, const TPPLPoint& cp,
                         const TPPLPoint& cn) {
    if (ep == x || en == x || cp == x || cn == x) return false;
    auto same_direction = [&](const TPPLPoint& a, const TPPLPoint& b) {
        return cross(x, a, b) == 0 && dot(x, a, b) > 0;
    };
    if (same_direction(cp, cn)) return true;
    if (same_direction(ep, en)) return false;
    // Order of directions by their counter-clockwise turn from cn, in [0, 2 pi).
    auto half = [&](const TPPLPoint& a) {
        const tppl_float c = cross(x, cn, a);
        return c > 0 || (c == 0 && dot(x, cn, a) > 0) ? 0 : 1;
    };
    auto not_after = [&](const TPPLPoint& a, const TPPLPoint& b) {
        const int ha = half(a), hb = half(b);
        return ha != hb ? ha < hb : cross(x, a, b) >= 0;
    };
    return not_after(en, ep) && not_after(ep, cp);
}

// Whether direction a comes before direction b on a counter-clockwise turn
// from direction ref, all seen from x; ref itself comes first of all.
inline bool turns_before(const TPPLPoint& x, const TPPLPoint& ref, const TPPLPoint& a, const TPPLPoint& b) {
    auto half = [&](const TPPLPoint& p) {
        const tppl_float c = cross(x, ref, p);
        return c > 0 || (c == 0 && dot(x, ref, p) > 0) ? 0 : 1;
    };
    const int ha = half(a), hb = half(b);
    return ha != hb ? ha < hb : cross(x, a, b) > 0;
}

// The boundary corners that pass through one point x, each as the points
// before and after it (an edge through x counts as a straight corner).
typedef std::vector<std::pair<TPPLPoint, TPPLPoint>> corners_t;

// How many of the corners at x hold direction d (towards the point d) in
// their filled angle, turned a little counter-clockwise past d when `past`
// is set, so that a direction along an edge counts on the edge's left.
inline int holding(const corners_t& corners, const TPPLPoint& x, const TPPLPoint& d, bool past) {
    int count = 0;
    for (const auto& corner : corners) {
        const TPPLPoint &p = corner.first, &q = corner.second;
        if (!past) {
            count += in_cone(p, x, q, d) ? 1 : 0;
        } else if (p != x && q != x) {
            // The angle runs from q's direction round to p's; a spike's is the full turn.
            const bool full = cross(x, q, p) == 0 && dot(x, q, p) > 0;
            count += full || turns_before(x, q, d, p) ? 1 : 0;
        }
    }
    return count;
}

// Whether the area around x is filled in direction d, judged from all the
// boundary corners at x: 1 filled, 0 empty, -1 when they cancel out all round
// and x alone cannot tell. A weakly simple boundary covers its area once
// and the rest not at all, so a direction is filled exactly when some other
// direction round x is held by fewer corners. This sees through copies that
// cancel, such as a hole repeating part of its outline, where a single
// corner's angle would claim an area that is not there.
inline int filled_towards(const corners_t& corners, const TPPLPoint& x, const TPPLPoint& d) {
    int least = 1 << 30, most = -1;
    for (const auto& corner : corners)
        for (const TPPLPoint* side : {&corner.first, &corner.second}) {
            const int held = holding(corners, x, *side, true);
            least = std::min(least, held);
            most = std::max(most, held);
        }
    if (least >= most) return -1;
    return holding(corners, x, d, false) > least ? 1 : 0;
}

// True when a bridge a-b would cut or run along the edge c-d, which shares
// no vertex with it: they cross, an end of c-d lies on the bridge between
// its ends, or they overlap on a line. A bridge that ends on c-d, or shares
// an end point's position with it, only touches it.
inline bool bridge_blocked(const TPPLPoint& a, const TPPLPoint& b, const TPPLPoint& c, const TPPLPoint& d) {
    const tppl_float d1 = cross(a, b, c), d2 = cross(a, b, d);
    if (d1 == 0 && d2 == 0) {
        // Collinear: positions along a -> b, the bridge from 0 to |ab|^2.
        const tppl_float tc = dot(a, b, c), td = dot(a, b, d), len = dot(a, b, b);
        return std::max<tppl_float>(0, std::min(tc, td)) < std::min(len, std::max(tc, td));
    }
    const tppl_float d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && strictly_on(a, b, c)) || (d2 == 0 && strictly_on(a, b, d));
}

}  // namespace tppl
