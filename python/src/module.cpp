// nuvmath._core: the extension module. Each family fills a submodule of its
// own (nuvmath._core.linalg, ...); the Python modules of the package
// (nuvmath/linalg.py, ...) re-export them with their documentation.
#include "common.h"

PYBIND11_MODULE(_core, m)
{
    m.doc() = "nuvmath's extension module: the C library on numpy arrays (use the nuvmath package)";
    // Every docstring starts with its own call line.
    py::options options;
    options.disable_function_signatures();
    init_errors(m);
    auto linalg = m.def_submodule("linalg", "products, LU, elimination, Cholesky, eigen and SVD");
    init_linalg(linalg);
    auto rotation = m.def_submodule("rotation", "3x3 rotations and superposition");
    init_rotation(rotation);
    auto special = m.def_submodule("special", "special functions");
    init_special(special);
    auto stats = m.def_submodule("stats", "the thirteen distributions");
    init_stats(stats);
    auto integrate = m.def_submodule("integrate", "trapezoid, Simpson and Romberg rules");
    init_integrate(integrate);
    auto sort = m.def_submodule("sort", "in-place sorts and extremes");
    init_sort(sort);
    auto random = m.def_submodule("random", "MT19937 generators");
    init_random(random);
}
