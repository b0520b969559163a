// I_0(x) and I_1(x) by the polynomial approximations of Abramowitz and
// Stegun 9.8.1-9.8.4, evaluated by Horner's rule. Their tabulated errors
// (1.6e-7 and 8e-9 absolute below 3.75, 1.9e-7 and 2.2e-7 on the bracket
// I e^-|x| sqrt|x| above) make a relative error below about 6e-7 throughout.
// The result overflows to +-inf once exp(|x|) does.
#include "nuvmath.h"

#include <math.h>

namespace {

constexpr double kSwitch = 3.75;

}  // namespace

extern "C" {

double bessi0(double x)
{
    double ax = fabs(x);
    if (ax < kSwitch) {
        double y = x / kSwitch;
        y = y * y;
        return 1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 +
               y * (0.2659732 + y * (0.0360768 + y * 0.0045813)))));
    }
    double y = kSwitch / ax;
    return (exp(ax) / sqrt(ax)) *
           (0.39894228 + y * (0.01328592 + y * (0.00225319 + y * (-0.00157565 +
            y * (0.00916281 + y * (-0.02057706 + y * (0.02635537 +
            y * (-0.01647633 + y * 0.00392377))))))));
}

double bessi1(double x)
{
    double ax = fabs(x);
    double ans;
    if (ax < kSwitch) {
        double y = x / kSwitch;
        y = y * y;
        ans = ax * (0.5 + y * (0.87890594 + y * (0.51498869 + y * (0.15084934 +
              y * (0.02658733 + y * (0.00301532 + y * 0.00032411))))));
    } else {
        double y = kSwitch / ax;
        ans = (exp(ax) / sqrt(ax)) *
              (0.39894228 + y * (-0.03988024 + y * (-0.00362018 + y * (0.00163801 +
               y * (-0.01031555 + y * (0.02282967 + y * (-0.02895312 +
               y * (0.01787654 + y * -0.00420059))))))));
    }
    return x < 0.0 ? -ans : ans;
}

}  // extern "C"
