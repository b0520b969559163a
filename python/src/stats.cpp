// nuvmath.stats: pdf, cdf and idf of the thirteen distributions, one
// submodule of nuvmath._core.stats each (nuvmath.stats.normal.cdf, ...),
// and the distribution support functions; all broadcasting (ufunc.h).
// Further forms of a distribution join its submodule: the accurate forms of
// nuvmath_ext.h as sf and isf (the upper tail and its inverse, which the
// classic interface lacks) and cdf_accurate, pdf_accurate, idf_accurate.
#include "ufunc.h"

#include <string>

namespace {

using nuvmath_py::keep;
using nuvmath_py::Warns;

// Shared parameter entries end in a newline because cat joins them straight to the x, u or q
// entry, which comes last and has none. Without it two entries would run onto one line of the
// docstring.
constexpr const char *kP = "p : array_like of float\n    Success probability, 0 < p < 1.\n";
constexpr const char *kMean = "m : array_like of float\n    Mean, m > 0.\n";
// Used only for the accurate chi-square and Student forms; their classic forms document n as an
// integer and pass their own text.
constexpr const char *kDofReal = "n : array_like of float\n    Degrees of freedom, n > 0 (a real number).\n";
// Text only: the types a call accepts follow from the C function's signature, which def_ufunc
// reads through decltype, so this wording has to be kept in step with the C side by hand.
constexpr const char *kX = "x : array_like of int\n    Value (C long).";
constexpr const char *kXf = "x : array_like of float\n    Point.";
constexpr const char *kU = "u : array_like of float\n    Probability in [0, 1].";
constexpr const char *kPdf = "float or ndarray of float64\n    The probability (density) at x.";
constexpr const char *kCdf = "float or ndarray of float64\n    P(X <= x).";
// The inequality is strict here but not in kIdfA, so the two quantiles part when u falls exactly
// on a step. For Bernoulli with p = 0.25, cdf(0) = 0.75, and u = 0.75 gives 1 by this rule and 0
// by the other.
constexpr const char *kIdfL = "int or ndarray of int64\n    The quantile: the smallest x with cdf(x) > u (see the C header).";
constexpr const char *kIdfD = "float or ndarray of float64\n    The quantile x with cdf(x) = u.";

// By this reading a discrete x of 2.7 counts as 2, while the classic forms document x as an
// integer.
constexpr const char *kXa = "x : array_like of float\n    Point (for a discrete distribution read as floor(x)).";
constexpr const char *kQ = "q : array_like of float\n    Upper-tail probability in [0, 1].";
// For a standard normal at x = 10 the cdf rounds to 1 and 1 - cdf would give 0, though the tail is
// about 7.6e-24.
constexpr const char *kSf = "float or ndarray of float64\n    P(X > x), computed directly (accurate where the cdf rounds to 1).";
// In the discrete case the bound is inclusive: for Bernoulli with p = 0.25, sf(0) = 0.25, so q =
// 0.25 gives 0 and q = 0.2 gives 1.
constexpr const char *kIsf = "float or ndarray of float64\n    The x with sf(x) = q (discrete: the smallest integer with sf(x) <= q).";
constexpr const char *kIdfA = "float or ndarray of float64\n    The x with cdf(x) = u (discrete: the smallest integer with cdf(x) >= u).";

// Returns a temporary string, while ufunc_doc takes its argument text as a const char pointer; the
// macros below therefore pass each result through keep rather than handing over a pointer into the
// temporary.
std::string cat(const char *a, const char *b) { return std::string(a) + b; }

}  // namespace

// Name is pasted onto pdf, cdf and idf, so Bernoulli binds pdfBernoulli and the other two. The
// trailing strings become the Python argument names, with x or u added last, and must follow the C
// parameter order. Their number must equal the function's arity: def_ufunc_impl indexes the names
// by arity, so a list that is too short is read past its end and not rejected by the compiler.
#define DIST_DISCRETE(sub, Name, params, ...)                                                                      \
    do {                                                                                                          \
        NUVMATH_UFUNC(sub, "pdf", pdf##Name, Warns::none, "Probability mass at x.", keep(cat(params, kX)), kPdf, "", \
                      __VA_ARGS__, "x");                                                                          \
        NUVMATH_UFUNC(sub, "cdf", cdf##Name, Warns::none, "Distribution function at x.", keep(cat(params, kX)), kCdf, \
                      "", __VA_ARGS__, "x");                                                                      \
        NUVMATH_UFUNC(sub, "idf", idf##Name, Warns::none, "Inverse distribution function at u.",                  \
                      keep(cat(params, kU)), kIdfL, "", __VA_ARGS__, "u");                                        \
    } while (0)

// Binds the same three names by the same pasting as the discrete macro; only the texts differ,
// with x a real point and the quantile a real solution of cdf(x) = u. Whether a result is an
// integer or a float is settled by the C return type, not by the choice of macro.
#define DIST_CONTINUOUS(sub, Name, params, ...)                                                                    \
    do {                                                                                                          \
        NUVMATH_UFUNC(sub, "pdf", pdf##Name, Warns::none, "Density at x.", keep(cat(params, kXf)), kPdf, "",       \
                      __VA_ARGS__, "x");                                                                          \
        NUVMATH_UFUNC(sub, "cdf", cdf##Name, Warns::none, "Distribution function at x.", keep(cat(params, kXf)),  \
                      kCdf, "", __VA_ARGS__, "x");                                                                \
        NUVMATH_UFUNC(sub, "idf", idf##Name, Warns::none, "Inverse distribution function at u.",                  \
                      keep(cat(params, kU)), kIdfD, "", __VA_ARGS__, "u");                                        \
    } while (0)

// The accurate forms, nuvmath_<name>_<density>, _cdf, _sf, _idf, _isf.
#define DIST_ACCURATE(sub, name, density, params, ...)                                                             \
    do {                                                                                                          \
        NUVMATH_UFUNC(sub, "pdf_accurate", nuvmath_##name##_##density, Warns::none,                                \
                      "Probability (density) at x, accurate form.", keep(cat(params, kXa)), kPdf, "", __VA_ARGS__, \
                      "x");                                                                                       \
        NUVMATH_UFUNC(sub, "cdf_accurate", nuvmath_##name##_cdf, Warns::none, "P(X <= x), accurate form.",         \
                      keep(cat(params, kXa)), kCdf, "", __VA_ARGS__, "x");                                        \
        NUVMATH_UFUNC(sub, "sf", nuvmath_##name##_sf, Warns::none, "Survival function P(X > x).",                  \
                      keep(cat(params, kXa)), kSf, "", __VA_ARGS__, "x");                                         \
        NUVMATH_UFUNC(sub, "idf_accurate", nuvmath_##name##_idf, Warns::none,                                      \
                      "Inverse of the accurate cdf at u.", keep(cat(params, kU)), kIdfA, "", __VA_ARGS__, "u");   \
        NUVMATH_UFUNC(sub, "isf", nuvmath_##name##_isf, Warns::none, "Inverse survival function at q.",            \
                      keep(cat(params, kQ)), kIsf, "", __VA_ARGS__, "q");                                         \
    } while (0)

// Fills the given module: one submodule per distribution, then the ratio and support functions
// directly on m. Functions bound with Warns::none run without the GIL once a result has 64 or more
// elements, so a C function added here that way must not touch Python objects.
void init_stats(py::module_ &m)
{
    // Captures m by reference, which is sound because the lambda is used only within this call.
    // The braces around each distribution let every block reuse the names d and params.
    auto sub = [&m](const char *name, const char *doc) { return m.def_submodule(name, doc); };
    {
        auto d = sub("bernoulli", "Bernoulli distribution with success probability p.");
        // Distribution parameters come before the point, so the call is bernoulli.pdf(p, x) and
        // bernoulli.idf(p, u).
        DIST_DISCRETE(d, Bernoulli, kP, "p");
        // The lower-case name and pmf are pasted into the C name, here nuvmath_bernoulli_pmf; the
        // Python name stays pdf_accurate for discrete and continuous distributions alike.
        DIST_ACCURATE(d, bernoulli, pmf, kP, "p");
    }
    {
        auto d = sub("equilikely", "Discrete uniform distribution on a ... b.");
        // Both entries sit in one literal, in the same order as the names "a", "b" passed below;
        // nothing checks the text against those names.
        const char *params = "a : array_like of int\n    Lowest value (C long).\nb : array_like of int\n    Highest value (C long), a <= b.\n";
        // Parameters broadcast like x: a of shape (3, 1), a scalar b and x of shape (4,) give a
        // result of shape (3, 4) from 12 calls.
        DIST_DISCRETE(d, Equilikely, params, "a", "b");
        DIST_ACCURATE(d, equilikely, pmf, params, "a", "b");
    }
    {
        auto d = sub("binomial", "Binomial distribution of n trials with success probability p.");
        const char *params = "n : array_like of int\n    Trials (C long).\np : array_like of float\n    Success probability.\n";
        DIST_DISCRETE(d, Binomial, params, "n", "p");
        DIST_ACCURATE(d, binomial, pmf, params, "n", "p");
    }
    {
        // The count is of failures, not trials, so the support starts at 0.
        auto d = sub("geometric", "Geometric distribution (failures before the first success) with parameter p.");
        DIST_DISCRETE(d, Geometric, kP, "p");
        DIST_ACCURATE(d, geometric, pmf, kP, "p");
    }
    {
        auto d = sub("pascal", "Pascal (negative binomial) distribution with n successes and parameter p.");
        const char *params = "n : array_like of int\n    Successes (C long), n >= 1.\np : array_like of float\n    Parameter, 0 < p < 1.\n";
        DIST_DISCRETE(d, Pascal, params, "n", "p");
        DIST_ACCURATE(d, pascal, pmf, params, "n", "p");
    }
    {
        auto d = sub("poisson", "Poisson distribution with mean m.");
        DIST_DISCRETE(d, Poisson, kMean, "m");
        DIST_ACCURATE(d, poisson, pmf, kMean, "m");
    }
    {
        auto d = sub("uniform", "Continuous uniform distribution on (a, b).");
        const char *params = "a : array_like of float\n    Lower end.\nb : array_like of float\n    Upper end, a < b.\n";
        DIST_CONTINUOUS(d, Uniform, params, "a", "b");
        DIST_ACCURATE(d, uniform, pdf, params, "a", "b");
    }
    {
        auto d = sub("exponential", "Exponential distribution with mean m.");
        // The parameter is the mean, not the rate: with m = 2 the cdf at x = 2 is 1 - 1/e, about
        // 0.632.
        DIST_CONTINUOUS(d, Exponential, kMean, "m");
        DIST_ACCURATE(d, exponential, pdf, kMean, "m");
    }
    {
        auto d = sub("erlang", "Erlang distribution: the sum of n exponentials of mean b.");
        // Here b is the mean of one term, so the whole sum has mean n * b: n = 3 and b = 2 give 6.
        const char *params = "n : array_like of int\n    Number of terms (C long), n >= 1.\nb : array_like of float\n    Mean of each, b > 0.\n";
        DIST_CONTINUOUS(d, Erlang, params, "n", "b");
        DIST_ACCURATE(d, erlang, pdf, params, "n", "b");
    }
    {
        auto d = sub("chisquare", "Chi-square distribution with n degrees of freedom.");
        // The classic and accurate forms cannot share one text, since n is an integer here and a
        // real number in the next call. Where the C parameter is a long, scalar_of turns n = 2.5
        // into a TypeError.
        DIST_CONTINUOUS(d, Chisquare, "n : array_like of int\n    Degrees of freedom (C long).\n", "n");
        DIST_ACCURATE(d, chisquare, pdf, kDofReal, "n");
    }
    {
        auto d = sub("student", "Student's t distribution with n degrees of freedom.");
        // Split from the accurate text for the same reason as chi-square: whole degrees of freedom
        // here, real ones below.
        DIST_CONTINUOUS(d, Student, "n : array_like of int\n    Degrees of freedom (C long), n >= 1.\n", "n");
        DIST_ACCURATE(d, student, pdf, kDofReal, "n");
    }
    {
        auto d = sub("normal", "Normal distribution with mean m and standard deviation s.");
        // The second parameter is the standard deviation, so a variance of 4 is passed as s = 2.
        const char *params = "m : array_like of float\n    Mean.\ns : array_like of float\n    Standard deviation, s > 0.\n";
        DIST_CONTINUOUS(d, Normal, params, "m", "s");
        DIST_ACCURATE(d, normal, pdf, params, "m", "s");
    }
    {
        auto d = sub("lognormal", "Lognormal distribution: ln X is normal with mean a and standard deviation b.");
        // Both parameters describe ln X, not X: a = 0 and b = 1 give X a median of 1 and a mean of
        // exp(0.5), about 1.649.
        const char *params = "a : array_like of float\n    Mean of ln X.\nb : array_like of float\n    Standard deviation of ln X, b > 0.\n";
        DIST_CONTINUOUS(d, Lognormal, params, "a", "b");
        DIST_ACCURATE(d, lognormal, pdf, params, "a", "b");
    }

    // Accurate incomplete gamma and beta ratios, each tail directly.
    NUVMATH_UFUNC(m, "gamma_p", nuvmath_gamma_p, Warns::none, "Regularised lower incomplete gamma P(a, x), accurate form.",
                  "a : array_like of float\n    Shape, a > 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    P(a, x).", "", "a", "x");
    // For a = 1, Q is exp(-x): at x = 50 that is about 1.9e-22, whereas P rounds to 1 and 1 - P
    // would be 0.
    NUVMATH_UFUNC(m, "gamma_q", nuvmath_gamma_q, Warns::none, "Regularised upper incomplete gamma Q(a, x), computed directly.",
                  "a : array_like of float\n    Shape, a > 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    Q(a, x).", "", "a", "x");
    // For a = 1 the answer is -ln(1 - p), so p = 0.5 gives about 0.693.
    NUVMATH_UFUNC(m, "gamma_p_inv", nuvmath_gamma_p_inv, Warns::none, "x with P(a, x) = p.",
                  "a : array_like of float\n    Shape, a > 0.\np : array_like of float\n    Probability in [0, 1].",
                  "float or ndarray of float64\n    x.", "", "a", "p");
    // Takes the tail itself because a small q does not survive as p = 1 - q: q = 1e-20 would
    // become p = 1, while for a = 1 the answer is -ln q, about 46.05.
    NUVMATH_UFUNC(m, "gamma_q_inv", nuvmath_gamma_q_inv, Warns::none, "x with Q(a, x) = q.",
                  "a : array_like of float\n    Shape, a > 0.\nq : array_like of float\n    Probability in [0, 1].",
                  "float or ndarray of float64\n    x.", "", "a", "q");
    // The point comes last in the call although it is the subscript in I_x(a, b): a = 2, b = 1, x
    // = 0.25 gives x squared, 0.0625.
    NUVMATH_UFUNC(m, "beta_i", nuvmath_beta_i, Warns::none, "Regularised incomplete beta I_x(a, b), accurate form.",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\nx : array_like of float\n    0 <= x <= 1.",
                  "float or ndarray of float64\n    I_x(a, b).", "", "a", "b", "x");
    // With a = 1 this is (1 - x)^b: x = 0.999 and b = 10 give about 1e-30, which subtracting a
    // rounded I_x from 1 would lose.
    NUVMATH_UFUNC(m, "beta_ic", nuvmath_beta_ic, Warns::none, "1 - I_x(a, b), computed directly.",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\nx : array_like of float\n    0 <= x <= 1.",
                  "float or ndarray of float64\n    1 - I_x(a, b).", "", "a", "b", "x");
    NUVMATH_UFUNC(m, "beta_i_inv", nuvmath_beta_i_inv, Warns::none, "x with I_x(a, b) = p.",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\np : array_like of float\n    Probability in [0, 1].",
                  "float or ndarray of float64\n    x.", "", "a", "b", "p");
    // Takes the upper tail q, so the same number passed to beta_i_inv as p asks for a different
    // point unless it is 0.5.
    NUVMATH_UFUNC(m, "beta_ic_inv", nuvmath_beta_ic_inv, Warns::none, "x with 1 - I_x(a, b) = q.",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\nq : array_like of float\n    Probability in [0, 1].",
                  "float or ndarray of float64\n    x.", "", "a", "b", "q");

    // Support functions.
    NUVMATH_UFUNC(m, "log_factorial", LogFactorial, Warns::none, "ln(n!) by a six-term Lanczos series.",
                  "n : array_like of int\n    n >= 0 (C long).", "float or ndarray of float64\n    ln(n!).", "", "n");
    // The order is n, then m: log_choose(5, 2) is ln 10, about 2.303.
    NUVMATH_UFUNC(m, "log_choose", LogChoose, Warns::none, "ln C(n, m), for 0 <= m <= n.",
                  "n : array_like of int\n    C long.\nm : array_like of int\n    C long.",
                  "float or ndarray of float64\n    ln C(n, m); exactly 0.0 for m <= 0.", "", "n", "m");
    // Binds InGamma, where gamma_p binds nuvmath_gamma_p: two separate computations of the same
    // ratio, so their last digits need not agree.
    NUVMATH_UFUNC(m, "ingamma", InGamma, Warns::none,
                  "P(a, x) as the distributions compute it (series, then continued fraction; 300 steps at most).",
                  "a : array_like of float\n    Shape, a > 0.\nx : array_like of float\n    Point, x >= 0.",
                  "float or ndarray of float64\n    P(a, x).", "", "a", "x");
    NUVMATH_UFUNC(m, "ingamma_p", InGammaP, Warns::none, "The same value as ingamma(a, x).",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    P(a, x).", "", "a", "x");
    // Being a difference from 1, it cannot resolve tails far below 1e-16; gamma_q is the direct
    // form for those.
    NUVMATH_UFUNC(m, "ingamma_q", InGammaQ, Warns::none, "1 - ingamma(a, x).",
                  "a : array_like of float\n    Shape.\nx : array_like of float\n    Point.",
                  "float or ndarray of float64\n    Q(a, x).", "", "a", "x");
    // The one binding here with a warning mode. It sends both the scalar call and the array loop
    // through with_output, and ufunc_call tests this mode before the array size, so large arrays
    // do not take its GIL-releasing branch. The raises slot, empty in the other calls, carries a
    // whole Warns section with its own heading.
    NUVMATH_UFUNC(m, "inbeta", InBeta, Warns::on_stdout,
                  "I_x(a, b) as the distributions compute it (continued fraction, 301 steps at most).",
                  "a : array_like of float\n    a > 0.\nb : array_like of float\n    b > 0.\nx : array_like of float\n    0 <= x <= 1.",
                  "float or ndarray of float64\n    I_x(a, b).",
                  "\nWarns\n-----\nNuvmathWarning\n    WARNING989 (maximum iterations), text unchanged.\n", "a", "b", "x");
}
