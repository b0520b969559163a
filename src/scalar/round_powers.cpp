// Rounding to an int and small whole powers by plain multiplication.
#include "nuvmath.h"

#include <limits.h>
#include <math.h>

namespace {

// A whole-valued double (or infinity) to int, saturating where it does not fit.
int whole_to_int(double v)
{
    if (v >= 2147483648.0)
        return INT_MAX;
    if (v < -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

extern "C" {

// Halves round up for x >= 0; for negative x, x minus its truncation is never
// positive, so the result is floor(x). The truncation itself is only taken
// where it fits an int: beyond that range x is whole (or infinite) already,
// and the result saturates as the rounded value would.
int myround(double x)
{
    if (x != x)
        return 0;
    if (x >= 2147483648.0)
        return INT_MAX;
    if (x <= -2147483649.0)
        return INT_MIN;
    double t = static_cast<double>(static_cast<int>(x));
    if (x - t >= 0.5)
        return whole_to_int(ceil(x));
    return whole_to_int(floor(x));
}

double mysquare(double x) { return x * x; }
double mycube(double x) { return (x * x) * x; }

double mypow4(double x)
{
    double y = x * x;
    return y * y;
}

}  // extern "C"
