// Helpers shared by the vector emblem's tests: a run in a child
// process with its output captured, standard error captured around a call,
// and a tessellator set up as the loader sets it up.
#pragma once

#include "compat/nanosvg/nanosvg.h"
#include "effects/vector_emblem/tessellator.h"
#include "host/ombrix.h"
#include "tests/common/float_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace emblem_test {

// How a child process ended: its exit status (-1 if it did not exit, for
// example on a signal) and everything it wrote to standard output and error.
struct child_result_t {
    int exit_status = -1;
    std::string output;
};

// Runs `body` in a forked child with standard output and error going to one
// pipe; a body that returns makes the child exit with status 99.
child_result_t run_in_child(const std::function<void()>& body);

// Standard error written while `body` runs, with config::debug set to `debug`.
std::string stderr_of(uint8_t debug, const std::function<void()>& body);

// A tessellator as the loader makes it: centre 0, empty lists, writing into
// its own vertex array.
struct tess_fixture_t {
    std::vector<emblem_vertex_t> vertices;
    std::unique_ptr<tessellator_t> tess = std::make_unique<tessellator_t>();
    tess_fixture_t() { tess->out = &vertices; }
};

// The points currently in the path buffer.
std::vector<glm::vec2> buffered(const tessellator_t& tess);

// A polygon of `points` as the loader leaves it: counter-clockwise, no hole.
TPPLPoly polygon(const std::vector<glm::vec2>& points);
std::vector<glm::vec2> points_of(const TPPLPoly& poly);

// Twice the shoelace area of the triangles in `vertices`, summed; positive
// for counter-clockwise in the vertex coordinates (y up).
double doubled_area(const std::vector<emblem_vertex_t>& vertices);

// An NSVGpath that owns its points: a start point followed by the given
// cubic segments' three points each, with bounds from its points.
struct path_builder_t {
    std::vector<float> pts;
    NSVGpath path{};
    explicit path_builder_t(glm::vec2 start) { add(start); }
    path_builder_t& add(glm::vec2 p);
    // A straight cubic: control points on the chord, at 1/4 and 3/4 of it.
    path_builder_t& line_to(glm::vec2 p);
    path_builder_t& cubic_to(glm::vec2 c1, glm::vec2 c2, glm::vec2 p);
    // Fixes pts, npts, closed and bounds; call once the points are in.
    NSVGpath& finish(bool closed);
};

}  // namespace emblem_test
