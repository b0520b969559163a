// nuvmath.integrate: the trapezoid stages, Simpson's rule and Romberg
// extrapolation on Python callables, through the library's re-entrant
// forms with a user-data integrand (nuvmath_trapzd_data, nuvmath_qsimp_data,
// nuvmath_romberg_data). They keep no state, so integrals nest and run on
// several threads.
//
// The integrand runs with the GIL held (the whole call holds it). An
// exception raised in it is kept, every later evaluation of the same call
// returns NaN at once without calling Python again, and the exception is
// raised when the C routine returns: the integration stops calling the
// integrand at the first exception and the exception propagates.
#include "common.h"

#include <cmath>
#include <optional>

using namespace nuvmath_py;

namespace {

struct Integrand {
    PyObject *f;
    std::optional<py::error_already_set> error;
    long calls = 0;
};

double call_integrand(double x, void *data)
{
    auto *in = static_cast<Integrand *>(data);
    if (in->error)
        return NAN;
    in->calls++;
    PyObject *arg = PyFloat_FromDouble(x);
    PyObject *r = arg ? PyObject_CallOneArg(in->f, arg) : nullptr;
    Py_XDECREF(arg);
    double v = NAN;
    if (r) {
        v = PyFloat_AsDouble(r);
        Py_DECREF(r);
    }
    if (PyErr_Occurred()) {
        in->error.emplace();  // takes the Python error
        return NAN;
    }
    return v;
}

void rethrow(Integrand &in)
{
    if (in.error) {
        in.error->restore();
        in.error.reset();
        throw py::error_already_set();
    }
}

Integrand integrand_arg(const py::object &f)
{
    if (!PyCallable_Check(f.ptr()))
        type_error("f", "expected a callable f(x) -> float");
    return Integrand{f.ptr(), std::nullopt};
}

double real_arg(const py::object &o, const char *arg)
{
    if (PyFloat_Check(o.ptr()) || PyLong_Check(o.ptr()))
        return py::float_(o).cast<double>();
    py::array a = as_array(o, arg);
    require_real(a, arg);
    if (a.ndim() != 0)
        value_error(arg, "expected a scalar");
    return py::float_(o).cast<double>();
}

const char *kQsimpMessage = "\n ERROR303: Too many iterations in routine qsimp ";

}  // namespace

void init_integrate(py::module_ &m)
{
    m.def(
        "trapezoid_stage",
        [](py::object f, py::object a, py::object b, int n, double estimate) {
            Integrand in = integrand_arg(f);
            const double lo = real_arg(a, "a"), hi = real_arg(b, "b");
            double r = 0;
            clear_pending();
            r = nuvmath_trapzd_data(&call_integrand, &in, lo, hi, n, &estimate);
            rethrow(in);
            raise_pending();
            return r;
        },
        py::arg("f"), py::arg("a"), py::arg("b"), py::arg("n"), py::arg("estimate") = NAN,
        R"doc(trapezoid_stage(f, a, b, n, estimate=nan)

Stage n of the refined trapezoid rule for f on [a, b], refining the estimate of stage n - 1.

Call with n = 1, 2, 3, ... in turn, passing each result back as estimate (stage 1 ignores it):
the results are the classic trapzd's, bit for bit, with the running estimate held by the caller.

Parameters
----------
f : callable
    The integrand f(x) -> float.
a : float
    Lower end.
b : float
    Upper end (b < a integrates with the sign reversed).
n : int
    The stage (n <= 0 acts as 2; n > 32 gives NaN and calls no f).
estimate : float, optional
    The previous stage's result.

Returns
-------
float
    The stage-n estimate.

Raises
------
TypeError
    f not callable, or a non-real bound.
Exception
    Whatever f raised (the stage stops calling f at once).

C function: nuvmath_trapzd_data)doc");

    m.def(
        "trapezoid",
        [](py::object f, py::object a, py::object b, int stages) {
            if (stages < 1 || stages > 32)
                value_error("stages", "expected 1 ... 32, got " + std::to_string(stages));
            Integrand in = integrand_arg(f);
            const double lo = real_arg(a, "a"), hi = real_arg(b, "b");
            darray out = new_vector(stages);
            double estimate = NAN;
            clear_pending();
            for (int n = 1; n <= stages && !in.error; n++)
                out.mutable_data()[n - 1] = nuvmath_trapzd_data(&call_integrand, &in, lo, hi, n, &estimate);
            rethrow(in);
            raise_pending();
            return out;
        },
        py::arg("f"), py::arg("a"), py::arg("b"), py::arg("stages"),
        R"doc(trapezoid(f, a, b, stages)

The estimates of stages 1 ... stages of the refined trapezoid rule for f on [a, b].

Parameters
----------
f : callable
    The integrand f(x) -> float.
a : float
    Lower end.
b : float
    Upper end.
stages : int
    How many stages, 1 ... 32 (stage k evaluates f at 2^(k-2) new points).

Returns
-------
ndarray, shape (stages,)
    Stage k's estimate at index k - 1 (the last is the finest).

Raises
------
TypeError
    f not callable, or a non-real bound.
ValueError
    stages outside 1 ... 32.
Exception
    Whatever f raised.

C function: nuvmath_trapzd_data)doc");

    m.def(
        "simpson",
        [](py::object f, py::object a, py::object b, bool full_output) -> py::object {
            Integrand in = integrand_arg(f);
            const double lo = real_arg(a, "a"), hi = real_arg(b, "b");
            int status = 0;
            clear_pending();
            double r = nuvmath_qsimp_data(&call_integrand, &in, lo, hi, &status);
            rethrow(in);
            raise_pending();
            if (status != 0 && !full_output) {
                // The classic integrate_qsimp prints this and carries on.
                py::object w = py::module_::import("nuvmath._errors").attr("NuvmathWarning")(kQsimpMessage,
                                                                                              static_cast<int>(nuvmath_warning_qsimp_limit));
                py::module_::import("warnings").attr("warn")(w, py::arg("stacklevel") = 2);
            }
            if (full_output)
                return py::make_tuple(r, status);
            return py::float_(r);
        },
        py::arg("f"), py::arg("a"), py::arg("b"), py::arg("full_output") = false,
        R"doc(simpson(f, a, b, full_output=False)

Simpson's rule for f on [a, b] from the trapezoid stages, to relative tolerance 1e-7 (20 stages
at most): integrate_qsimp's result bit for bit.

Parameters
----------
f : callable
    The integrand f(x) -> float.
a : float
    Lower end.
b : float
    Upper end.
full_output : bool, optional
    Return (value, status) instead, status 0 converged, -1 not (and no warning).

Returns
-------
float
    The integral (or the tuple, with full_output).

Raises
------
TypeError
    f not callable, or a non-real bound.
Exception
    Whatever f raised.

Warns
-----
NuvmathWarning
    Not converged after 20 stages: integrate_qsimp's ERROR303 text.

C function: nuvmath_qsimp_data (integrate_qsimp's results))doc");

    m.def(
        "romberg",
        [](py::object f, py::object a, py::object b, py::object h, double eps, int maxsteps,
           bool full_output) -> py::object {
            Integrand in = integrand_arg(f);
            const double lo = real_arg(a, "a");
            double width;
            if (!h.is_none()) {
                if (!b.is_none())
                    type_error("h", "give b or h, not both");
                width = real_arg(h, "h");
            } else {
                if (b.is_none())
                    type_error("b", "give b (the upper end) or h (the width)");
                width = real_arg(b, "b") - lo;
            }
            int status = 0;
            clear_pending();
            double r = nuvmath_romberg_data(&call_integrand, &in, lo, width, eps, maxsteps, &status);
            rethrow(in);
            raise_pending();
            if (full_output)
                return py::make_tuple(r, status);
            return py::float_(r);
        },
        py::arg("f"), py::arg("a"), py::arg("b") = py::none(), py::kw_only(), py::arg("h") = py::none(),
        py::arg("eps") = 1e-8, py::arg("maxsteps") = 5, py::arg("full_output") = false,
        R"doc(romberg(f, a, b=None, *, h=None, eps=1e-8, maxsteps=5, full_output=False)

Romberg integral of f over [a, b] (or over [a, a + h] given the width h), at most maxsteps stages,
absolute tolerance eps. The defaults give integrate_romberg's result; romberg(f, a, h=h, eps=e,
maxsteps=k) gives romberg_int's.

Parameters
----------
f : callable
    The integrand f(x) -> float.
a : float
    Lower end.
b : float, optional
    Upper end (the width is then b - a).
h : float, optional
    The width instead of b (h > 0).
eps : float, optional
    Absolute tolerance.
maxsteps : int, optional
    Stages at most (clamped to 0 ... 27).
full_output : bool, optional
    Return (value, status), status 0 converged, -1 not.

Returns
-------
float
    The integral (or the tuple, with full_output).

Raises
------
TypeError
    f not callable, a non-real bound, or both or neither of b and h.
Exception
    Whatever f raised.

C function: nuvmath_romberg_data (integrate_romberg's and romberg_int's results))doc");
}
