// A test-only effect that imports a name no host defines: loading it must fail.
#include "frame/frame.h"

extern int name_that_no_host_defines;

void init_effect() { name_that_no_host_defines = 1; }
void build_render_order() {}
void teardown_effect() {}
