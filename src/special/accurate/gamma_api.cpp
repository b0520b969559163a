// The exported accurate incomplete gamma functions and their inverses.
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

using namespace nuvmath::acc;

extern "C" {

double nuvmath_gamma_p(double a, double x)
{
    double p, q;
    gamma_pq(a, {x, 0}, &p, &q);
    return p;
}

double nuvmath_gamma_q(double a, double x)
{
    double p, q;
    gamma_pq(a, {x, 0}, &p, &q);
    // Forming 1 - p here instead would lose digits where Q is small.
    return q;
}

double nuvmath_gamma_p_inv(double a, double p) { return gamma_inverse(a, p, false); }

// The true flag selects the upper tail: for a > 0, q = 1 gives 0 and q = 0 gives infinity.
double nuvmath_gamma_q_inv(double a, double q) { return gamma_inverse(a, q, true); }

}
