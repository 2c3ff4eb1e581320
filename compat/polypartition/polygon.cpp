// TPPLPoly: storage, orientation.
#include "compat/polypartition/polypartition.h"

#include <algorithm>

void TPPLPoly::Clear() {
    points.clear();
    hole = false;
}

void TPPLPoly::Init(long numpoints) {
    Clear();
    // A zero or negative count leaves the polygon empty, so the cast never sees a negative value.
    if (numpoints > 0) points.assign(static_cast<size_t>(numpoints), TPPLPoint{0.0, 0.0, 0});
}

void TPPLPoly::Triangle(const TPPLPoint& p1, const TPPLPoint& p2, const TPPLPoint& p3) {
    Clear();
    points = {p1, p2, p3};
}

void TPPLPoly::Invert() { std::reverse(points.begin(), points.end()); }

int TPPLPoly::GetOrientation() const {
    const size_t n = points.size();
    tppl_float area2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const TPPLPoint& p = points[i];
        const TPPLPoint& q = points[(i + 1) % n];
        // Sums to twice the signed area: (0,0), (1,0), (0,1) gives 0 + 1 + 0 = 1,
        // counter-clockwise.
        area2 += p.x * q.y - q.x * p.y;
    }
    if (area2 > 0) return TPPL_ORIENTATION_CCW;
    if (area2 < 0) return TPPL_ORIENTATION_CW;
    // A NaN sum fails both comparisons and ends up here too.
    return TPPL_ORIENTATION_NONE;
}

void TPPLPoly::SetOrientation(int orientation) {
    const int current = GetOrientation();
    // Reversing the order negates the area sum, so one Invert is enough to switch between the two
    // orientations.
    if (current != TPPL_ORIENTATION_NONE && current != orientation) Invert();
}
