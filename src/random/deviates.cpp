// The exported deviates, fed one real2 draw at a time from a host's generator
// object or, in their classic form, from the process-wide one (methods and
// their accuracy in random/deviates.h).
#include "random/deviates.h"
#include "random/mt19937.h"

using nuvmath::Real2Stream;

extern "C" {

double expondev(void) { return nuvmath::expon_deviate(Real2Stream{&nuvmath::mt_process}); }
double gaussdev(void) { return nuvmath::polar_deviate(Real2Stream{&nuvmath::mt_process}); }
double Normal(void) { return nuvmath::inverse_normal_deviate(Real2Stream{&nuvmath::mt_process}); }

double nuvmath_mt_expondev(nuvmath_mt19937 *g) { return nuvmath::expon_deviate(Real2Stream{g}); }
double nuvmath_mt_gaussdev(nuvmath_mt19937 *g) { return nuvmath::polar_deviate(Real2Stream{g}); }
double nuvmath_mt_normal(nuvmath_mt19937 *g) { return nuvmath::inverse_normal_deviate(Real2Stream{g}); }

}  // extern "C"
