// Exponential and standard normal deviates built on a source of uniforms on
// [0, 1). The library's routines feed them from the common generator stream;
// the source is a parameter so that the methods can also be exercised on
// chosen uniforms. None keeps state between calls.
#ifndef NUVMATH_RANDOM_DEVIATES_H
#define NUVMATH_RANDOM_DEVIATES_H

#include <math.h>

namespace nuvmath {

// Exponential with mean 1 by inversion, -log(u). A uniform of exactly 0.0
// would give infinity and is drawn again.
template <class Uniform>
inline double expon_deviate(Uniform &&uniform)
{
    double u;
    do
        u = uniform();
    while (u == 0.0);
    return -log(u);
}

// Standard normal by Marsaglia's polar method: a point of the square
// [-1, 1)^2 is accepted when it lies strictly inside the unit circle, and the
// deviate is made from its second coordinate alone. The centre itself
// (s = 0, both uniforms exactly 0.5) has no finite deviate and is rejected
// like a point outside the circle.
template <class Uniform>
inline double polar_deviate(Uniform &&uniform)
{
    for (;;) {
        double x = 2.0 * uniform() - 1.0;
        double y = 2.0 * uniform() - 1.0;
        double s = y * y + x * x;
        if (s >= 1.0 || s == 0.0)
            continue;
        return y * sqrt((log(s) * -2.0) / s);
    }
}

// Standard normal by inversion with the rational approximation of Odeh and
// Evans, z = t - p(t)/q(t) with t = sqrt(-2 log(tail probability)); absolute
// error about 1.5e-8 over the range reached. A uniform of exactly 0.0 has no
// finite deviate and is drawn again.
template <class Uniform>
inline double inverse_normal_deviate(Uniform &&uniform)
{
    constexpr double p0 = 0.322232431088, p1 = 1.0, p2 = 0.342242088547,
                     p3 = 0.0204231210245, p4 = 0.0000453642210148;
    constexpr double q0 = 0.099348462606, q1 = 0.588581570495, q2 = 0.531103462366,
                     q3 = 0.10353775285, q4 = 0.0038560700634;
    double u;
    do
        u = uniform();
    while (u == 0.0);
    bool lower = u < 0.5;
    double t = lower ? sqrt(log(u) * -2.0) : sqrt(log(1.0 - u) * -2.0);
    double p = (((t * p4 + p3) * t + p2) * t + p1) * t + p0;
    double q = (((t * q4 + q3) * t + q2) * t + q1) * t + q0;
    return lower ? p / q - t : t - p / q;
}

}  // namespace nuvmath

#endif
