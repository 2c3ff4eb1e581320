// The wave program's fragment text, run on the host's own full-target vertex
// stage. The host prefixes the version line.
//
// One step of the damped ripple equation per texel: red is the new height,
// green the current one (which becomes the step before), both stored as
// h * 0.5 + 0.5. The input's alpha is the source term.
//
// The four neighbour fetches clamp their coordinate to the grid: a texel on
// the outermost row or column uses its own height for the neighbour that lies
// outside, instead of a fetch that GL leaves undefined. Inside the grid the
// clamp changes nothing.
#pragma once

inline constexpr char FRAGMENT_SHADER[] =
    "\n"
    "out vec4 fragColor;\n"
    "in vec2 v_uv;\n"
    "in vec2 v_uv2;\n"
    "uniform sampler2D u_inputtex;\n"
    "uniform sampler2D u_oldtex;\n"
    "void main() {\n"
    "\tfloat chei = texture(u_inputtex, v_uv).a;\n"
    "\t//float hei = texture(u_inputtex, v_uv).a;\n"
    "\tivec2 co = ivec2(gl_FragCoord.xy);\n"
    "\tivec3 cof = ivec3(-1,1,0);\n"
    "\tvec2 cd  = texelFetch(u_oldtex, co, 0).rg;\n"
    "\tfloat c = cd.y;\n"
    "\tfloat p0 = texelFetch(u_oldtex, clamp(co+cof.xz, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;\n"
    "\tfloat p1 = texelFetch(u_oldtex, clamp(co+cof.yz, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;\n"
    "\tfloat p2 = texelFetch(u_oldtex, clamp(co+cof.zx, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;\n"
    "\tfloat p3 = texelFetch(u_oldtex, clamp(co+cof.zy, ivec2(0), textureSize(u_oldtex, 0)-1), 0).r;\n"
    "\tfloat hei = chei;\n"
    "\thei += -(c-.5)*2.f + (p0+p1+p2+p3 - 2.);\n"
    "\thei *= .96 * 0.9;\n"
    "\thei = hei*0.5 + 0.5;\n"
    "\tfragColor = vec4(hei, cd.x, 0., 0.);\n"
    "}\n";

// The text ships byte for byte; its length catches a stray edit at build time.
static_assert(sizeof(FRAGMENT_SHADER) - 1 == 856, "fragment text is 856 bytes");
