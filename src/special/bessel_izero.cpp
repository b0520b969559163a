// I_0(x) by its power series sum_k ((x/2)^k / k!)^2, each term built from the
// previous one, summed until a term falls below 1e-21 of the sum: the result
// is accurate to a few units in the last place wherever it is finite.
#include "nuvmath.h"

#include <math.h>

namespace {

constexpr double kRelTol = 1e-21;

}  // namespace

extern "C" {

double Izero(double x)
{
    // A NaN argument would never meet the stopping test.
    if (isnan(x))
        return x;
    double sum = 1.0;
    double term = 1.0;
    long k = 1;
    do {
        double t = (0.5 * x) / static_cast<double>(k);
        k = k + 1;
        term = term * (t * t);
        sum = sum + term;
        // From about |x| = 714 the sum overflows; the term may overflow in
        // the same step (always for infinite x), and inf < 1e-21 * inf never
        // holds, so an overflowed sum ends the series with +inf.
        if (isinf(sum))
            return sum;
    } while (!(term < kRelTol * sum));
    return sum;
}

}  // extern "C"
