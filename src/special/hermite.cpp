// Probabilists' Hermite polynomials He_n(x) by the three-term recurrence
//     He_(k+1)(x) = x He_k(x) - k He_(k-1)(x),  He_0 = 1, He_1 = x,
// which is stable upward for these polynomials.
#include "nuvmath.h"

extern "C" {

double Hermite(int n, double x)
{
    if (n == 0)
        return 1.0;
    if (n == 1)
        return x;
    double prev = 1.0;  // He_(k-1)
    double cur = x;     // He_k
    double next = 0.0;  // stays 0 for n < 0, where nothing is formed
    for (int k = 1; k < n; k++) {
        next = x * cur - k * prev;
        prev = cur;
        cur = next;
    }
    return next;
}

}  // extern "C"
