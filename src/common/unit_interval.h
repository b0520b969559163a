// The nearer end of [0, 1] for a value outside it; every value inside it, and
// a NaN, passes unchanged. For probabilities formed by a truncated series or
// fraction, which may stray just outside [0, 1] where no probability lies
// (the incomplete gamma functions, the cdfs of the distributions).
#ifndef NUVMATH_COMMON_UNIT_INTERVAL_H
#define NUVMATH_COMMON_UNIT_INTERVAL_H

namespace nuvmath {

inline double unit_interval(double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

}  // namespace nuvmath

#endif
