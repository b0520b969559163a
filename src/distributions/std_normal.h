// The standard normal density, distribution function and inverse, internal to
// the distribution family; the normal and lognormal functions scale them.
#ifndef NUVMATH_DISTRIBUTIONS_STD_NORMAL_H
#define NUVMATH_DISTRIBUTIONS_STD_NORMAL_H

namespace nuvmath::dist {

double pdfStdNormal(double z);
double cdfStdNormal(double z);
double idfStdNormal(double u);

}  // namespace nuvmath::dist

#endif
