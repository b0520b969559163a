#include "common.h"

void init_rotation(py::module_ &m) { (void)m; }
