#include "integrand.h"

#include <cstring>

namespace nmtest {

Recorder *active = nullptr;

double parametric(double x, double p1, double p2)
{
    // Compared bit for bit, so that NaN parameters and -0.0 count too.
    if (std::memcmp(&p1, &active->p1, sizeof p1) != 0 || std::memcmp(&p2, &active->p2, sizeof p2) != 0)
        active->params_ok = false;
    active->xs.push_back(x);
    return active->g(x);
}

double plain(double x)
{
    active->xs.push_back(x);
    return active->g(x);
}

}  // namespace nmtest
