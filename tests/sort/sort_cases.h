// Input patterns for the sort tests and the check every sorted result must
// pass: the keys are the original ones, bit for bit, each still with its own
// companion, exactly once, in ascending order (with the NaNs, if any, after
// every number when the sort promises that).
#ifndef NUVMATH_TEST_SORT_CASES_H
#define NUVMATH_TEST_SORT_CASES_H

#include "values.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace nmtest {

// How the companion travels: none, an array of pointers (into an array of
// the original indices), an array of doubles (the original indices).
enum class SortForm { Keys, Pointers, Doubles };
inline const SortForm kSortForms[] = {SortForm::Keys, SortForm::Pointers, SortForm::Doubles};
inline const char *SortFormName(SortForm f) { return f == SortForm::Keys ? "keys" : f == SortForm::Pointers ? "pointers" : "doubles"; }

struct SortShape {
    const char *name;
    std::function<double(int i, int n, std::mt19937_64 &g)> value;
};

inline double Uniform(std::mt19937_64 &g, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }

// Patterns without NaNs: the runs the sorts detect, the ones that defeat
// simple pivot choices, heavy repetition, signed zeros and infinities.
inline const std::vector<SortShape> &SortShapes()
{
    static const std::vector<SortShape> s = {
        {"sorted", [](int i, int, std::mt19937_64 &) { return static_cast<double>(i); }},
        {"reversed", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(n - i); }},
        {"reversed with ties", [](int i, int n, std::mt19937_64 &) { return static_cast<double>((n - i) / 3); }},
        {"all equal", [](int, int, std::mt19937_64 &) { return 2.5; }},
        {"random", [](int, int, std::mt19937_64 &g) { return Uniform(g, -1e3, 1e3); }},
        {"random wide", [](int, int, std::mt19937_64 &g) {
             const int e = static_cast<int>(g() % 2000) - 1000;  // drawn first: one draw per statement
             return ldexp(Uniform(g, -1, 1), e);
         }},
        {"few distinct", [](int, int, std::mt19937_64 &g) { return static_cast<double>(g() % 5) - 2.0; }},
        {"two values", [](int, int, std::mt19937_64 &g) { return g() % 2 ? 1.0 : -1.0; }},
        {"organ pipe", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(std::min(i, n - i)); }},
        {"inverted pipe", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(std::max(i, n - i)); }},
        {"sawtooth", [](int i, int, std::mt19937_64 &) { return static_cast<double>(i % 37); }},
        {"sorted, last few random", [](int i, int n, std::mt19937_64 &g) { return i < n - 5 ? i : Uniform(g, 0, n); }},
        {"sorted, one swap", [](int i, int n, std::mt19937_64 &) { return i == 1 ? n : i == n - 2 ? 1 : i; }},
        // Keys that share their high bytes in clusters and differ only in
        // their lowest: the radix sort orders such groups one by one.
        {"clustered", [](int, int, std::mt19937_64 &g) {
             const int exponents[] = {-3, 0, 5, 9};
             const double sign = g() % 2 ? 1.0 : -1.0;
             const int e = exponents[g() % 4];
             const double k = static_cast<double>(g() % 1000);
             return sign * ldexp(1.0 + k * 0x1p-52, e);
         }},
        {"a few hundred values repeated", [](int, int, std::mt19937_64 &g) {
             std::mt19937_64 pool(g() % 300);  // value number 0..299
             return Uniform(pool, -1e6, 1e6);
         }},
        {"signed zeros", [](int, int, std::mt19937_64 &g) {
             switch (g() % 4) {
             case 0: return 0.0;
             case 1: return -0.0;
             case 2: return 1.0;
             default: return -1.0;
             }
         }},
        {"infinities and extremes", [](int, int, std::mt19937_64 &g) {
             const double v[] = {INFINITY, -INFINITY, 1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324,
                                 -4.9e-324, 2.2250738585072014e-308, 0.0, -0.0, 1.0};
             return v[g() % 10];
         }},
    };
    return s;
}

inline std::vector<double> MakeKeys(const SortShape &s, int n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::vector<double> v(n);
    for (int i = 0; i < n; i++)
        v[i] = s.value(i, n, g);
    return v;
}

// Random keys with about one in `every` a NaN of either sign and several
// payloads.
inline std::vector<double> KeysWithNaNs(int n, int every, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::vector<double> v(n);
    for (int i = 0; i < n; i++) {
        if (g() % every == 0) {
            const uint64_t payload = g() & 0xfffffu;
            const uint64_t sign = g() % 2 ? 0x8000000000000000u : 0;
            v[i] = FromBits(0x7ff8000000000000u | payload | sign);
        } else {
            v[i] = static_cast<double>(static_cast<int>(g() % 200) - 100) * 0.25;
        }
    }
    return v;
}

// One sort under test, called with the companion of the given form (the
// other companion pointer is null).
using Sorter = std::function<void(SortForm, double *a, void **p, double *d, int n)>;

// Sorts a copy of keys and checks the result. nans_last: the numbers come
// first and ascending, the NaNs after them; otherwise (a sort that leaves
// NaNs anywhere) only the permutation is checked when NaNs are present.
inline void SortAndCheck(const Sorter &sort, SortForm form, const std::vector<double> &keys, bool nans_last)
{
    SCOPED_TRACE(SortFormName(form));
    const int n = static_cast<int>(keys.size());
    std::vector<double> a = keys, index(n);
    std::vector<void *> ptrs(n);
    for (int i = 0; i < n; i++) {
        index[i] = i;
        ptrs[i] = &index[i];
    }
    switch (form) {
    case SortForm::Keys: sort(form, a.data(), nullptr, nullptr, n); break;
    case SortForm::Pointers: sort(form, a.data(), ptrs.data(), nullptr, n); break;
    case SortForm::Doubles: sort(form, a.data(), nullptr, index.data(), n); break;
    }

    int first_nan = n;
    for (int i = 0; i < n; i++)
        if (isnan(a[i])) {
            first_nan = i;
            break;
        }
    const bool any_nan = std::any_of(keys.begin(), keys.end(), [](double x) { return isnan(x); });
    if (nans_last || !any_nan) {
        for (int i = 1; i < first_nan; i++)
            ASSERT_FALSE(a[i - 1] > a[i]) << "not ascending at " << i << ": " << a[i - 1] << " > " << a[i];
        for (int i = first_nan; i < n; i++)
            ASSERT_TRUE(isnan(a[i])) << "a number after the first NaN, at " << i;
    }

    if (form == SortForm::Keys) {
        // The same multiset of bit patterns.
        auto bits_less = [](double x, double y) { return memcmp(&x, &y, sizeof x) < 0; };
        std::vector<double> x = keys, y = a;
        std::sort(x.begin(), x.end(), bits_less);
        std::sort(y.begin(), y.end(), bits_less);
        for (int i = 0; i < n; i++)
            ASSERT_TRUE(BitsEqual(x[i], y[i])) << "the keys are not the original ones";
        return;
    }
    std::vector<char> seen(n, 0);
    for (int i = 0; i < n; i++) {
        long orig = -1;
        if (form == SortForm::Doubles) {
            orig = static_cast<long>(index[i]);
        } else {
            const double *q = static_cast<const double *>(ptrs[i]);
            if (q >= index.data() && q < index.data() + n)
                orig = q - index.data();
        }
        ASSERT_TRUE(orig >= 0 && orig < n) << "entry " << i << " has a foreign companion";
        ASSERT_FALSE(seen[orig]) << "companion " << orig << " twice";
        seen[orig] = 1;
        ASSERT_TRUE(BitsEqual(keys[orig], a[i])) << "companion of entry " << i << " left its key";
    }
}

}  // namespace nmtest

#endif
