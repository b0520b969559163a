// nuvmath.random: MT19937 generators (filled in by the random family's own
// translation unit; this stub defines the submodule empty).
#include "common.h"

void init_random(py::module_ &m) { (void)m; }
