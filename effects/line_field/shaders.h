// Shader texts of the line field, byte for byte as the host compiles them
// (the host prefixes its version line). Each text starts with a line break and
// ends with a line break and a tab.
#pragma once

// Even vertices (piece starts) are scaled by u_contract.x, odd ones (piece
// ends) by u_contract.y, so each end slides along its ray from the centre.
inline constexpr char VERTEX_SHADER[] =
    "\n"
    "\tlayout(location = 0) in vec2 a_pos;\n"
    "\n"
    "\t\tuniform float u_effutime;\n"
    "\t\tuniform vec2 u_contract;\n"
    "\n"
    "\tuniform mat4 u_mvp;\n"
    "\n"
    "\tvoid main() {\n"
    "\t\tvec2 pos = a_pos;\n"
    "\t\tif (gl_VertexID % 2 == 0)\n"
    "\t\t\tpos *= u_contract.x;\n"
    "\t\telse\n"
    "\t\t\tpos *= u_contract.y;\n"
    "\t\tvec4 outv = u_mvp * vec4(pos, 0.0, 1.0);\n"
    "\n"
    "\t\tgl_Position = outv;\n"
    "\t}\n"
    "\t";

// Every fragment adds (0.2, 0.5, 1.0) * (pow(0.5, 2.2) + 0.2) * u_bg. The
// commented-out line is the only use of u_time and u_linewidth, so neither is
// an active uniform of the program.
inline constexpr char FRAGMENT_SHADER[] =
    "\n"
    "\tlayout(location = 0) out vec4 FragColor;\n"
    "\n"
    "\tuniform float u_bg;\n"
    "\tuniform float u_linewidth;\n"
    "\n"
    "\tvoid main() {\n"
    "\t\tivec2 pp = ivec2(gl_FragCoord.xy);\n"
    "\n"
    "\t\t//float amo = 0.5 + sin(u_time * 2.0 + gl_FragCoord.y*0.001/u_linewidth) * 0.5;\n"
    "\t\tfloat amo = 0.5;\n"
    "\t\tamo = pow(amo, 2.2) + 0.2;\n"
    "\t\tamo *= u_bg;\n"
    "\t\tvec3 c = vec3(0.2, 0.5f, 1.0) * amo;\n"
    "\n"
    "\n"
    "\t\tFragColor = vec4(c, 0.0);\n"
    "\t}\n"
    "\t";

// The texts ship byte for byte; their lengths catch a stray edit at build time.
static_assert(sizeof(VERTEX_SHADER) - 1 == 305, "vertex text is 305 bytes");
static_assert(sizeof(FRAGMENT_SHADER) - 1 == 365, "fragment text is 365 bytes");
