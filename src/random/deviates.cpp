// The exported deviates, fed from the common stream one genrand_real2 draw at
// a time (methods and their accuracy in random/deviates.h).
#include "nuvmath.h"
#include "random/deviates.h"
#include "random/mt19937.h"

extern "C" {

double expondev(void)
{
    return nuvmath::expon_deviate(nuvmath::Real2Stream{});
}

double gaussdev(void)
{
    return nuvmath::polar_deviate(nuvmath::Real2Stream{});
}

double Normal(void)
{
    return nuvmath::inverse_normal_deviate(nuvmath::Real2Stream{});
}

}  // extern "C"
