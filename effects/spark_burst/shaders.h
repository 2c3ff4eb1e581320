// The spark burst's GLSL texts, without a version line (the host's
// createshaders supplies it). They stand byte for byte as the effect ships
// them, dead lines included: u_effutime and u_contract are declared but not
// read, v_amo is set twice, and u_bg appears only inside a comment.
#pragma once

inline constexpr char VERTEX_SHADER[] =
    "\n"
    "\tlayout(location = 0) in vec3 a_pos;\n"
    "\n"
    "\t\tuniform float u_effutime;\n"
    "\t\tuniform vec2 u_contract;\n"
    "\n"
    "\tuniform mat4 u_mvp;\n"
    "\n"
    "\t\tout float v_amo;\n"
    "\n"
    "\tvoid main() {\n"
    "\t\tvec3 pos = a_pos;\n"
    "\t\tpos.x += 0.0;\n"
    "\t\tvec4 outv = u_mvp * vec4(pos, 1.0);\n"
    "\n"
    "\t\tv_amo = clamp(0.5, 0.0, 0.5);\n"
    "\t\tv_amo = 1.0;\n"
    "\n"
    "\t\tgl_PointSize = 1.0;\n"
    "\n"
    "\n"
    "\n"
    "\t\tgl_Position = outv;\n"
    "\t}\n"
    "\t";

inline constexpr char FRAGMENT_SHADER[] =
    "\n"
    "\tlayout(location = 0) out vec4 FragColor;\n"
    "\n"
    "\t\tin float v_amo;\n"
    "\n"
    "\t\tuniform float u_colorfade;\n"
    "\n"
    "\tvoid main() {\n"
    "\t\t//amo *= u_bg;\n"
    "\t\tvec3 c1 = vec3(1.0,0.3,1.0);\n"
    "\t\tvec3 c2 = vec3(0.2,0.5,1.0);\n"
    "\t\tvec3 c = mix(c1,c2,u_colorfade) * v_amo;\n"
    "\n"
    "\n"
    "\t\tFragColor = vec4(c, 0.0);\n"
    "\t}\n"
    "\t";

// The texts ship byte for byte; their lengths catch a stray edit at build time.
static_assert(sizeof(VERTEX_SHADER) - 1 == 326, "vertex text is 326 bytes");
static_assert(sizeof(FRAGMENT_SHADER) - 1 == 264, "fragment text is 264 bytes");
