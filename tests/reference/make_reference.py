#!/usr/bin/env python3
"""Golden values of the spark burst and the line field, from a reference that
shares no code with the plug-ins.

The random geometry, the spark step and both cameras are defined bit for bit
by their formulas in single precision, each operation rounded on its own. This
script computes them again in NumPy float32 (element-wise operations, no fused
multiply-add), with the C library's own rand, sinf and cosf called through
ctypes, and writes what the plug-ins must upload into reference_values.h. The
tests in this folder load the real plug-in files into the recording host with
glibc's generator in place of rand and compare.

Regenerate (needs python3 and python3-numpy; run from anywhere):

    python3 tests/reference/make_reference.py

The output depends only on glibc's rand sequence and on glibc's sinf and
cosf; running it again on the same glibc gives the same file.
"""

import ctypes
import ctypes.util
import os
import sys

import numpy as np

F = np.float32
libc = ctypes.CDLL(ctypes.util.find_library("c"))
libm = ctypes.CDLL(ctypes.util.find_library("m"))
libc.rand.restype = ctypes.c_int
libc.srand.argtypes = [ctypes.c_uint]
libm.sinf.restype = ctypes.c_float
libm.sinf.argtypes = [ctypes.c_float]
libm.cosf.restype = ctypes.c_float
libm.cosf.argtypes = [ctypes.c_float]

# glibc's generator is in the state srand(1) gives before anything seeds it,
# which is what a host that never seeds it hands the plug-ins.
SEED = 1

NUM_SPARKS = 90000
NUM_CHORDS = 2000
CHORD_PIECES = 10


def sinf(x):
    return F(libm.sinf(float(x)))


def cosf(x):
    return F(libm.cosf(float(x)))


def bits(x):
    return int(np.array(x, dtype=np.float32).view(np.uint32))


def bits_of_array(a):
    return [int(v) for v in np.ascontiguousarray(a, dtype=np.float32).view(np.uint32).ravel()]


class RandStream:
    """glibc's rand results, drawn ahead in blocks and handed out in order."""

    def __init__(self, seed):
        libc.srand(seed)
        self.values = np.zeros(0, dtype=np.int64)
        self.next = 0

    def take(self, count):
        while self.next + count > len(self.values):
            more = np.array([libc.rand() for _ in range(1 << 20)], dtype=np.int64)
            self.values = np.concatenate([self.values[self.next:], more])
            self.consumed_before = getattr(self, "consumed_before", 0) + self.next
            self.next = 0
        out = self.values[self.next:self.next + count]
        self.next += count
        return out

    def position(self):
        return getattr(self, "consumed_before", 0) + self.next


def byte_floats(results):
    """Random byte floats from groups of four results (first call lowest byte)."""
    b = (results % 255).astype(np.uint64).reshape(-1, 4)
    u = b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16) | (b[:, 3] << 24)
    # u < 2^32 is exact in double, so float32 rounds it once, to nearest
    # even; 2^-32 is exact.
    return u.astype(np.float64).astype(np.float32) * F(2.0 ** -32)


def byte_vec3s(results):
    """Random byte vectors from groups of twelve results: call k of a group
    gives byte (k - 1) / 3 of z, y, x for k mod 3 = 1, 2, 0."""
    r = (results % 255).astype(np.uint64).reshape(-1, 4, 3)
    def component(c):
        u = r[:, 0, c] | (r[:, 1, c] << 8) | (r[:, 2, c] << 16) | (r[:, 3, c] << 24)
        return u.astype(np.float64).astype(np.float32) * F(2.0 ** -32)
    z, y, x = component(0), component(1), component(2)
    return x, y, z


# ------------------------------------------------------------------ sparks

def sample_directions(stream):
    directions = []
    candidates = 0
    while len(directions) < NUM_SPARKS:
        block = 1 << 16
        start = stream.position()
        fx, fy, fz = byte_vec3s(stream.take(12 * block))
        x, y, z = (fx + fx) - F(1), (fy + fy) - F(1), (fz + fz) - F(1)
        s = (x * x + y * y) + z * z
        length = np.sqrt(s)
        accepted = np.nonzero(length <= F(1))[0]
        need = NUM_SPARKS - len(directions)
        if len(accepted) >= need:
            last = accepted[need - 1]
            used = last + 1
            # Give back the results after the last candidate used.
            stream.next -= 12 * (block - used)
            assert stream.position() == start + 12 * used
            accepted = accepted[:need]
        else:
            used = block
        candidates += used
        for i in accepted:
            if length[i] == F(0):
                # The plug-in's choice for the one candidate without a
                # direction; glibc's sequence never draws it here.
                directions.append((F(0), F(1), F(0)))
                continue
            inv = F(1) / length[i]
            directions.append((x[i] * inv, y[i] * inv, z[i] * inv))
    return np.array(directions, dtype=np.float32), candidates


def reset(pos, vel, directions, stream):
    vel[:] = directions
    f = byte_floats(stream.take(4 * NUM_SPARKS))
    distance = f * F(0.1) + F(0.1)
    for k in range(3):
        pos[:, k] = distance * vel[:, k]


def pull(pos, vel, c):
    for k in range(3):
        vel[:, k] = vel[:, k] * F(0.99)
    dx = F(0) - pos[:, 0]
    dz = F(0) - pos[:, 2]
    length = np.sqrt(dx * dx + dz * dz)
    moves = length != F(0)
    with np.errstate(divide="ignore", invalid="ignore"):
        m = np.minimum(length, F(1))
        inv = F(1) / length
        new_x = ((dx * inv) * m) * F(c) + pos[:, 0]
        new_z = ((dz * inv) * m) * F(c) + pos[:, 2]
    pos[:, 0] = np.where(moves, new_x, pos[:, 0])
    pos[:, 2] = np.where(moves, new_z, pos[:, 2])


def integrate(pos, vel):
    for k in range(3):
        pos[:, k] = F(0.01) * vel[:, k] + pos[:, k]


def weighted_sum(words):
    """The tests' checksum of an upload: the sum of every 32-bit word times the
    odd constant K to the power of its position + 1, modulo 2^64. An odd weight
    makes every single word change show, and the weights differ by position."""
    w = np.asarray(words, dtype=np.uint64)
    with np.errstate(over="ignore"):
        powers = np.cumprod(np.full(len(w), 0x9E3779B97F4A7C15, dtype=np.uint64), dtype=np.uint64)
        return int(np.sum(w * powers, dtype=np.uint64))


ABOVE_THRESHOLD = np.nextafter(F(0.001), F(1))

# (reset, center, frames) of every step, in order; the upload of a step's
# last frame is checked. The sparks start at the origin (the first upload
# shows the sampled directions as velocities), are reset, fly, are pulled at
# 0.5, 3 (past the axis) and just above the 0.001 threshold, are left alone at
# the threshold, reset again, fly long enough that most of them are more than
# 1 from the axis, and are pulled there (the distance capped at 1).
SPARK_FRAMES = [
    (0, F(0), 1), (1, F(0), 1), (0, F(0), 1), (0, F(0.5), 1), (0, F(3.0), 1), (0, ABOVE_THRESHOLD, 1),
    (0, F(0.001), 1), (1, F(0), 1), (0, F(0.5), 1), (0, F(0), 100), (0, F(0.5), 1), (0, F(3.0), 1),
    (0, F(0.5), 1),
]
SAMPLED_SPARKS = (0, 1, 2, 777, 45000, 89999)  # SPARK_SAMPLE_COUNT of reference_types.h


def spark_frames():
    stream = RandStream(SEED)
    directions, candidates = sample_directions(stream)
    startup_calls = stream.position()
    assert startup_calls == 12 * candidates
    pos = np.zeros((NUM_SPARKS, 3), dtype=np.float32)
    vel = directions.copy()
    frames = []
    for reset_value, center, repeat in SPARK_FRAMES:
        for _ in range(repeat):
            if reset_value == 1:
                reset(pos, vel, directions, stream)
            else:
                if center > F(0.001):
                    pull(pos, vel, center)
                integrate(pos, vel)
        records = np.concatenate([pos, vel], axis=1)  # spark_t: pos then vel
        samples = [bits_of_array(records[i]) for i in SAMPLED_SPARKS]
        frames.append((reset_value, bits(center), repeat, weighted_sum(bits_of_array(records)), samples))
    return startup_calls, frames


# ------------------------------------------------------------------ chords

def chords():
    stream = RandStream(SEED)
    points = []
    for _ in range(NUM_CHORDS):
        u = byte_floats(stream.take(4))[0]
        a = u * F(6.2831855) + F(0)
        sa, ca = sinf(a), cosf(a)
        v = byte_floats(stream.take(4))[0]
        b = v * F(6.2831855) + F(0)
        sb, cb = sinf(b), cosf(b)
        dx, dy = cb - ca, sb - sa
        for i in range(CHORD_PIECES):
            t0 = F(i) / F(10)
            t1 = F(i + 1) / F(10)
            points.append((t0 * dx + ca, t0 * dy + sa))
            points.append((t1 * dx + ca, t1 * dy + sa))
    assert stream.position() == 8 * NUM_CHORDS
    return np.array(points, dtype=np.float32)


# ------------------------------------------------------------------ cameras

def matmul(a, b):
    """Column-major 4 x 4 product, each entry summed over k = 0..3 in order."""
    r = np.zeros((4, 4), dtype=np.float32)  # r[column][row]
    for c in range(4):
        for row in range(4):
            total = a[0][row] * b[c][0]
            for k in range(1, 4):
                total = total + a[k][row] * b[c][k]
            r[c][row] = total
    return r


def columns(*cols):
    return np.array(cols, dtype=np.float32)


def projection(w, h):
    aspect = F(w) / F(h)
    tan_half = F(0.47381473)
    near, far = F(0.001), F(300)
    p = np.zeros((4, 4), dtype=np.float32)
    p[0][0] = F(1) / (aspect * tan_half)
    p[1][1] = F(1) / tan_half
    p[2][2] = -(far + near) / (far - near)
    p[2][3] = F(-1)
    p[3][2] = -((F(2) * far) * near) / (far - near)
    return p


def translation(z):
    return columns((1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, z, 1))


IDENTITY = columns((1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1))


def spark_matrix(w, h):
    return matmul(matmul(projection(w, h), translation(-2)), IDENTITY)


def rot_x(c, s):
    return columns((1, 0, 0, 0), (0, c, s, 0), (0, -s, c, 0), (0, 0, 0, 1))


def rot_y(c, s):
    return columns((c, 0, -s, 0), (0, 1, 0, 0), (s, 0, c, 0), (0, 0, 0, 1))


def rot_z(c, s):
    return columns((c, s, 0, 0), (-s, c, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1))


def line_field_matrix(w, h, rotta, rotta2):
    half_turn = F(3.14159)
    theta1 = F(rotta) * half_turn
    c1, s1 = cosf(theta1), sinf(theta1)
    c2, s2 = cosf(F(rotta2)), sinf(F(rotta2))
    quarter = rot_x(F(1.2675908e-6), F(1))
    model = matmul(matmul(matmul(quarter, rot_z(c1, s1)), rot_y(c2, s2)), quarter)
    return matmul(matmul(projection(w, h), translation(-1)), model)


# "effureso" as the host hands it, and the size it truncates to.
RESOLUTIONS = [((1920.9, 1080.4), (1920, 1080)), ((1280.0, 720.0), (1280, 720)), ((640.0, 480.0), (640, 480)),
               ((234.0, 46.0), (234, 46)), ((1.0, 1.0), (1, 1)), ((3840.5, 1600.0), (3840, 1600))]
TURNS = [(0.0, 0.0), (1.0, 0.0), (0.3, 0.7), (0.5, 0.0), (0.0, 1.5707964), (-0.75, 2.5), (2.0, -1.0),
         (0.125, 3.0)]
SAMPLED_POINTS = (0, 1, 2, 19, 20, 12345, 39998, 39999)


# ------------------------------------------------------------------ output

def hex32(u):
    return "0x%08x" % u


def floats_line(values):
    return "{" + ", ".join(hex32(v) for v in values) + "}"


def write_header(path):
    startup_calls, frames = spark_frames()
    points = chords()
    out = []
    out.append("// Generated by tests/reference/make_reference.py; do not edit. Regenerate with")
    out.append("//     python3 tests/reference/make_reference.py")
    out.append("// Floats are given by their bit patterns; checksums are reference_checksum()")
    out.append("// of the 32-bit words of a whole upload.")
    out.append("#pragma once")
    out.append("")
    out.append('#include "tests/reference/reference_types.h"')
    out.append("")
    out.append("namespace reference {")
    out.append("")
    out.append("constexpr unsigned RAND_SEED = %d;" % SEED)
    out.append("")
    out.append("// The spark burst: rand calls of first, then one entry per step of frames at 640 x 480.")
    out.append("constexpr int64_t SPARK_STARTUP_RAND_CALLS = %d;" % startup_calls)
    out.append("constexpr int SAMPLED_SPARKS[] = {%s};" % ", ".join(str(i) for i in SAMPLED_SPARKS))
    out.append("const spark_frame_t SPARK_FRAMES[] = {")
    for reset_value, center_bits, repeat, checksum, samples in frames:
        out.append("    {%d, %s, %d, 0x%016xull, {" % (reset_value, hex32(center_bits), repeat, checksum))
        for s in samples:
            out.append("        %s," % floats_line(s))
        out.append("    }},")
    out.append("};")
    out.append("")
    out.append("// The line field's 40000 chord points, uploaded once by first.")
    out.append("constexpr uint64_t CHORD_CHECKSUM = 0x%016xull;" % weighted_sum(bits_of_array(points)))
    out.append("const sampled_point_t SAMPLED_CHORD_POINTS[] = {")
    for i in SAMPLED_POINTS:
        out.append("    {%d, %s}," % (i, floats_line(bits_of_array(points[i]))))
    out.append("};")
    out.append("")
    out.append("// Both cameras (u_mvp, column by column) and the line width at each resolution.")
    out.append("const camera_case_t SPARK_CAMERAS[] = {")
    for (rx, ry), (w, h) in RESOLUTIONS:
        out.append("    {%s, %s, 0, 0, %s}," % (hex32(bits(F(rx))), hex32(bits(F(ry))),
                                              floats_line(bits_of_array(spark_matrix(w, h)))))
    out.append("};")
    out.append("const camera_case_t LINE_FIELD_CAMERAS[] = {")
    for (rx, ry), (w, h) in RESOLUTIONS:
        for rotta, rotta2 in TURNS:
            out.append("    {%s, %s, %s, %s, %s}," % (
                hex32(bits(F(rx))), hex32(bits(F(ry))), hex32(bits(F(rotta))), hex32(bits(F(rotta2))),
                floats_line(bits_of_array(line_field_matrix(w, h, rotta, rotta2)))))
    out.append("};")
    out.append("const line_width_t LINE_WIDTHS[] = {")
    for (rx, ry), (w, h) in RESOLUTIONS:
        out.append("    {%s, %s, %s}," % (hex32(bits(F(rx))), hex32(bits(F(ry))), hex32(bits(F(w) / F(7502)))))
    out.append("};")
    out.append("")
    out.append("}  // namespace reference")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_header(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "reference_values.h"))
