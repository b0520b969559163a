// Probabilities of the distribution family. The cdfs built on InGamma and
// InBeta inherit their iteration limits: where the fraction or series is cut
// off before it settles (parameters of about 1e5 and beyond near the mean)
// the truncated value may leave [0, 1]. Such a value is never a probability,
// so those cdfs return the nearer end of [0, 1] instead; every value inside
// it, and a NaN, passes unchanged.
#ifndef NUVMATH_DISTRIBUTIONS_UNIT_INTERVAL_H
#define NUVMATH_DISTRIBUTIONS_UNIT_INTERVAL_H

#include "common/unit_interval.h"

namespace nuvmath::dist {

using nuvmath::unit_interval;

// A probability mass formed as an exponential (never below 0) that rounding
// or a cancelled logarithm took above 1: 1. NaN passes.
inline double unit_max(double v) { return v > 1 ? 1.0 : v; }

}  // namespace nuvmath::dist

#endif
