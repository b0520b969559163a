/*
 * Gives the integrate submodule its init hook, which registers nothing.
 */
#include "common.h"

void init_integrate(py::module_ &m) { (void)m; }
