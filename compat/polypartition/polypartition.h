// Polygon partition: polygons with a hole flag and an orientation, hole
// removal over a list of polygons and ear-clipping triangulation. This
// project's own implementation of the polypartition interface subset the
// vector emblem uses; names follow that interface.
//
// Orientation is the sign of the shoelace area in the polygon's own
// coordinates: positive is counter-clockwise (x right, y up).
#pragma once

#include <cstddef>
#include <list>
#include <vector>

typedef double tppl_float;

enum TPPLOrientation {
    TPPL_ORIENTATION_CW = -1,
    TPPL_ORIENTATION_NONE = 0,
    TPPL_ORIENTATION_CCW = 1,
};
constexpr int TPPL_CW = TPPL_ORIENTATION_CW;
constexpr int TPPL_CCW = TPPL_ORIENTATION_CCW;

struct TPPLPoint {
    tppl_float x;
    tppl_float y;
    int id;  // free for the caller; carried along unchanged

    bool operator==(const TPPLPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const TPPLPoint& p) const { return !(*this == p); }
};

// A closed polygon: points in order, the last joined back to the first.
// Copies are deep.
class TPPLPoly {
public:
    TPPLPoly() = default;

    long GetNumPoints() const { return static_cast<long>(points.size()); }
    bool IsHole() const { return hole; }
    void SetHole(bool is_hole) { hole = is_hole; }

    // Unchecked access, like std::vector's operator[].
    TPPLPoint& GetPoint(long i) { return points[static_cast<std::size_t>(i)]; }
    const TPPLPoint& GetPoint(long i) const { return points[static_cast<std::size_t>(i)]; }
    TPPLPoint& operator[](long i) { return points[static_cast<std::size_t>(i)]; }
    const TPPLPoint& operator[](long i) const { return points[static_cast<std::size_t>(i)]; }

    // Empties the polygon and clears the hole flag.
    void Clear();
    // Clear, then `numpoints` points at (0, 0) with id 0.
    void Init(long numpoints);
    // Makes the polygon the triangle p1, p2, p3 (hole flag cleared).
    void Triangle(const TPPLPoint& p1, const TPPLPoint& p2, const TPPLPoint& p3);
    // Reverses the point order.
    void Invert();

    // TPPL_CCW for a positive signed area, TPPL_CW for a negative one,
    // TPPL_ORIENTATION_NONE for zero (fewer than three points, collinear).
    int GetOrientation() const;
    // Reverses the point order when the signed area has the other sign; a
    // polygon of zero area keeps its order.
    void SetOrientation(int orientation);

private:
    std::vector<TPPLPoint> points;
    bool hole = false;
};

typedef std::list<TPPLPoly> TPPLPolyList;

class TPPLPartition {
public:
    // Merges every hole of `inpolys` into the outer polygon around it.
    // Expects outer polygons counter-clockwise and holes clockwise; holes may
    // touch the outline and one another. Each hole, the one with the
    // rightmost vertex first, is joined by a bridge there and back to the
    // nearest outer vertex it can see without crossing an edge, or spliced in
    // at a point where it touches the outline. On success appends the
    // hole-free polygons (outer polygons in input order; a copy of the input
    // when there is no hole) to `outpolys` and returns 1. Returns 0 with
    // `outpolys` untouched when some hole cannot be joined (it lies outside
    // every outer polygon).
    int RemoveHoles(TPPLPolyList* inpolys, TPPLPolyList* outpolys);

    // Ear clipping of a counter-clockwise weakly simple polygon: each step
    // clips, among the current ears, the one whose triangle has the largest
    // smallest angle. Appends counter-clockwise triangles that cover the
    // polygon once to `triangles`. A polygon of three points is appended as
    // it is; one that covers no area gives no triangle. Returns 1 on success;
    // 0 for fewer than three points or when no ear is left (the polygon
    // crosses itself), with the triangles found so far already appended.
    int Triangulate_EC(TPPLPoly* poly, TPPLPolyList* triangles);
};
