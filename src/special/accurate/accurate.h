// Internal building blocks of the accurate special functions and
// distributions of nuvmath_ext.h: the regularised incomplete gamma and beta
// ratios with both tails computed directly, their inverses, the normal tails,
// and the pieces they share. Every routine here is deterministic: no fused
// multiply-add except through fma() itself (correctly rounded, the same on
// every machine), and only the C library's exp, log, log1p, expm1, erfc,
// lgamma_r, pow and sqrt (and the exact frexp).
#ifndef NUVMATH_SPECIAL_ACCURATE_H
#define NUVMATH_SPECIAL_ACCURATE_H

namespace nuvmath::acc {

// A number carried as an unevaluated sum hi + lo, |lo| <= ulp(hi)/2: used for
// arguments that a caller forms by a division (x/b, (x - m)/s) so that the
// rounding of that division does not reach a steep function.
struct Split {
    double hi;
    double lo;
};

// hi + lo for the quotient n/d (d != 0), lo from the exact remainder.
Split quotient(double n, double d);
// hi + lo for the difference x - y, lo the exact rounding error.
Split difference(double x, double y);

// ln x for x > 0 as hi + lo, to about 1e-31 relative (for the lognormal,
// where ln x is divided by a small standard deviation and squared).
Split log_split(double x);
// ln x as hi + lo to 2^-71 (4e-22) relative, at half the cost: for the
// exponents of the gamma prefactor, which need ln x to some 20 digits.
Split log_medium(double x);
// ln(1 + v) for v > -1 as hi + lo, to about 1e-31 relative.
Split log1p_split(double v);
// Sums and products of numbers carried as hi + lo; scale(a, x) = a x.
Split dd_add(Split x, Split y);
Split dd_sub(Split x, Split y);
Split dd_mul(Split x, Split y);
Split scale(double a, Split x);

// log(1 + t) - t for t in [-0.5, 1], to a few units in the last place.
double log1pmx(double t);

// log(1 + t) - t as hi + lo, for t in [-0.5, 1].
Split log1pmx_split(double t);

// a ln(x/a) - (x - a) = a (ln l - l + 1), l = x/a: the exponent of the
// incomplete gamma prefactor, with x = x.hi + x.lo; a > 0, x > 0. Returned in
// two parts, so that exp(hi) (1 + lo) carries no error of the size of
// |exponent| units (up to 700 of them in the far tails).
Split gamma_exponent(double a, Split x);
// The same for x.hi in [a/2, 2a], with x.lo summed into x - a in two parts
// rather than taken to first order: for a low part of a standard deviation
// sqrt(a) or more, whose second-order term x.lo^2/(2a) is not small.
Split gamma_exponent_sum(double a, Split x);

// sqrt(2 pi a) for a > 0, without overflow up to a = DBL_MAX.
double root_two_pi(double a);

// ln Gamma(1 + a) for a >= 0, accurate for small a.
double log_gamma1p(double a);

// ln Gamma*(a), Gamma*(a) = Gamma(a) / (sqrt(2 pi) a^(a - 1/2) e^-a), a > 0.
double log_gamma_star(double a);

// x^a e^-x / Gamma(a + 1) for a >= 0, x >= 0 (the Poisson probability of a at
// mean x when a is an integer).
double gamma_prefactor(double a, Split x);
// gamma_prefactor(a, x) num / den, formed in logarithms where the prefactor
// alone would be subnormal or 0 and the result is not (a density at a tiny x).
double gamma_prefactor_ratio(double a, Split x, double num, double den);

// The regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P,
// each computed directly, for a > 0, x >= 0 (x = +inf allowed).
void gamma_pq(double a, Split x, double *p, double *q);
// The same, with *pre = gamma_prefactor(a, x) (from the ratio's own
// computation where it has it, so that an inverse pays for it once).
void gamma_pq_prefactor(double a, Split x, double *p, double *q, double *pre);
// P and Q at x = x.hi + x.lo where the low part can move them by more than
// a first-order step follows (x = b t at a beta shape b beyond 1e300, the
// shape a beyond 1e30: an ulp of x is then several standard deviations):
// near the mean the uniform expansion takes x - a with x.lo in it exactly.
void gamma_pq_sum(double a, Split x, double *p, double *q);

// x with P(a, x) = p (upper = false) or Q(a, x) = p (upper = true), p in [0, 1].
double gamma_inverse(double a, double p, bool upper);

// Phi(z) (upper = false) or 1 - Phi(z) (upper = true) for z = z.hi + z.lo.
double normal_tail(Split z, bool upper);
// z with Phi(z) = p (upper = false) or 1 - Phi(z) = p (upper = true).
double normal_inverse(double p, bool upper);
// The same root as hi + lo: lo is one more Newton step on the tail, so that
// z is good to the tail's relative accuracy over |z| rather than to a unit of z.
Split normal_inverse_split(double p, bool upper);

// x^a (1 - x)^b / B(a, b) with y = 1 - x given separately (both exact), a, b > 0.
double beta_prefactor(double a, double b, double x, double y);
// beta_prefactor(a, b, x, y) / (d1 d2), d1, d2 > 0, in logarithms where the
// prefactor or the divisor is extreme.
double beta_prefactor_over(double a, double b, double x, double y, double d1, double d2);
// a (ln(1 + t) - t) + b (ln(1 + s) - s) = ln(x^a y^b / (x0^a y0^b)) in two parts,
// x0 = a/(a + b), for a, b >= 1 (x + y = 1, the smaller given exactly);
// *side gets xb - ya, whose sign is that of x - x0.
Split beta_exponent(double a, double b, double x, double y, double *side);
// I_x(a, b) and its complement by the uniform asymptotic expansion for large
// a and b near the mean; false (nothing stored) outside the range where it
// holds to full precision (min(a, b) < 100 or too far into a tail).
bool beta_uniform(double a, double b, double x, double y, double *i, double *ic);
// The same for one parameter of 900 or more and the other below 100, by a
// series of incomplete gamma functions; false outside its range (an argument
// far into the large parameter's lower tail, or too many terms).
bool beta_one_large(double a, double b, double x, double y, double *i, double *ic);
// I_x(big, s) and its complement for x = e^-u, u = u.hi + u.lo >= 0, by the same
// series (big >= 900, s < 100); false where it does not apply.
bool beta_large_tail(double big, double s, Split u, double *i, double *ic);
// I_x(a, b) and its complement 1 - I_x(a, b) = I_y(b, a), each computed
// directly; x + y = 1 with both given exactly by the caller.
void beta_ratio(double a, double b, double x, double y, double *i, double *ic);
// The same, with *pre = beta_prefactor(a, b, x, y) where the ratio's own
// computation has it (NaN where it does not), so that an inverse need not
// form it twice.
void beta_ratio_prefactor(double a, double b, double x, double y, double *i, double *ic, double *pre);
// x with I_x(a, b) = p (upper = false) or 1 - I_x(a, b) = p (upper = true).
double beta_inverse(double a, double b, double p, bool upper);

// Where a shape is beyond 1e300: the ratio, the prefactor and the inverse
// from the gamma or normal limit (beta_limits.cpp), returning true; false,
// with nothing written, for every other pair of shapes.
bool beta_ratio_limit(double a, double b, double x, double y, double *i, double *ic);
bool beta_prefactor_limit(double a, double b, double x, double y, double *pre);
bool beta_inverse_limit(double a, double b, double p, bool upper, double *x);

}  // namespace nuvmath::acc

#endif
