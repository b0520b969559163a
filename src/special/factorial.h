// Internal helpers of the special functions family.
#ifndef NUVMATH_SPECIAL_FACTORIAL_H
#define NUVMATH_SPECIAL_FACTORIAL_H

namespace nuvmath::special {

// n! as a double, the product 1*2*...*n formed from 1 upward: exact up to
// 22!, correctly rounded steps after that, +inf from 171! on.
double Factorial(unsigned long n);

}  // namespace nuvmath::special

#endif
