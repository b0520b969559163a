// Shared pieces of the extension module nuvmath._core: converting and
// checking numpy arguments before any C call, the error machinery (the
// library's error handler records a fatal condition on the calling thread;
// raise_pending() turns it into the matching Python exception once the call
// has returned), the routing of what the library prints to sys.stdout,
// sys.stderr and the warnings module, and the locks for process-wide state.
//
// Every wrapper follows one pattern:
//   1. convert and check every argument (TypeError / ValueError naming it);
//   2. clear_pending(), call the C routine (GIL released where it is heavy,
//      inside with_output() where the routine may print);
//   3. raise_pending(), then build the result.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <climits>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include "nuvmath_ext.h"
}

#include "docstrings.h"

namespace py = pybind11;

namespace nuvmath_py {

// ---------------------------------------------------------------- errors

// Forgets this thread's recorded condition (also the library's last error).
void clear_pending();
// True when the library (or GSL) reported a fatal condition on this thread
// since clear_pending().
bool pending();
// Raises the recorded condition as its Python exception (needs the GIL):
// NotPositiveDefiniteError, ZeroPivotColumnError (numpy.linalg.LinAlgError),
// NuvmathMemoryError (MemoryError), DomainError (ValueError),
// NoConvergenceError, GSLError; the message is the library's own text.
// Does nothing when nothing is recorded.
void raise_pending();

// Raises TypeError / ValueError with a message that starts with the argument.
[[noreturn]] void type_error(const char *arg, const std::string &what);
[[noreturn]] void value_error(const char *arg, const std::string &what);

// ---------------------------------------------------------------- output

// Which stream of a routine carries its print-and-carry-on warnings: that
// text becomes a NuvmathWarning, the other stream's text is written to
// sys.stdout or sys.stderr as it is.
enum class Warns { none, on_stdout, on_stderr };

// Text the library wrote during one call, stream by stream.
struct Captured {
    std::string out, err;
    int warning = 0;  // the library's warning code of the call (nuvmath_last_warning)
};

// Runs f() (without the GIL) with what the library prints captured on this
// thread (through the library's output sink, installed at import), then
// (with the GIL) writes it to sys.stdout / sys.stderr and issues the
// warning text of the stream `warns` names through warnings.warn with
// NuvmathWarning. May raise (a warnings filter set to "error").
// begin_capture / end_capture are the two halves (they nest).
void emit(const Captured &c, Warns warns);
void begin_capture();
Captured end_capture();

template <class F>
void with_output(Warns warns, F &&f)
{
    Captured c;
    {
        py::gil_scoped_release nogil;
        begin_capture();
        f();
        c = end_capture();
    }
    emit(c, warns);
}

// ---------------------------------------------------------------- locks

// The lock of the C library's process-wide state that a wrapper touches:
// the quicksorts' srand/rand, the classic MT19937 stream. Take it only with
// the GIL released (a thread waiting for it must not hold the GIL).
std::mutex &process_state_lock();

// Runs f() with the GIL released; `heavy` false runs it with the GIL held
// (a call of a few hundred nanoseconds is not worth the switch).
template <class F>
void run_c(bool heavy, F &&f)
{
    clear_pending();
    if (heavy) {
        py::gil_scoped_release nogil;
        f();
    } else {
        f();
    }
    raise_pending();
}

// ---------------------------------------------------------------- arrays

using darray = py::array_t<double, py::array::c_style>;
using iarray = py::array_t<int, py::array::c_style>;

// numpy.asarray(obj), no copy where none is needed.
py::array as_array(py::handle obj, const char *arg);
// Checks that obj holds real numbers (bool, integer or floating dtype) and
// returns it as a C-contiguous float64 array: converted (a copy) when it is
// not one already; copy=true always gives a fresh array the C routine may
// overwrite. Non-real dtypes (complex, object, strings): TypeError.
darray to_double(py::handle obj, const char *arg, bool copy = false);
// The same for routines that take a C int array: bool or integer dtype
// only, every value in int's range (ValueError otherwise).
iarray to_int(py::handle obj, const char *arg, bool copy = false);

// Checks on an array before conversion (so that no wrong shape is copied).
void require_real(const py::array &a, const char *arg);
void require_ndim(const py::array &a, int ndim, const char *arg);
void require_square(const py::array &a, const char *arg);
void require_nonempty(const py::array &a, const char *arg);
void require_shape(const py::array &a, std::initializer_list<py::ssize_t> shape, const char *arg);
// A dimension as the C int it becomes (ValueError beyond INT_MAX).
int int_dim(py::ssize_t n, const char *arg);
// The whole element count of a matrix the library addresses with an int
// product (rows * cols <= INT_MAX).
void require_int_elements(py::ssize_t rows, py::ssize_t cols, const char *arg);

// Row pointers over a C-contiguous 2-D float64 array: the library's matrix
// layout (one contiguous block, row after row).
class Rows {
public:
    Rows(darray &a);
    Rows(double *block, py::ssize_t rows, py::ssize_t cols);
    double **get() { return rows_.empty() ? &dummy_ : rows_.data(); }
    operator double **() { return get(); }

private:
    std::vector<double *> rows_;
    double *dummy_ = nullptr;
};

darray new_matrix(py::ssize_t rows, py::ssize_t cols);
darray new_vector(py::ssize_t n);
// A 0-d result as a Python float, otherwise the array.
py::object scalar_or_array(const py::array &a);

}  // namespace nuvmath_py

// One initialiser per family, each filling its submodule of nuvmath._core.
void init_errors(py::module_ &core);
void init_linalg(py::module_ &m);
void init_rotation(py::module_ &m);
void init_special(py::module_ &m);
void init_stats(py::module_ &m);
void init_integrate(py::module_ &m);
void init_sort(py::module_ &m);
void init_random(py::module_ &m);
