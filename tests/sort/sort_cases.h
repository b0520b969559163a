// Input patterns for the sort tests and the check every sorted result must
// pass: the keys are the original ones, bit for bit, each still with its own
// companion, exactly once, in ascending order (with the NaNs, if any, after
// every number when the sort promises that).
#ifndef NUVMATH_TEST_SORT_CASES_H
#define NUVMATH_TEST_SORT_CASES_H

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace sortcase {

// How the companion travels: none, an array of pointers (into an array of
// the original indices), an array of doubles (the original indices).
enum class Form { Keys, Pointers, Doubles };
inline const Form kForms[] = {Form::Keys, Form::Pointers, Form::Doubles};
inline const char *form_name(Form f) { return f == Form::Keys ? "keys" : f == Form::Pointers ? "pointers" : "doubles"; }

struct Shape {
    const char *name;
    std::function<double(int i, int n, std::mt19937_64 &g)> value;
};

inline double uniform(std::mt19937_64 &g, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }

// Patterns without NaNs: the runs the sorts detect, the ones that defeat
// simple pivot choices, heavy repetition, signed zeros and infinities.
inline const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> s = {
        {"sorted", [](int i, int, std::mt19937_64 &) { return static_cast<double>(i); }},
        {"reversed", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(n - i); }},
        {"reversed with ties", [](int i, int n, std::mt19937_64 &) { return static_cast<double>((n - i) / 3); }},
        {"all equal", [](int, int, std::mt19937_64 &) { return 2.5; }},
        {"random", [](int, int, std::mt19937_64 &g) { return uniform(g, -1e3, 1e3); }},
        {"random wide", [](int, int, std::mt19937_64 &g) { return ldexp(uniform(g, -1, 1), static_cast<int>(g() % 2000) - 1000); }},
        {"few distinct", [](int, int, std::mt19937_64 &g) { return static_cast<double>(g() % 5) - 2.0; }},
        {"two values", [](int, int, std::mt19937_64 &g) { return g() % 2 ? 1.0 : -1.0; }},
        {"organ pipe", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(std::min(i, n - i)); }},
        {"inverted pipe", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(std::max(i, n - i)); }},
        {"sawtooth", [](int i, int, std::mt19937_64 &) { return static_cast<double>(i % 37); }},
        {"sorted, last few random", [](int i, int n, std::mt19937_64 &g) { return i < n - 5 ? i : uniform(g, 0, n); }},
        {"sorted, one swap", [](int i, int n, std::mt19937_64 &) { return i == 1 ? n : i == n - 2 ? 1 : i; }},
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

inline std::vector<double> make(const Shape &s, int n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::vector<double> v(n);
    for (int i = 0; i < n; i++)
        v[i] = s.value(i, n, g);
    return v;
}

// Random keys with about one in `every` a NaN of either sign and several
// payloads.
inline std::vector<double> with_nans(int n, int every, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::vector<double> v(n);
    for (int i = 0; i < n; i++) {
        if (g() % every == 0) {
            uint64_t bits = 0x7ff8000000000000u | (g() & 0xfffffu) | (g() % 2 ? 0x8000000000000000u : 0);
            memcpy(&v[i], &bits, sizeof bits);
        } else {
            v[i] = static_cast<double>(static_cast<int>(g() % 200) - 100) * 0.25;
        }
    }
    return v;
}

inline bool same_bits(double x, double y) { return memcmp(&x, &y, sizeof x) == 0; }

// One sort under test, called with the companion of the given form (the
// other companion pointer is null).
using Sorter = std::function<void(Form, double *a, void **p, double *d, int n)>;

// Sorts a copy of keys and checks the result. nans_last: the numbers come
// first and ascending, the NaNs after them; otherwise (a sort that leaves
// NaNs anywhere) only the permutation is checked when NaNs are present.
inline void sort_and_check(const Sorter &sort, Form form, const std::vector<double> &keys, bool nans_last)
{
    SCOPED_TRACE(form_name(form));
    const int n = static_cast<int>(keys.size());
    std::vector<double> a = keys, index(n);
    std::vector<void *> ptrs(n);
    for (int i = 0; i < n; i++) {
        index[i] = i;
        ptrs[i] = &index[i];
    }
    switch (form) {
    case Form::Keys: sort(form, a.data(), nullptr, nullptr, n); break;
    case Form::Pointers: sort(form, a.data(), ptrs.data(), nullptr, n); break;
    case Form::Doubles: sort(form, a.data(), nullptr, index.data(), n); break;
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

    if (form == Form::Keys) {
        // The same multiset of bit patterns.
        auto bits_less = [](double x, double y) { return memcmp(&x, &y, sizeof x) < 0; };
        std::vector<double> x = keys, y = a;
        std::sort(x.begin(), x.end(), bits_less);
        std::sort(y.begin(), y.end(), bits_less);
        for (int i = 0; i < n; i++)
            ASSERT_TRUE(same_bits(x[i], y[i])) << "the keys are not the original ones";
        return;
    }
    std::vector<char> seen(n, 0);
    for (int i = 0; i < n; i++) {
        long orig = -1;
        if (form == Form::Doubles) {
            orig = static_cast<long>(index[i]);
        } else {
            const double *q = static_cast<const double *>(ptrs[i]);
            if (q >= index.data() && q < index.data() + n)
                orig = q - index.data();
        }
        ASSERT_TRUE(orig >= 0 && orig < n) << "entry " << i << " has a foreign companion";
        ASSERT_FALSE(seen[orig]) << "companion " << orig << " twice";
        seen[orig] = 1;
        ASSERT_TRUE(same_bits(keys[orig], a[i])) << "companion of entry " << i << " left its key";
    }
}

}  // namespace sortcase

#endif
