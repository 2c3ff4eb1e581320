/*
 * Lets the tests watch code that prints or ends the process, and converts between glm points,
 * polypartition polygons and NanoSVG paths. The capture helpers take a callable and hand back
 * text, the forked one with an exit status as well. A path is built by appending points to a flat
 * x, y list, which is then exposed through an NSVGpath that borrows the list's storage.
 */
#include "tests/vector_emblem/emblem_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace emblem_test {

child_result_t run_in_child(const std::function<void()>& body) {
    child_result_t result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    // Text still buffered at the fork would be copied into the child, whose own flush would then
    // put it into the captured output.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the atexit handlers and stream flushing inherited from the test process,
        // hence the two flushes above.
        _exit(99);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after draining, since a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

std::string stderr_of(uint8_t debug, const std::function<void()>& body) {
    const uint8_t saved = config::debug;
    config::debug = debug;
    ::testing::internal::CaptureStderr();
    body();
    std::string text = ::testing::internal::GetCapturedStderr();
    config::debug = saved;
    return text;
}

std::vector<glm::vec2> buffered(const tessellator_t& tess) {
    return std::vector<glm::vec2>(tess.points, tess.points + tess.npoints);
}

TPPLPoly polygon(const std::vector<glm::vec2>& points) {
    TPPLPoly poly;
    poly.Init(static_cast<long>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        poly[static_cast<long>(i)].x = points[i].x;
        poly[static_cast<long>(i)].y = points[i].y;
    }
    // Reverses the points if their area is negative, so the stored order can differ from the given
    // one.
    poly.SetOrientation(TPPL_CCW);
    poly.SetHole(false);
    return poly;
}

std::vector<glm::vec2> points_of(const TPPLPoly& poly) {
    std::vector<glm::vec2> points;
    for (long i = 0; i < poly.GetNumPoints(); ++i)
        points.emplace_back(static_cast<float>(poly[i].x), static_cast<float>(poly[i].y));
    return points;
}

double doubled_area(const std::vector<emblem_vertex_t>& vertices) {
    double sum = 0.0;
    // Leftover vertices that make no full triangle are ignored. (0,0) (10,0) (0,10) adds 10 * 10 -
    // 0 * 0 = 100, twice its area of 50.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const emblem_vertex_t& a = vertices[i];
        const emblem_vertex_t& b = vertices[i + 1];
        const emblem_vertex_t& c = vertices[i + 2];
        sum += (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    }
    return sum;
}

path_builder_t& path_builder_t::add(glm::vec2 p) {
    pts.push_back(p.x);
    pts.push_back(p.y);
    return *this;
}

path_builder_t& path_builder_t::line_to(glm::vec2 p) {
    // Needs a point already in pts, which the constructor's start provides. From (0,0) to (100,0)
    // the controls are (25,0) and (75,0).
    const glm::vec2 from(pts[pts.size() - 2], pts[pts.size() - 1]);
    return cubic_to(from + (p - from) * 0.25f, from + (p - from) * 0.75f, p);
}

path_builder_t& path_builder_t::cubic_to(glm::vec2 c1, glm::vec2 c2, glm::vec2 p) {
    return add(c1).add(c2).add(p);
}

NSVGpath& path_builder_t::finish(bool closed) {
    // Borrowed pointer: adding points can move the storage, and a copied builder still points at
    // the original's list, so finish must run again after either.
    path.pts = pts.data();
    path.npts = static_cast<int>(pts.size() / 2);
    path.closed = closed ? 1 : 0;
    path.bounds[0] = path.bounds[1] = 1e30f;
    path.bounds[2] = path.bounds[3] = -1e30f;
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        path.bounds[0] = std::min(path.bounds[0], pts[i]);
        path.bounds[1] = std::min(path.bounds[1], pts[i + 1]);
        path.bounds[2] = std::max(path.bounds[2], pts[i]);
        path.bounds[3] = std::max(path.bounds[3], pts[i + 1]);
    }
    path.next = nullptr;
    return path;
}

}  // namespace emblem_test
