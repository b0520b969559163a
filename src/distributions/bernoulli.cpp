// The Bernoulli distribution: 1 with probability p, else 0.
#include "nuvmath.h"

extern "C" {

double pdfBernoulli(double p, long x) { return x == 0 ? 1 - p : p; }

double cdfBernoulli(double p, long x) { return x == 0 ? 1 - p : 1.0; }

long idfBernoulli(double p, double u) { return u < 1 - p ? 0 : 1; }

}
