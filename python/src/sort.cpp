#include "common.h"

void init_sort(py::module_ &m) { (void)m; }
