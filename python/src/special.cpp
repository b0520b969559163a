// nuvmath.special: the special functions, broadcasting (ufunc.h).
#include "ufunc.h"

namespace {

// Goes into the argument where other calls list their exceptions, so it brings its own section
// heading and blank line.
constexpr const char *kWarnGamma =
    "\nWarns\n-----\nNuvmathWarning\n    The library's message for negative arguments (or exhausted iterations), text unchanged.\n";

}  // namespace

void init_special(py::module_ &m)
{
    using nuvmath_py::Warns;
    // P rises from 0 at x = 0 towards 1. For a = 1 it is 1 - exp(-x), so P(1, 1) is about 0.632, a
    // handy check.
    NUVMATH_UFUNC(m, "gammainc", gammp, Warns::on_stderr,
                  "Regularised lower incomplete gamma function P(a, x).",
                  "a : array_like of float\n    Shape, a >= 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    P(a, x); 0.0 (with the warning) for a negative argument.", kWarnGamma,
                  "a", "x");
    // The complement of gammainc for valid arguments: Q(1, 1) = exp(-1), about 0.368. The sum is
    // not 1 for a negative argument, where both return 0.0.
    NUVMATH_UFUNC(m, "gammaincc", gammq, Warns::on_stderr,
                  "Regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x).",
                  "a : array_like of float\n    Shape, a >= 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    Q(a, x); 0.0 (with the warning) for a negative argument.", kWarnGamma,
                  "a", "x");
    // With a = 2 the series is meant for x below 3, and gammaincc_fraction for 3 and above.
    // Running out of terms discards the partial sum and gives 0.0, whereas the fraction returns
    // its last value, so callers can't treat the two failures alike.
    NUVMATH_UFUNC(m, "gammainc_series", gser, Warns::on_stderr,
                  "P(a, x) by its series (meant for x < a + 1), relative step 1e-8.",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    The series' value; 0.0 (with the warning) after 1000 terms.",
                  "DomainError\n    x < 0, with the library's message (the result is NaN where out is given).\n",
                  "a", "x");
    NUVMATH_UFUNC(m, "gammaincc_fraction", gcf, Warns::on_stderr,
                  "Q(a, x) by its continued fraction (meant for x >= a + 1), relative step 1e-8.",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    The fraction's value (the last one, with the warning, after 1000 steps).",
                  kWarnGamma, "a", "x");
    // Not regularised: at x = 0, Q is 1 and the result is tgamma(a), so a = 3 gives 2. tgamma
    // overflows a double for a above about 171, which bounds the useful range.
    NUVMATH_UFUNC(m, "gamma_upper", UpperIncompleteGamma, Warns::on_stderr,
                  "Upper incomplete gamma function Gamma(a, x) = tgamma(a) * Q(a, x).",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    Gamma(a, x).", kWarnGamma, "a", "x");
    // Failures here are raised as exceptions, hence Warns::none. For a = b = 1 the function is x
    // itself.
    NUVMATH_UFUNC(m, "betainc", betai, Warns::none, "Regularised incomplete beta function I_x(a, b).",
                  "a : array_like of float\n    First shape.\nb : array_like of float\n    Second shape.\n"
                  "x : array_like of float\n    Point in [0, 1].",
                  "float or ndarray of float64\n    I_x(a, b).",
                  "DomainError\n    x outside [0, 1], with the library's message.\n"
                  "NoConvergenceError\n    The continued fraction failed (a or b beyond about 3e4).\n",
                  "a", "b", "x");
    // For a = 2, b = 3 the bound is 3/7, about 0.43. Above it the identity I_x(a, b) = 1 -
    // I_(1-x)(b, a) leads back to the fast side.
    NUVMATH_UFUNC(m, "betainc_fraction", betacf, Warns::none,
                  "The continued fraction of I_x(a, b) (meant for x < (a+1)/(a+b+2)).",
                  "a : array_like of float\n    First shape.\nb : array_like of float\n    Second shape.\n"
                  "x : array_like of float\n    Point.",
                  "float or ndarray of float64\n    The fraction's value.",
                  "NoConvergenceError\n    200 steps without convergence, with the library's message.\n", "a", "b", "x");
    // Working with logarithms keeps large arguments finite: B(200, 200) is representable although
    // gamma(200) overflows. B(2, 3) is 1/12.
    NUVMATH_UFUNC(m, "beta", beta, Warns::none, "Beta function B(a, b) = exp(lgamma(a) + lgamma(b) - lgamma(a + b)).",
                  "a : array_like of float\n    First argument.\nb : array_like of float\n    Second argument.",
                  "float or ndarray of float64\n    B(a, b).", "", "a", "b");
    // The dimension comes first, the reverse of SciPy's function of the same name. p = 1 reduces
    // to the ordinary log-gamma.
    NUVMATH_UFUNC(m, "multigammaln", MultivarLnGamma, Warns::none,
                  "ln Gamma_p(a), the multivariate log-gamma function of dimension p (C argument order: p, a).",
                  "p : array_like of int\n    Dimension (C int).\na : array_like of float\n    Argument.",
                  "float or ndarray of float64\n    ln Gamma_p(a); 0 for p = 0.",
                  "GSLError\n    GSL's log-gamma met a pole of gamma.\n", "p", "a");
    // The form with leading coefficient 1: He_2(x) = x*x - 1, so He_2(3) = 8, where the
    // physicists' H_2(3) is 34.
    NUVMATH_UFUNC(m, "eval_hermitenorm", Hermite, Warns::none, "Probabilists' Hermite polynomial He_n(x).",
                  "n : array_like of int\n    Degree (C int); 0.0 for n < 0.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    He_n(x).", "", "n", "x");
    // 2^-23 is about 1.2e-7 and is absolute, so small results carry fewer correct digits than
    // large ones.
    NUVMATH_UFUNC(m, "bessel_i", BesselI, Warns::none,
                  "Modified Bessel function I_nu(x) by a 200-term power series (absolute tolerance 2^-23).",
                  "nu : array_like of float\n    Order.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    I_nu(x).", "", "nu", "x");
    // Shares bessel_i's tolerance. izero and bessi0 compute the same function by other methods, so
    // swapping one for another changes digits.
    NUVMATH_UFUNC(m, "bessel_i0", BesselI0, Warns::none, "I_0(x) as bessel_i(0, x), bit for bit.",
                  "x : array_like of float\n    Point.", "float or ndarray of float64\n    I_0(x).", "", "x");
    NUVMATH_UFUNC(m, "bessel_i1", BesselI1, Warns::none, "I_1(x) as bessel_i(1, x), bit for bit.",
                  "x : array_like of float\n    Point.", "float or ndarray of float64\n    I_1(x).", "", "x");
    // The tolerance is relative and finer than double precision, so the sum is carried on until
    // further terms no longer change it. I_0 grows like exp(x) and leaves the double range near x
    // = 714.
    NUVMATH_UFUNC(m, "izero", Izero, Warns::none, "I_0(x) by its power series to relative 1e-21.",
                  "x : array_like of float\n    Point.", "float or ndarray of float64\n    I_0(x); +inf once the sum overflows.",
                  "", "x");
    // The recurrence runs downward because the upward one amplifies rounding errors for I_n. It
    // yields values correct up to a common factor, which a separately computed I_0 fixes.
    NUVMATH_UFUNC(m, "bessi", bessi, Warns::none,
                  "I_n(x) for integer n by downward recurrence normalised with izero.",
                  "n : array_like of int\n    Order (C int); 0.0 for n < 0.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    I_n(x).", "", "n", "x");
    // About six correct digits at a fixed cost, against the near full precision of izero.
    NUVMATH_UFUNC(m, "bessi0", bessi0, Warns::none, "I_0(x) by the Abramowitz-Stegun polynomials (relative 6e-7).",
                  "x : array_like of float\n    Point.", "float or ndarray of float64\n    I_0(x).", "", "x");
    // Same accuracy as bessi0. It differs from bessel_i1 in method, so the last digits don't
    // agree.
    NUVMATH_UFUNC(m, "bessi1", bessi1, Warns::none, "I_1(x) by the Abramowitz-Stegun polynomials (relative 6e-7).",
                  "x : array_like of float\n    Point.", "float or ndarray of float64\n    I_1(x).", "", "x");
}
