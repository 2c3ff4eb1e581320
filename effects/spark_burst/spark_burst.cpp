// Effect hooks of zorvane.so; the effect itself is not written yet.
#include "frame/frame.h"

void init_effect() {}
void build_render_order() {}
void teardown_effect() {}
