#include "effects/spark_burst/spark_burst.h"

#include "effects/common/finite.h"
#include "frame/frame.h"

#include <glm/gtc/type_ptr.hpp>

void begin_draw_state() {
    // Each location is asked for right before its upload and used unchecked;
    // the parameters are read when the host runs the draw, not when recorded.
    glUniformMatrix4fv(shader.uniform("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    const float effutime = finite_or_zero(globals.getf("effutime"));
    glUniform1f(shader.uniform("u_effutime"), effutime);
    const float colorfade = finite_or_zero(globals.getf("zorv.colorfade"));
    glUniform1f(shader.uniform("u_colorfade"), colorfade);

    // Additive: sparks on the same pixel add up instead of covering each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

void end_draw_state() {
    // Nothing is saved or restored: the blend function (ONE, ONE) is left set.
    glDisable(GL_BLEND);
}
