// Log-gamma by the Lanczos approximation with six terms, and the logarithms of
// beta functions, factorials and binomial coefficients built on it. Factorials
// and binomial coefficients exist here only as logarithms, so they never
// overflow. The series is not exact at the integers: ln Gamma(1) and
// ln Gamma(2) come out within 1e-13 of 0, not as 0.
#include "nuvmath.h"
#include "distributions/lanczos_lngamma.h"

#include <math.h>

namespace nuvmath::dist {

namespace {

// The Lanczos sum S(a): the terms are formed first and then added in order
// onto the base term.
double lanczos_sum(double a)
{
    static const double c[6] = {76.180091729406, -86.505320327112, 24.01409822223,
                                -1.23173951614, 0.00120858003, -5.36382e-6};
    double s[6];
    for (int i = 0; i < 6; i++)
        s[i] = c[i] / (a + i);
    double sum = 1.000000000178;
    for (int i = 0; i < 6; i++)
        sum += s[i];
    return sum;
}

// From this size of the larger argument on, LnBeta takes the difference
// ln Gamma(big) - ln Gamma(big + small) in rearranged form (2^32).
const double kHugeArgument = 4294967296.0;

}  // namespace

double LnGamma(double a)
{
    // 2.506628274631 is the literal this family has always used for sqrt(2 pi).
    double scaled = 2.506628274631 * lanczos_sum(a);
    // For a below about 4e-307 the first term c0/a of the sum overflows; it
    // dominates the others by 1e300 and more, so its logarithm is taken apart:
    // ln(sqrt(2 pi) c0) - ln a.
    if (scaled == HUGE_VAL && a > 0)
        return (a - 0.5) * log(a + 4.5) - (a + 4.5) + (log(2.506628274631 * 76.180091729406) - log(a));
    return (a - 0.5) * log(a + 4.5) - (a + 4.5) + log(scaled);
}

// ln B(a, b) = ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b). Where one argument
// is huge, the first and last terms are numbers of size a ln a whose
// difference is much smaller: formed as written it keeps only the rounding
// of a ln a (an error of about 4e-3 at 1e12, hundreds at 1e17, enough to turn
// a probability of 1e-17 into 1e152). There the same Lanczos expressions
// are subtracted term by term,
//   ln Gamma(A) - ln Gamma(A + s) = -(A - 0.5) ln(1 + s/(A + 4.5))
//                                   - s ln(A + s + 4.5) + s + ln(S(A)/S(A + s)),
// which leaves nothing to cancel.
double LnBeta(double a, double b)
{
    double big = a > b ? a : b, small = a > b ? b : a;
    if (big >= kHugeArgument && big < HUGE_VAL && small > 0) {
        double diff = -(big - 0.5) * log1p(small / (big + 4.5)) - small * log(big + small + 4.5) + small +
                      log(lanczos_sum(big) / lanczos_sum(big + small));
        return LnGamma(small) + diff;
    }
    return LnGamma(a) + LnGamma(b) - LnGamma(a + b);
}

// C(n, m) = 1/(m B(m, n - m + 1)).
double log_choose(wide n, long m)
{
    if (m <= 0)
        return 0.0;
    return -LnBeta(static_cast<double>(m), to_double(n - m + 1)) - log(static_cast<double>(m));
}

}  // namespace nuvmath::dist

using namespace nuvmath::dist;

extern "C" {

double LogFactorial(long n) { return LnGamma(to_double(static_cast<wide>(n) + 1)); }

// For 0 < m <= n, C(n, m) >= 1. From n = 2^24 on, the cancellation in ln B
// (below the rearranged form's 2^32) can leave a value visibly below 0
// (-1.4e-6 at n = 5e8): the result is then 0. Below 2^24 the values stay as
// the formula gives them, within rounding of 0 where C(n, m) = 1.
double LogChoose(long n, long m)
{
    double v = log_choose(n, m);
    return v < 0 && m > 0 && m <= n && n >= (1L << 24) ? 0.0 : v;
}

}
