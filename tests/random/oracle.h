// Shared helpers for the generator tests: std::mt19937 as an independent
// reference stream, and a scripted uniform source for the deviate methods.
#ifndef NUVMATH_TEST_RANDOM_ORACLE_H
#define NUVMATH_TEST_RANDOM_ORACLE_H

#include "nuvmath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace nmtest {

// The same words as the library's stream after init_genrand(seed).
struct Oracle {
    std::mt19937 g;
    explicit Oracle(uint32_t seed) : g(seed) {}
    unsigned long word() { return static_cast<unsigned long>(g()); }
    double real2() { return static_cast<double>(word()) * 0x1p-32; }
};

// The library's next k words must be the oracle's next k words: confirms
// that both streams stand at the same position.
inline void ExpectStreamsAligned(Oracle &o, int k = 3)
{
    for (int i = 0; i < k; i++)
        ASSERT_EQ(genrand_int32(), o.word()) << "word " << i << " after the call";
}

// Hands out the listed uniforms in order and counts them.
struct Script {
    std::vector<double> u;
    size_t used = 0;
    double operator()()
    {
        if (used >= u.size()) {
            ADD_FAILURE() << "method asked for more than " << u.size() << " uniforms";
            return 0.25;
        }
        return u[used++];
    }
};

}  // namespace nmtest

#endif
