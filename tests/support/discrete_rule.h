// The rule the accurate discrete inverses of nuvmath_ext.h follow, as a check
// on an answer: the smallest k with cdf(k) >= u (idf) or sf(k) <= q (isf),
// decided on the smaller tail (above 1/2 an idf asks sf(k) <= 1 - u, an isf
// cdf(k) >= 1 - q), within a relative tolerance of the threshold (the
// library counts a computed tail within 2^-46 of it as reaching it, and the
// closed forms decide in exact terms where their computed tails round). No
// GoogleTest here:
// the fuzz invariants use it too.
#ifndef NUVMATH_TEST_DISCRETE_RULE_H
#define NUVMATH_TEST_DISCRETE_RULE_H

namespace nmtest {

// What an answer k to a discrete inverse is, by the rule.
enum class DiscreteVerdict {
    kRight,      // k reaches the threshold and the k below does not
    kShort,      // the tail at k misses the threshold by more than the tolerance
    kNotSmallest // the k below already reaches it by more than the tolerance
};

// w: the probability given (u for an idf, upper = false; q for an isf,
// upper = true); k: the answer; below: the k below it (k - 1, or the double
// below beyond 2^53), has_below false at the bottom of the support; tol: the
// relative tolerance, slack an absolute one for subnormal thresholds.
template <class Cdf, class Sf>
DiscreteVerdict DiscreteRule(Cdf cdf, Sf sf, double w, bool upper, double k, bool has_below, double below,
                             double tol, double slack)
{
    if (w > 0.5) {
        w = 1 - w;   // exact
        upper = !upper;
    }
    auto tail = [&](double j) { return upper ? sf(j) : cdf(j); };
    // Reaches the threshold when the tolerance is granted (loose) or even
    // when it is held against it.
    auto reaches = [&](double v, bool loose) {
        const double s = loose ? 1 : -1;
        return upper ? v <= w * (1 + s * tol) + s * slack : v >= w * (1 - s * tol) - s * slack;
    };
    if (!reaches(tail(k), true))
        return DiscreteVerdict::kShort;
    if (has_below && reaches(tail(below), false))
        return DiscreteVerdict::kNotSmallest;
    return DiscreteVerdict::kRight;
}

}  // namespace nmtest

#endif
