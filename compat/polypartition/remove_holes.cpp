// Hole removal: every hole is cut open and spliced into the outer polygon
// around it through a bridge edge there and back, which leaves one
// weakly simple polygon that ear clipping can take.
#include "compat/polypartition/geometry.h"
#include "compat/polypartition/polypartition.h"

#include <vector>

using tppl::cross;
using tppl::in_cone;

namespace {

bool bridge_is_clear(const TPPLPolyList& polys, const TPPLPoint& a, const TPPLPoint& b) {
    for (const TPPLPoly& poly : polys) {
        const long n = poly.GetNumPoints();
        for (long i = 0; i < n; ++i) {
            if (tppl::segments_meet(a, b, poly[i], poly[(i + 1) % n])) return false;
        }
    }
    return true;
}

// The outer polygon's points up to and including vertex j, the whole hole
// from vertex h round to h again, then vertex j again and the rest.
TPPLPoly splice(const TPPLPoly& outer, long j, const TPPLPoly& hole, long h) {
    const long n = outer.GetNumPoints(), m = hole.GetNumPoints();
    TPPLPoly merged;
    merged.Init(n + m + 2);
    long k = 0;
    for (long i = 0; i <= j; ++i) merged[k++] = outer[i];
    for (long i = 0; i <= m; ++i) merged[k++] = hole[(h + i) % m];
    for (long i = j; i < n; ++i) merged[k++] = outer[i];
    return merged;
}

}  // namespace

int TPPLPartition::RemoveHoles(TPPLPolyList* inpolys, TPPLPolyList* outpolys) {
    bool any_hole = false;
    for (const TPPLPoly& poly : *inpolys) any_hole = any_hole || poly.IsHole();
    if (!any_hole) {
        outpolys->insert(outpolys->end(), inpolys->begin(), inpolys->end());
        return 1;
    }

    // Work on a copy so that a failure leaves the caller's output as it was.
    TPPLPolyList polys(*inpolys);
    // A hole of fewer than three points encloses nothing: there is nothing to cut out.
    polys.remove_if([](const TPPLPoly& p) { return p.IsHole() && p.GetNumPoints() < 3; });

    for (;;) {
        TPPLPolyList::iterator hole = polys.end();
        long hi = 0;
        for (auto it = polys.begin(); it != polys.end(); ++it) {
            if (!it->IsHole()) continue;
            for (long i = 0; i < it->GetNumPoints(); ++i) {
                if (hole == polys.end() || (*it)[i].x > (*hole)[hi].x) {
                    hole = it;
                    hi = i;
                }
            }
        }
        if (hole == polys.end()) break;

        const long m = hole->GetNumPoints();
        const TPPLPoint& hp = (*hole)[hi];
        const TPPLPoint& hprev = (*hole)[(hi + m - 1) % m];
        const TPPLPoint& hnext = (*hole)[(hi + 1) % m];

        // The nearest outer vertex whose bridge starts into the filled area at
        // both ends and meets no edge of any polygon.
        TPPLPolyList::iterator outer = polys.end();
        long oj = 0;
        tppl_float best = 0;
        for (auto it = polys.begin(); it != polys.end(); ++it) {
            if (it->IsHole()) continue;
            const long n = it->GetNumPoints();
            if (n < 3) continue;
            for (long j = 0; j < n; ++j) {
                const TPPLPoint& op = (*it)[j];
                if (!in_cone((*it)[(j + n - 1) % n], op, (*it)[(j + 1) % n], hp)) continue;
                if (!in_cone(hprev, hp, hnext, op)) continue;
                const tppl_float dx = op.x - hp.x, dy = op.y - hp.y;
                const tppl_float d2 = dx * dx + dy * dy;
                if (outer != polys.end() && d2 >= best) continue;
                if (!bridge_is_clear(polys, hp, op)) continue;
                outer = it;
                oj = j;
                best = d2;
            }
        }
        if (outer == polys.end()) return 0;

        *outer = splice(*outer, oj, *hole, hi);
        polys.erase(hole);
    }

    outpolys->splice(outpolys->end(), polys);
    return 1;
}
