// The accurate forms of the incomplete gamma and beta ratios and of the
// thirteen distributions (both tails, both inverses), broadcasting like
// the classic ones: nuvmath.special.gamma_p ... and, per distribution,
// nuvmath.stats.<name>.sf / .isf beside the classic pdf, cdf and idf, and
// the whole accurate set in nuvmath.stats.accurate.<name>. Generated from
// the declarations of nuvmath_ext.h (names, argument names, comments).
#include "ufunc.h"

using nuvmath_py::Warns;

// Fills two Python modules with bindings to the nuvmath_* C functions. The eight gamma and beta
// functions go straight into special; each of the thirteen distributions gets its own submodule
// under a new stats.accurate, holding density or mass, both tails and both inverses. The two
// upper-tail functions, sf and isf, are also bound on the existing stats.<name> module, so one C
// function is reachable under two paths. The stats.<name> modules are looked up here, not created,
// so they must already be in stats when this runs.
void init_accurate(py::module_ &special, py::module_ &stats)
{
    // This handle is the parent of every acc_ submodule below, so it has to be created before the
    // first distribution block. def_submodule also sets it as an attribute of stats, which is what
    // makes stats.accurate reachable from Python.
    auto accurate = stats.def_submodule("accurate", "The accurate forms of the thirteen distributions: pdf or pmf, cdf, sf, idf, isf.");
    // The trailing strings are the Python argument names in the order of the C parameters, shape
    // first and point last. They repeat the names used in the parameter text, so a renamed
    // argument has to change in both. By the standard formula P(1, x) = 1 - e^-x, so P(1, 0) is 0
    // and P(1, 1) is about 0.632.
    NUVMATH_UFUNC(special, "gamma_p", nuvmath_gamma_p, Warns::none, "Regularised lower incomplete gamma function P(a, x), a > 0, x >= 0.",
                  "a : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "x");
    // Bound as a function of its own because 1 - P loses the upper tail in double precision. For a
    // = 1 and x = 40 the true Q is e^-40, about 4.2e-18, but P rounds to exactly 1 and the
    // subtraction would give 0.
    NUVMATH_UFUNC(special, "gamma_q", nuvmath_gamma_q, Warns::none, "Regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x).",
                  "a : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "x");
    // The second argument is called p here, not x, because it is a probability; callers that pass
    // keywords depend on that name. As an example, a = 1 and p = 0.5 solve 1 - e^-x = 0.5, which
    // gives x = ln 2, about 0.693.
    NUVMATH_UFUNC(special, "gamma_p_inv", nuvmath_gamma_p_inv, Warns::none, "x >= 0 with P(a, x) = p, p in [0, 1] (0 gives 0, 1 gives +inf).",
                  "a : array_like of float\n    C double.\np : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "p");
    // The end points are swapped against gamma_p_inv, since Q falls as x grows. Taking q directly
    // keeps tiny tails usable: a = 1 and q = 1e-20 mean x = 20 ln 10, about 46.05, whereas passing
    // 1 - q to gamma_p_inv would pass exactly 1, whose answer is +inf.
    NUVMATH_UFUNC(special, "gamma_q_inv", nuvmath_gamma_q_inv, Warns::none, "x >= 0 with Q(a, x) = q, q in [0, 1] (1 gives 0, 0 gives +inf).",
                  "a : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "q");
    // The point x comes last although it is written as the subscript in I_x(a, b), so a positional
    // call reads beta_i(a, b, x). For a = 2 and b = 1 the function is x squared, so beta_i(2, 1,
    // 0.5) stands for 0.25.
    NUVMATH_UFUNC(special, "beta_i", nuvmath_beta_i, Warns::none, "Regularised incomplete beta function I_x(a, b), a, b > 0, x in [0, 1].",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    // The identity in the summary swaps the two shapes along with the point. With a = 2, b = 1 and
    // x = 0.5 the complement is 1 - 0.25 = 0.75, and I_0.5(1, 2) = 1 - 0.5^2 gives the same 0.75.
    NUVMATH_UFUNC(special, "beta_ic", nuvmath_beta_ic, Warns::none, "Its complement 1 - I_x(a, b) = I_(1-x)(b, a), computed directly.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    // Inverts in x only, with both shapes held fixed. With a = 2 and b = 1, p = 0.25 leads back to
    // x = 0.5, the reverse of the beta_i example.
    NUVMATH_UFUNC(special, "beta_i_inv", nuvmath_beta_i_inv, Warns::none, "x in [0, 1] with I_x(a, b) = p, p in [0, 1].",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\np : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "p");
    // Solves for the same x as beta_i_inv but from the complement, so q = 0.75 with a = 2 and b =
    // 1 also means x = 0.5. The result is x itself, not 1 - x. Use this form when q is tiny,
    // because p = 1 - q would round to 1 and lose it.
    NUVMATH_UFUNC(special, "beta_ic_inv", nuvmath_beta_ic_inv, Warns::none, "x in [0, 1] with 1 - I_x(a, b) = q, q in [0, 1].",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    // Each distribution block follows this pattern: a new acc_ submodule that takes the full set
    // of five functions, then a cls_ handle to the existing module that takes only sf and isf. A
    // function added to one distribution should follow the same split.
    py::module_ acc_bernoulli = accurate.def_submodule("bernoulli", "The accurate forms of the bernoulli distribution.");
    // Fetches the module that is already there, so bindings made through cls_bernoulli appear on
    // stats.bernoulli itself. attr raises a Python AttributeError if the name is absent, and the
    // cast fails if it is not a module; either one stops the registration at this point.
    py::module_ cls_bernoulli = stats.attr("bernoulli").cast<py::module_>();
    // The discrete distributions use the name pmf and the continuous ones pdf, so code that loops
    // over the accurate submodules has to choose the name by kind. The summary describes the
    // distribution and is shared by its entries; the bound name tells which quantity is returned.
    // With p = 0.3 the mass is 0.3 at x = 1 and 0.7 at x = 0.
    NUVMATH_UFUNC(acc_bernoulli, "pmf", nuvmath_bernoulli_pmf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    // Bound on the accurate submodule alone. stats.bernoulli has a classic cdf of its own, and
    // binding this one there as well would clash with that name.
    NUVMATH_UFUNC(acc_bernoulli, "cdf", nuvmath_bernoulli_cdf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    NUVMATH_UFUNC(acc_bernoulli, "sf", nuvmath_bernoulli_sf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    // The same C function as the entry above, now on the classic module, so stats.bernoulli.sf and
    // stats.accurate.bernoulli.sf cannot drift apart in value. Name, text and argument list are
    // written out twice, so an edit to one copy has to be made to the other.
    NUVMATH_UFUNC(cls_bernoulli, "sf", nuvmath_bernoulli_sf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    // The last argument is u, a lower-tail probability, where isf takes q, an upper-tail one. The
    // separate keywords keep the two inverses apart: a call with the wrong one is not a silent
    // mix-up of the tails.
    NUVMATH_UFUNC(acc_bernoulli, "idf", nuvmath_bernoulli_idf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "u");
    NUVMATH_UFUNC(acc_bernoulli, "isf", nuvmath_bernoulli_isf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "q");
    NUVMATH_UFUNC(cls_bernoulli, "isf", nuvmath_bernoulli_isf, Warns::none, "Bernoulli: 1 with probability p in [0, 1], else 0.",
                  "p : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "q");
    py::module_ acc_equilikely = accurate.def_submodule("equilikely", "The accurate forms of the equilikely distribution.");
    py::module_ cls_equilikely = stats.attr("equilikely").cast<py::module_>();
    // The bounds are C long while x stays a double, so the point can be any real number but the
    // ends of the range are whole. Both ends count, giving each integer a mass of 1 / (b - a + 1):
    // 1/6 for a = 1 and b = 6. a = b is within the domain and puts the whole mass on one integer.
    NUVMATH_UFUNC(acc_equilikely, "pmf", nuvmath_equilikely_pmf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_equilikely, "cdf", nuvmath_equilikely_cdf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_equilikely, "sf", nuvmath_equilikely_sf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(cls_equilikely, "sf", nuvmath_equilikely_sf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    // The answer is a float although the distribution lives on integers, which leaves room for the
    // documented NaN when the arguments are outside the domain. An integer return type could not
    // carry it.
    NUVMATH_UFUNC(acc_equilikely, "idf", nuvmath_equilikely_idf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "u");
    NUVMATH_UFUNC(acc_equilikely, "isf", nuvmath_equilikely_isf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    NUVMATH_UFUNC(cls_equilikely, "isf", nuvmath_equilikely_isf, Warns::none, "Equilikely on the integers a ... b (a <= b).",
                  "a : array_like of int\n    C long.\nb : array_like of int\n    C long.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    py::module_ acc_binomial = accurate.def_submodule("binomial", "The accurate forms of the binomial distribution.");
    py::module_ cls_binomial = stats.attr("binomial").cast<py::module_>();
    // n is a C long and p a double, in that order, so swapping them in a positional call changes
    // the meaning. n = 0 is allowed and leaves only the outcome 0. For n = 2 and p = 0.5 the
    // masses at 0, 1 and 2 are 0.25, 0.5 and 0.25.
    NUVMATH_UFUNC(acc_binomial, "pmf", nuvmath_binomial_pmf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(acc_binomial, "cdf", nuvmath_binomial_cdf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    // The upper tail matters most when successes are rare. Twenty successes in 20 trials at p =
    // 0.1 have probability 0.1^20 = 1e-20, far below the spacing of doubles near 1, so no
    // subtraction from a cdf could show it.
    NUVMATH_UFUNC(acc_binomial, "sf", nuvmath_binomial_sf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(cls_binomial, "sf", nuvmath_binomial_sf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(acc_binomial, "idf", nuvmath_binomial_idf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "u");
    NUVMATH_UFUNC(acc_binomial, "isf", nuvmath_binomial_isf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "q");
    NUVMATH_UFUNC(cls_binomial, "isf", nuvmath_binomial_isf, Warns::none, "Binomial: successes in n >= 0 trials of probability p in [0, 1].",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "q");
    py::module_ acc_geometric = accurate.def_submodule("geometric", "The accurate forms of the geometric distribution.");
    py::module_ cls_geometric = stats.attr("geometric").cast<py::module_>();
    // In this form p is the chance of going on, not of stopping, and counting starts at 0. With p
    // = 0.25, P(0) = 0.75 and P(1) = 0.75 * 0.25 = 0.1875. A caller whose p is the success
    // probability of a trial has to pass 1 - p. The value p = 1 is excluded because the factor 1 -
    // p would make every mass 0.
    NUVMATH_UFUNC(acc_geometric, "pmf", nuvmath_geometric_pmf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    NUVMATH_UFUNC(acc_geometric, "cdf", nuvmath_geometric_cdf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    // Summing the masses beyond a point gives a plain power of p, so this tail shrinks
    // geometrically: for p = 0.5 the probability of a value of 60 or more is 0.5^60, about
    // 8.7e-19, which a cdf rounded to 1 no longer contains.
    NUVMATH_UFUNC(acc_geometric, "sf", nuvmath_geometric_sf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    NUVMATH_UFUNC(cls_geometric, "sf", nuvmath_geometric_sf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "x");
    NUVMATH_UFUNC(acc_geometric, "idf", nuvmath_geometric_idf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "u");
    NUVMATH_UFUNC(acc_geometric, "isf", nuvmath_geometric_isf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "q");
    NUVMATH_UFUNC(cls_geometric, "isf", nuvmath_geometric_isf, Warns::none, "Geometric: P(x) = (1 - p) p^x, x = 0, 1, 2, ..., p in [0, 1).",
                  "p : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "p", "q");
    py::module_ acc_pascal = accurate.def_submodule("pascal", "The accurate forms of the pascal distribution.");
    py::module_ cls_pascal = stats.attr("pascal").cast<py::module_>();
    // p keeps the meaning it has in the geometric block, and n = 1 reduces the formula to that
    // distribution, since C(x, x) = 1. For n = 2, p = 0.5 and x = 1 it gives C(2, 1) * 0.5 * 0.5^2
    // = 0.25. n is a C long, so fractional counts are not part of this interface.
    NUVMATH_UFUNC(acc_pascal, "pmf", nuvmath_pascal_pmf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(acc_pascal, "cdf", nuvmath_pascal_cdf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(acc_pascal, "sf", nuvmath_pascal_sf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    NUVMATH_UFUNC(cls_pascal, "sf", nuvmath_pascal_sf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "x");
    // The three arguments are n, p and the probability u. Since p is already the distribution's
    // parameter here, the probability to invert needs a name of its own, which is one reason the
    // inverses use u and q instead of p as gamma_p_inv does.
    NUVMATH_UFUNC(acc_pascal, "idf", nuvmath_pascal_idf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "u");
    NUVMATH_UFUNC(acc_pascal, "isf", nuvmath_pascal_isf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "q");
    NUVMATH_UFUNC(cls_pascal, "isf", nuvmath_pascal_isf, Warns::none, "Pascal: P(x) = C(n + x - 1, x) p^x (1 - p)^n, n >= 1, p in [0, 1).",
                  "n : array_like of int\n    C long.\np : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "p", "q");
    py::module_ acc_poisson = accurate.def_submodule("poisson", "The accurate forms of the poisson distribution.");
    py::module_ cls_poisson = stats.attr("poisson").cast<py::module_>();
    // m is a double, so the mean need not be whole, and m = 0 lies outside the stated domain. At m
    // = 1 the mass at x = 0 is e^-1, about 0.368, and the mass at x = 1 is the same, since m^x /
    // x! is 1 in both cases.
    NUVMATH_UFUNC(acc_poisson, "pmf", nuvmath_poisson_pmf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(acc_poisson, "cdf", nuvmath_poisson_cdf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    // Poisson tails are tied to the gamma ratios: the probability of k or more events with mean m
    // equals P(k, m) for k >= 1. With k = 1 and m = 1 that is 1 - e^-1, about 0.632, which gives a
    // handy cross-check against special.gamma_p.
    NUVMATH_UFUNC(acc_poisson, "sf", nuvmath_poisson_sf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(cls_poisson, "sf", nuvmath_poisson_sf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(acc_poisson, "idf", nuvmath_poisson_idf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "u");
    NUVMATH_UFUNC(acc_poisson, "isf", nuvmath_poisson_isf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "q");
    NUVMATH_UFUNC(cls_poisson, "isf", nuvmath_poisson_isf, Warns::none, "Poisson with mean m > 0.",
                  "m : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "q");
    py::module_ acc_uniform = accurate.def_submodule("uniform", "The accurate forms of the uniform distribution.");
    py::module_ cls_uniform = stats.attr("uniform").cast<py::module_>();
    // Here a and b are doubles and must differ, unlike equilikely, because the density 1 / (b - a)
    // has no value at a = b. For a = 2 and b = 6 it is 0.25 inside the interval.
    NUVMATH_UFUNC(acc_uniform, "pdf", nuvmath_uniform_pdf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_uniform, "cdf", nuvmath_uniform_cdf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    // From here on the distributions are continuous, so a single point carries no probability and
    // the two tails at the same x add up to 1. With a = 2, b = 6 and x = 3 the lower tail is 0.25
    // and the upper 0.75.
    NUVMATH_UFUNC(acc_uniform, "sf", nuvmath_uniform_sf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(cls_uniform, "sf", nuvmath_uniform_sf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_uniform, "idf", nuvmath_uniform_idf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "u");
    // Counts from the upper end: with a = 2, b = 6 and q = 0.25 the point is 6 - 0.25 * 4 = 5,
    // while idf at u = 0.25 gives 2 + 0.25 * 4 = 3.
    NUVMATH_UFUNC(acc_uniform, "isf", nuvmath_uniform_isf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    NUVMATH_UFUNC(cls_uniform, "isf", nuvmath_uniform_isf, Warns::none, "Uniform on [a, b], a < b.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    py::module_ acc_exponential = accurate.def_submodule("exponential", "The accurate forms of the exponential distribution.");
    py::module_ cls_exponential = stats.attr("exponential").cast<py::module_>();
    // m is the mean, not the rate, so the density at 0 is 1 / m: a mean of 2 gives 0.5. A caller
    // who has a rate r passes 1 / r.
    NUVMATH_UFUNC(acc_exponential, "pdf", nuvmath_exponential_pdf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(acc_exponential, "cdf", nuvmath_exponential_cdf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    // The upper tail has the closed form e^(-x/m) for x >= 0, so m = 2 and x = 2 give e^-1, about
    // 0.368. It stays representable long after the cdf has rounded to 1.
    NUVMATH_UFUNC(acc_exponential, "sf", nuvmath_exponential_sf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(cls_exponential, "sf", nuvmath_exponential_sf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "x");
    NUVMATH_UFUNC(acc_exponential, "idf", nuvmath_exponential_idf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "u");
    // In closed form this is -m ln q. With m = 2 and q = e^-1 it returns to x = 2, the reverse of
    // the sf example, and a q near 0 gives a large but finite x.
    NUVMATH_UFUNC(acc_exponential, "isf", nuvmath_exponential_isf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "q");
    NUVMATH_UFUNC(cls_exponential, "isf", nuvmath_exponential_isf, Warns::none, "Exponential with mean m > 0.",
                  "m : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "q");
    py::module_ acc_erlang = accurate.def_submodule("erlang", "The accurate forms of the erlang distribution.");
    py::module_ cls_erlang = stats.attr("erlang").cast<py::module_>();
    // b is the mean of one stage, so the mean of the sum is n * b, and n = 1 is the exponential
    // with m = b. For n = 2 and b = 1 the density is x e^-x, about 0.368 at x = 1. The count n is
    // a C long; the related chi-square below takes a double instead.
    NUVMATH_UFUNC(acc_erlang, "pdf", nuvmath_erlang_pdf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "x");
    // Mathematically this is the gamma ratio P(n, x / b), so a result can be compared with
    // special.gamma_p. With n = 1, b = 2 and x = 2 both come to 1 - e^-1, about 0.632.
    NUVMATH_UFUNC(acc_erlang, "cdf", nuvmath_erlang_cdf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "x");
    // The matching upper tail is Q(n, x / b). For n = 2 and b = 1 it equals (1 + x) e^-x, which is
    // about 0.736 at x = 1.
    NUVMATH_UFUNC(acc_erlang, "sf", nuvmath_erlang_sf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "x");
    NUVMATH_UFUNC(cls_erlang, "sf", nuvmath_erlang_sf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "x");
    NUVMATH_UFUNC(acc_erlang, "idf", nuvmath_erlang_idf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "u");
    NUVMATH_UFUNC(acc_erlang, "isf", nuvmath_erlang_isf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "q");
    NUVMATH_UFUNC(cls_erlang, "isf", nuvmath_erlang_isf, Warns::none, "Erlang: the sum of n >= 1 exponentials of mean b > 0.",
                  "n : array_like of int\n    C long.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "b", "q");
    py::module_ acc_chisquare = accurate.def_submodule("chisquare", "The accurate forms of the chisquare distribution.");
    py::module_ cls_chisquare = stats.attr("chisquare").cast<py::module_>();
    // n is bound as a double because the gamma ratios behind the distribution accept any positive
    // shape. A wrapper that forces n to an integer would cut off the fractional degrees of freedom
    // that the summary allows.
    NUVMATH_UFUNC(acc_chisquare, "pdf", nuvmath_chisquare_pdf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(acc_chisquare, "cdf", nuvmath_chisquare_cdf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    // In terms of the gamma ratio this tail is Q(n / 2, x / 2). With n = 2 it becomes e^(-x/2),
    // the exponential with mean 2, so x = 2 gives about 0.368.
    NUVMATH_UFUNC(acc_chisquare, "sf", nuvmath_chisquare_sf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(cls_chisquare, "sf", nuvmath_chisquare_sf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(acc_chisquare, "idf", nuvmath_chisquare_idf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "u");
    // Gives critical values straight from the significance level, with no need to form 1 - q. For
    // n = 2 it is -2 ln q, so q = 0.05 gives about 5.99.
    NUVMATH_UFUNC(acc_chisquare, "isf", nuvmath_chisquare_isf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "q");
    NUVMATH_UFUNC(cls_chisquare, "isf", nuvmath_chisquare_isf, Warns::none, "Chi-square with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "q");
    py::module_ acc_normal = accurate.def_submodule("normal", "The accurate forms of the normal distribution.");
    py::module_ cls_normal = stats.attr("normal").cast<py::module_>();
    // The second parameter is the standard deviation, not the variance; with a variance of 4, pass
    // s = 2. Mean and deviation come before the point, the same order the classic cdfNormal(m, s,
    // x) uses.
    NUVMATH_UFUNC(acc_normal, "pdf", nuvmath_normal_pdf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "x");
    NUVMATH_UFUNC(acc_normal, "cdf", nuvmath_normal_cdf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "x");
    // By symmetry the upper tail at m + d equals the lower tail at m - d. At ten deviations above
    // the mean it is about 7.6e-24, while the cdf there rounds to 1, so 1 - cdf would be 0.
    NUVMATH_UFUNC(acc_normal, "sf", nuvmath_normal_sf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "x");
    NUVMATH_UFUNC(cls_normal, "sf", nuvmath_normal_sf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "x");
    NUVMATH_UFUNC(acc_normal, "idf", nuvmath_normal_idf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "u");
    // Mirrors idf around the mean: isf at q equals 2m - idf at q. For m = 0, s = 1 and q = 0.025
    // the upper point is about 1.96 and idf at 0.025 is about -1.96. Working from q itself avoids
    // the rounding of 1 - q when q is very small.
    NUVMATH_UFUNC(acc_normal, "isf", nuvmath_normal_isf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "q");
    NUVMATH_UFUNC(cls_normal, "isf", nuvmath_normal_isf, Warns::none, "Normal with mean m and standard deviation s > 0.",
                  "m : array_like of float\n    C double.\ns : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "m", "s", "q");
    py::module_ acc_lognormal = accurate.def_submodule("lognormal", "The accurate forms of the lognormal distribution.");
    py::module_ cls_lognormal = stats.attr("lognormal").cast<py::module_>();
    // a and b describe ln X, not X. The median of X is e^a, but its mean is e^(a + b^2 / 2), so a
    // = 0 and b = 1 give a median of 1 and a mean of about 1.65. Passing the mean and deviation of
    // X itself selects a different distribution.
    NUVMATH_UFUNC(acc_lognormal, "pdf", nuvmath_lognormal_pdf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_lognormal, "cdf", nuvmath_lognormal_cdf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    // Equals the normal upper tail taken at ln x with mean a and deviation b. At a = 0, b = 1 and
    // x = 1, ln x is 0 and the tail is 0.5.
    NUVMATH_UFUNC(acc_lognormal, "sf", nuvmath_lognormal_sf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(cls_lognormal, "sf", nuvmath_lognormal_sf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "x");
    NUVMATH_UFUNC(acc_lognormal, "idf", nuvmath_lognormal_idf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "u");
    // The logarithm is increasing, so upper tails stay upper tails and the point is e raised to
    // the normal isf. With a = 0, b = 1 and q = 0.025 that is e^1.96, about 7.1.
    NUVMATH_UFUNC(acc_lognormal, "isf", nuvmath_lognormal_isf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    NUVMATH_UFUNC(cls_lognormal, "isf", nuvmath_lognormal_isf, Warns::none, "Lognormal: ln X normal with mean a and standard deviation b > 0.",
                  "a : array_like of float\n    C double.\nb : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "a", "b", "q");
    py::module_ acc_student = accurate.def_submodule("student", "The accurate forms of the student distribution.");
    py::module_ cls_student = stats.attr("student").cast<py::module_>();
    // Centred on 0 with no location or scale argument, so data must be standardised before the
    // call. For n = 1 the density is 1 / (pi (1 + x^2)), about 0.318 at x = 0.
    NUVMATH_UFUNC(acc_student, "pdf", nuvmath_student_pdf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(acc_student, "cdf", nuvmath_student_cdf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    // The tails are much heavier than the normal ones at low n. With n = 1 the upper tail at x = 1
    // is 0.25, against about 0.159 for the standard normal.
    NUVMATH_UFUNC(acc_student, "sf", nuvmath_student_sf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(cls_student, "sf", nuvmath_student_sf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nx : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "x");
    NUVMATH_UFUNC(acc_student, "idf", nuvmath_student_idf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nu : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "u");
    // One-sided: for a two-sided test at 5 per cent pass q = 0.025, which gives about 2.571 for n
    // = 5. With n = 1 and q = 0.25 the point is 1, the reverse of the sf example.
    NUVMATH_UFUNC(acc_student, "isf", nuvmath_student_isf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "q");
    // The last of the shared bindings; as in the other blocks, the classic module gains only the
    // upper-tail pair and its own pdf, cdf and idf are not touched.
    NUVMATH_UFUNC(cls_student, "isf", nuvmath_student_isf, Warns::none, "Student's t with n > 0 degrees of freedom (not necessarily an integer).",
                  "n : array_like of float\n    C double.\nq : array_like of float\n    C double.", "float or ndarray of float64\n    The value (NaN outside the domain).", "", "n", "q");
}
