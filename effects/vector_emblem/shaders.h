// Shader texts of the vector emblem, byte for byte as the host compiles them
// (the host prefixes its version line and declares u_time). Each text starts
// with a line break.
#pragma once

// 500 drawing pixels from the centre reach the edge of clip space at
// u_as = 1; the x division by u_myaspect keeps the drawing's proportions.
// The colour is u_mycol times a shimmer of 0.90 to 1.00 that runs with the
// vertex index and the host's time; a_col is declared but not read.
inline constexpr char VERTEX_SHADER[] =
    "\n"
    "\tlayout(location = 0) in vec2 a_pos;\n"
    "\tlayout(location = 1) in vec3 a_col;\n"
    "\tout vec3 v_col;\n"
    "\tuniform vec2 u_myaspect;\n"
    "\tuniform float u_as;\n"
    "\tuniform vec3 u_mycol;\n"
    "\tvoid main() {\n"
    "\t\tvec2 posi = a_pos * 0.002;\n"
    "\t\tfloat pi = floor(float(gl_VertexID/3.0));\n"
    "\t\tposi *= u_as;\n"
    "\t\tfloat cm = 0.95 + sin(float(gl_VertexID)*0.3 + u_time*3.3) * 0.05;\n"
    "\t\tposi /= u_myaspect;\n"
    "\t\t//posi /= vec2(7502.0/1500.0, 1.0);\n"
    "\t\tvec4 outv = vec4(posi, 1.0, 1.0);\n"
    "\t\t//v_col = vec3(1.0,0.3,1.0)*cm; //pow(a_col,vec3(2.2));\n"
    "\t\tv_col = u_mycol*cm;\n"
    "\t\tgl_Position = outv;\n"
    "\t}\n";

inline constexpr char FRAGMENT_SHADER[] =
    "\n"
    "\tlayout(location = 0) out vec4 FragColor;\n"
    "\tin vec3 v_col;\n"
    "\tvoid main() {\n"
    "\t\tivec2 pp = ivec2(gl_FragCoord.xy);\n"
    "\t\tvec3 c = v_col;\n"
    "\t\tFragColor = vec4(c, 1.0);\n"
    "\t}\n";

// The texts ship byte for byte; their lengths catch a stray edit at build time.
static_assert(sizeof(VERTEX_SHADER) - 1 == 536, "vertex text is 536 bytes");
static_assert(sizeof(FRAGMENT_SHADER) - 1 == 160, "fragment text is 160 bytes");
