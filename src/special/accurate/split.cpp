// Exact error terms of a quotient and a difference, for arguments that the
// accurate functions carry as hi + lo.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

Split quotient(double n, double d)
{
    double q = n / d;
    // fma gives the remainder n - q d exactly (it is representable whenever
    // nothing overflows or underflows); lo is its quotient.
    double r = fma(-q, d, n);
    double lo = r / d;
    if (!isfinite(q) || !isfinite(lo) || q == 0)
        lo = 0;
    return {q, lo};
}

Split difference(double x, double y)
{
    double s = x - y;
    double v = s - x;
    double e = (x - (s - v)) + (-y - v);
    if (!isfinite(s) || !isfinite(e))
        e = 0;
    return {s, e};
}

}  // namespace nuvmath::acc
