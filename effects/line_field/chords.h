// The line field's geometry: random chords of the unit circle, each cut into
// straight pieces stored as line-list point pairs.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

constexpr int NUM_CHORDS = 2000;
constexpr int CHORD_PIECES = 10;
constexpr int CHORD_POINTS = NUM_CHORDS * CHORD_PIECES * 2;  // 40000

// Appends NUM_CHORDS chords of CHORD_PIECES pieces to `points`, two points per
// piece (start, end), each point right after it is computed. Takes exactly
// 8 rand() calls per chord: four for the start angle, four for the end angle.
void append_chords(std::vector<glm::vec2>& points);
