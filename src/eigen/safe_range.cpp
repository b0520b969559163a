#include "eigen/safe_range.h"

#include <math.h>
#include <stddef.h>

namespace nuvmath {

namespace {

// Calls f(element) for the part of the block the rule looks at.
template <class F>
void for_each(double *block, int n, Part part, F f)
{
    for (ptrdiff_t i = 0; i < n; i++) {
        ptrdiff_t end = part == Part::lower ? i + 1 : n;
        for (ptrdiff_t j = 0; j < end; j++)
            f(block[i * n + j]);
    }
}

}  // namespace

int scale_into_safe_range(double *block, int n, Part part)
{
    const double lowest = ldexp(1.0, kSafeLow), highest = ldexp(1.0, kSafeHigh);
    bool outside = false;
    double largest = 0.0;
    for_each(block, n, part, [&](double &x) {
        double m = fabs(x);
        if (m < INFINITY) {  // finite
            largest = fmax(largest, m);
            outside = outside || (m != 0.0 && (m < lowest || m > highest));
        }
    });
    if (!outside)
        return 0;
    int k = kSafeHigh - 1 - ilogb(largest);
    for_each(block, n, part, [&](double &x) {
        double y = ldexp(x, k);
        x = fabs(y) < lowest ? 0.0 : y;
    });
    return k;
}

void scale_back(double *v, int n, int k)
{
    if (k == 0)
        return;
    for (int i = 0; i < n; i++)
        v[i] = ldexp(v[i], -k);
}

}  // namespace nuvmath
