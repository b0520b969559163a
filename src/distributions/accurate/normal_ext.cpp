// The accurate normal distribution with mean m and standard deviation s > 0,
// and the lognormal, ln X normal with mean a and standard deviation b > 0.
// The standardised point is carried as hi + lo (the exact error of x - m and
// of the division by s), so that in the far tails, where the tail changes by
// z^2 units per unit of relative error in z, only the inputs' own rounding
// counts; the tails are normal_tail's (erfc-based, each directly), the
// density exp(-z^2/2) takes z^2/2 in two parts as well. The lognormal's ln x
// is itself in two parts (log_split), and the inverses take the normal root
// in two parts (normal_inverse_split) into m + s z, or into exp(a + b z) as
// exp(hi) (1 + lo), so that neither a unit of z nor the rounding of a + b z
// (up to 700 units of the result) reaches x.
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

const double kInvRootTwoPi = 0.3989422804014327;

bool bad(double m, double s) { return isnan(m) || isnan(s) || !(s > 0) || isinf(s) || isinf(m); }

Split standardise(Split x, double m, double s)
{
    Split d = difference(x.hi, m);
    if (isinf(d.hi) && isfinite(x.hi)) {
        // x - m beyond DBL_MAX (both near it, of opposite signs): the
        // difference of the halves (exact there), its quotient doubled.
        d = difference(0.5 * x.hi, 0.5 * m);
        Split z = quotient(d.hi, s);
        return {2 * z.hi, 2 * (z.lo + (d.lo + 0.5 * x.lo) / s)};
    }
    Split z = quotient(d.hi, s);
    z.lo += (d.lo + x.lo) / s;
    // Where x.hi - m cancels to below x's low part (ln x within an ulp of a,
    // with a tiny b), that part is all of z: hi + lo is formed again, so that
    // the tails' first-order step in z.lo stays a small one.
    if (!(fabs(z.lo) <= 0x1p-30 * fabs(z.hi)))
        z = difference(z.hi, -z.lo);
    return z;
}

Split standardise(double x, double m, double s) { return standardise(Split{x, 0}, m, s); }

// m + s z for z = hi + lo, as hi + lo.
Split unstandardise(double m, double s, Split z)
{
    double p = s * z.hi;
    if (!isfinite(p) && isfinite(z.hi)) {
        // s z beyond DBL_MAX, where m of the other sign can bring the sum
        // back: m/2 + (s/2) z (halves exact there), doubled.
        double h = 0.5 * s * z.hi;
        if (!isfinite(h))
            return {m + p, 0};
        double e = fma(0.5 * s, z.hi, -h) + 0.5 * s * z.lo;
        Split r = difference(0.5 * m, -h);
        return {2 * r.hi, 2 * (r.lo + e)};
    }
    if (!isfinite(p))
        return {m + p, 0};
    double e = fma(s, z.hi, -p) + s * z.lo;
    Split r = difference(m, -p);
    return {r.hi, r.lo + e};
}

// exp(-z^2/2) / (sqrt(2 pi) s1 s2) for z = hi + lo; where exp(-z^2/2) alone
// would be subnormal the scales enter the exponent, so that the division
// does not magnify its lost digits.
double density(Split z, double s1, double s2 = 1)
{
    if (isinf(z.hi))
        return 0;
    double h = z.hi * z.hi;
    if (isinf(h))
        return 0;
    double e = fma(z.hi, z.hi, -h) + 2 * z.hi * z.lo;
    if (0.5 * h > 700) {
        Split w = difference(-0.5 * h, log(s1 / kInvRootTwoPi) + log(s2));
        return exp(w.hi) * (1 + w.lo - 0.5 * e);
    }
    return kInvRootTwoPi * exp(-0.5 * h) * (1 - 0.5 * e) / s1 / s2;
}

// (ln x - a)/b with ln x in two parts: its rounding, divided by a small b and
// multiplied by |z| in the tail, would otherwise cost up to 1e-13 and more.
Split log_standardise(double x, double a, double b) { return standardise(log_split(x), a, b); }

// exp(hi + lo) by one first-order step in lo; where hi is beyond exp's range
// (|hi| > 710, its ulp above 2^-43) lo may be far from small, and the value
// is exp's 0 or +inf, taken from hi + lo itself.
double exp_of(Split e)
{
    if (!(fabs(e.hi) <= 710))
        return exp(e.hi + e.lo);
    return exp(e.hi) * (1 + e.lo);
}

}  // namespace

extern "C" {

double nuvmath_normal_pdf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return density(standardise(x, m, s), s);
}

double nuvmath_normal_cdf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return normal_tail(standardise(x, m, s), false);
}

double nuvmath_normal_sf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return normal_tail(standardise(x, m, s), true);
}

double nuvmath_normal_idf(double m, double s, double u)
{
    if (bad(m, s))
        return NAN;
    if (isnan(u) || u < 0 || u > 1)
        return NAN;
    Split x = unstandardise(m, s, normal_inverse_split(u, false));
    return x.hi + x.lo;
}

double nuvmath_normal_isf(double m, double s, double q)
{
    if (bad(m, s))
        return NAN;
    if (isnan(q) || q < 0 || q > 1)
        return NAN;
    Split x = unstandardise(m, s, normal_inverse_split(q, true));
    return x.hi + x.lo;
}

double nuvmath_lognormal_pdf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0 || isinf(x))
        return 0;
    return density(log_standardise(x, a, b), b, x);
}

double nuvmath_lognormal_cdf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0)
        return 0;
    return normal_tail(log_standardise(x, a, b), false);
}

double nuvmath_lognormal_sf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0)
        return 1;
    return normal_tail(log_standardise(x, a, b), true);
}

double nuvmath_lognormal_idf(double a, double b, double u)
{
    if (bad(a, b))
        return NAN;
    if (isnan(u) || u < 0 || u > 1)
        return NAN;
    return exp_of(unstandardise(a, b, normal_inverse_split(u, false)));
}

double nuvmath_lognormal_isf(double a, double b, double q)
{
    if (bad(a, b))
        return NAN;
    if (isnan(q) || q < 0 || q > 1)
        return NAN;
    return exp_of(unstandardise(a, b, normal_inverse_split(q, true)));
}

}
