// nuvmath.stats: pdf, cdf and idf of the thirteen distributions, one
// submodule of nuvmath._core.stats each (nuvmath.stats.normal.cdf, ...),
// and the distribution support functions; all broadcasting (ufunc.h).
// Further forms of a distribution (upper tails, ...) join its submodule.
#include "ufunc.h"

#include <deque>
#include <string>

namespace {

using nuvmath_py::Warns;

constexpr const char *kP = "p : array_like of float\n    Success probability, 0 < p < 1.\n";
constexpr const char *kX = "x : array_like of int\n    Value (C long).";
constexpr const char *kXf = "x : array_like of float\n    Point.";
constexpr const char *kU = "u : array_like of float\n    Probability in [0, 1].";
constexpr const char *kPdf = "float or ndarray of float64\n    The probability (density) at x.";
constexpr const char *kCdf = "float or ndarray of float64\n    P(X <= x).";
constexpr const char *kIdfL = "int or ndarray of int64\n    The quantile: the smallest x with cdf(x) > u (see the C header).";
constexpr const char *kIdfD = "float or ndarray of float64\n    The quantile x with cdf(x) = u.";

std::string cat(const char *a, const char *b) { return std::string(a) + b; }

const char *keep(std::string s)
{
    static std::deque<std::string> k;
    k.push_back(std::move(s));
    return k.back().c_str();
}

}  // namespace

#define DIST_DISCRETE(sub, Name, params, ...)                                                                      \
    do {                                                                                                          \
        NUVMATH_UFUNC(sub, "pdf", pdf##Name, Warns::none, "Probability mass at x.", keep(cat(params, kX)), kPdf, "", \
                      __VA_ARGS__, "x");                                                                          \
        NUVMATH_UFUNC(sub, "cdf", cdf##Name, Warns::none, "Distribution function at x.", keep(cat(params, kX)), kCdf, \
                      "", __VA_ARGS__, "x");                                                                      \
        NUVMATH_UFUNC(sub, "idf", idf##Name, Warns::none, "Inverse distribution function at u.",                  \
                      keep(cat(params, kU)), kIdfL, "", __VA_ARGS__, "u");                                        \
    } while (0)

#define DIST_CONTINUOUS(sub, Name, params, ...)                                                                    \
    do {                                                                                                          \
        NUVMATH_UFUNC(sub, "pdf", pdf##Name, Warns::none, "Density at x.", keep(cat(params, kXf)), kPdf, "",       \
                      __VA_ARGS__, "x");                                                                          \
        NUVMATH_UFUNC(sub, "cdf", cdf##Name, Warns::none, "Distribution function at x.", keep(cat(params, kXf)),  \
                      kCdf, "", __VA_ARGS__, "x");                                                                \
        NUVMATH_UFUNC(sub, "idf", idf##Name, Warns::none, "Inverse distribution function at u.",                  \
                      keep(cat(params, kU)), kIdfD, "", __VA_ARGS__, "u");                                        \
    } while (0)

void init_stats(py::module_ &m)
{
    auto sub = [&m](const char *name, const char *doc) { return m.def_submodule(name, doc); };
    {
        auto d = sub("bernoulli", "Bernoulli distribution with success probability p.");
        DIST_DISCRETE(d, Bernoulli, kP, "p");
    }
    {
        auto d = sub("equilikely", "Discrete uniform distribution on a ... b.");
        DIST_DISCRETE(d, Equilikely, "a : array_like of int\n    Lowest value (C long).\nb : array_like of int\n    Highest value (C long), a <= b.\n", "a", "b");
    }
    {
        auto d = sub("binomial", "Binomial distribution of n trials with success probability p.");
        DIST_DISCRETE(d, Binomial, "n : array_like of int\n    Trials (C long).\np : array_like of float\n    Success probability.\n", "n", "p");
    }
    {
        auto d = sub("geometric", "Geometric distribution (failures before the first success) with parameter p.");
        DIST_DISCRETE(d, Geometric, kP, "p");
    }
    {
        auto d = sub("pascal", "Pascal (negative binomial) distribution with n successes and parameter p.");
        DIST_DISCRETE(d, Pascal, "n : array_like of int\n    Successes (C long), n >= 1.\np : array_like of float\n    Parameter, 0 < p < 1.\n", "n", "p");
    }
    {
        auto d = sub("poisson", "Poisson distribution with mean m.");
        DIST_DISCRETE(d, Poisson, "m : array_like of float\n    Mean, m > 0.\n", "m");
    }
    {
        auto d = sub("uniform", "Continuous uniform distribution on (a, b).");
        DIST_CONTINUOUS(d, Uniform, "a : array_like of float\n    Lower end.\nb : array_like of float\n    Upper end, a < b.\n", "a", "b");
    }
    {
        auto d = sub("exponential", "Exponential distribution with mean m.");
        DIST_CONTINUOUS(d, Exponential, "m : array_like of float\n    Mean, m > 0.\n", "m");
    }
    {
        auto d = sub("erlang", "Erlang distribution: the sum of n exponentials of mean b.");
        DIST_CONTINUOUS(d, Erlang, "n : array_like of int\n    Number of terms (C long), n >= 1.\nb : array_like of float\n    Mean of each, b > 0.\n", "n", "b");
    }
    {
        auto d = sub("chisquare", "Chi-square distribution with n degrees of freedom.");
        DIST_CONTINUOUS(d, Chisquare, "n : array_like of int\n    Degrees of freedom (C long).\n", "n");
    }
    {
        auto d = sub("student", "Student's t distribution with n degrees of freedom.");
        DIST_CONTINUOUS(d, Student, "n : array_like of int\n    Degrees of freedom (C long), n >= 1.\n", "n");
    }
    {
        auto d = sub("normal", "Normal distribution with mean m and standard deviation s.");
        DIST_CONTINUOUS(d, Normal, "m : array_like of float\n    Mean.\ns : array_like of float\n    Standard deviation, s > 0.\n", "m", "s");
    }
    {
        auto d = sub("lognormal", "Lognormal distribution: ln X is normal with mean a and standard deviation b.");
        DIST_CONTINUOUS(d, Lognormal, "a : array_like of float\n    Mean of ln X.\nb : array_like of float\n    Standard deviation of ln X, b > 0.\n", "a", "b");
    }

    // Support functions.
    NUVMATH_UFUNC(m, "log_factorial", LogFactorial, Warns::none, "ln(n!) by a six-term Lanczos series.",
                  "n : array_like of int\n    n >= 0 (C long).", "float or ndarray of float64\n    ln(n!).", "", "n");
    NUVMATH_UFUNC(m, "log_choose", LogChoose, Warns::none, "ln C(n, m), for 0 <= m <= n.",
                  "n : array_like of int\n    C long.\nm : array_like of int\n    C long.",
                  "float or ndarray of float64\n    ln C(n, m); exactly 0.0 for m <= 0.", "", "n", "m");
    NUVMATH_UFUNC(m, "ingamma", InGamma, Warns::none,
                  "P(a, x) as the distributions compute it (series, then continued fraction; 300 steps at most).",
                  "a : array_like of float\n    Shape, a > 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    P(a, x).", "", "a", "x");
    NUVMATH_UFUNC(m, "ingamma_p", InGammaP, Warns::none, "The same value as ingamma(a, x).",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    P(a, x).", "", "a", "x");
    NUVMATH_UFUNC(m, "ingamma_q", InGammaQ, Warns::none, "1 - ingamma(a, x).",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    Q(a, x).", "", "a", "x");
    NUVMATH_UFUNC(m, "inbeta", InBeta, Warns::on_stdout,
                  "I_x(a, b) as the distributions compute it (continued fraction, 301 steps at most).",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\nx : array_like of float\n    0 <= x <= 1.",
                  "float or ndarray of float64\n    I_x(a, b).",
                  "\nWarns\n-----\nNuvmathWarning\n    WARNING989 (maximum iterations), text unchanged.\n", "a", "b", "x");
}
