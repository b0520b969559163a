// I_n(x) for integer n >= 2 by Miller's method: the recurrence
//     I_(j-1)(x) = (2j/x) I_j(x) + I_(j+1)(x)
// is run downward from an arbitrary start far above n (where it is stable),
// rescaled whenever it grows past 1e10, and normalised at the end by I_0(x)
// from its power series. The start 2(n + sqrt(40 n)) is high enough for
// |x| up to about n + sqrt(40 n), where the result is good to a few units in
// the last place; for larger |x| accuracy falls off (about 1e-3 relative at
// n = 2, x = 100). For very small |x| a step of the recurrence grows by
// 2j/|x|, more than the 1e10 rescaling removes, so bi overflows (below about
// 5e-26 at n = 2, 2e-9 at n = 100); the normalisation would then give NaN.
// There the series' leading term (|x|/2)^n / n! is returned instead: its
// relative error, about x^2 / (4(n + 1)), is far below one ulp at such x.
#include "nuvmath.h"

#include <math.h>

namespace {

constexpr double kStartFactor = 40.0;
constexpr double kBig = 1e10;
constexpr double kBigInv = 1e-10;

}  // namespace

extern "C" {

double bessi(int n, double x)
{
    if (n < 0)
        return 0.0;
    if (n == 0)
        return bessi0(x);
    if (n == 1)
        return bessi1(x);
    if (x == 0.0)
        return 0.0;

    double tox = 2.0 / fabs(x);
    double bip = 0.0;
    double ans = 0.0;
    double bi = 1.0;
    // The start index is formed in 64 bits: 2(n + sqrt(40 n)) exceeds int for
    // n above about 1.07e9. 40.0 * n is exact in double for every int n.
    long long start = 2LL * (static_cast<long long>(n) +
                             static_cast<long long>(static_cast<int>(sqrt(kStartFactor * n))));
    for (long long j = start; j >= 1; j--) {
        double bim = static_cast<double>(j) * tox * bi + bip;
        bip = bi;
        bi = bim;
        if (fabs(bi) > kBig) {
            ans = ans * kBigInv;
            bi = bi * kBigInv;
            bip = bip * kBigInv;
        }
        if (j == n)
            ans = bip;
    }
    if (!isfinite(bi)) {
        double half = 0.5 * fabs(x), term = 1.0;
        for (long long k = 1; k <= n && term != 0.0; k++)
            term = term * half / static_cast<double>(k);
        return (x < 0.0 && (n & 1)) ? -term : term;
    }
    double i0 = Izero(x);
    // I_0 has overflowed (|x| beyond about 714): the result is taken as
    // +inf rather than the inf * 0 = NaN the product could give.
    if (isinf(i0))
        ans = i0;
    else
        ans = i0 / bi * ans;
    return (x < 0.0 && (n & 1)) ? -ans : ans;
}

}  // extern "C"
