// The equilikely (discrete uniform) distribution on the integers a ... b. The
// integer differences are formed exactly, so even a = LONG_MIN, b = LONG_MAX
// give the right count of 2^64 values.
#include "nuvmath.h"
#include "distributions/integer.h"

using namespace nuvmath::dist;

extern "C" {

double pdfEquilikely(long a, long b, long x)
{
    return 1 / to_double(static_cast<wide>(b) - a + 1);
}

double cdfEquilikely(long a, long b, long x)
{
    return to_double(static_cast<wide>(x) - a + 1) / to_double(static_cast<wide>(b) - a + 1);
}

long idfEquilikely(long a, long b, double u)
{
    double scaled = to_double(static_cast<wide>(b) - a + 1) * u;
    return clamp_to_long(a + trunc_to_wide(scaled));
}

}
