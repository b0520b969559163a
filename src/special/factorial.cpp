#include "special/factorial.h"

#include <math.h>

namespace nuvmath::special {

double Factorial(unsigned long n)
{
    double f = 1.0;
    // Once the product has overflowed it stays +inf; stopping there also
    // keeps the loop finite for n near the top of unsigned long.
    for (unsigned long i = 2; i <= n && !isinf(f); i++)
        f = f * static_cast<double>(i);
    return f;
}

}  // namespace nuvmath::special
