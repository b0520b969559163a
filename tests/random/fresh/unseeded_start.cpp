// A host that has drawn nothing yet: the first draw of any kind must find the
// generator unseeded and start it exactly as init_genrand(5489) would.
// Usage: test_random_unseeded int32|real2|res53|normal|shuffle
#include "nuvmath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

int failures = 0;

void check(bool ok, const char *what, unsigned long index)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s (at %lu)\n", what, index);
        failures++;
    }
}

// The rest of the library's stream must continue the oracle's.
void check_aligned(std::mt19937 &o, int words)
{
    for (int i = 0; i < words; i++)
        check(genrand_int32() == o(), "stream position after the first call", i);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s int32|real2|res53|normal|shuffle\n", argv[0]);
        return 2;
    }
    const char *first = argv[1];
    std::mt19937 o;  // default seed 5489

    if (std::strcmp(first, "int32") == 0) {
        const unsigned long published[5] = {3499211612UL, 581869302UL, 3890346734UL, 3586334585UL, 545404204UL};
        unsigned long w = 0;
        for (unsigned long i = 0; i < 10000; i++) {
            w = genrand_int32();
            check(w == o(), "genrand_int32 against std::mt19937", i);
            if (i < 5)
                check(w == published[i], "first five published values", i);
        }
        check(w == 4123659995UL, "10000th value", 9999);
        // An explicit default seeding restarts the very same sequence.
        init_genrand(5489UL);
        for (unsigned long i = 0; i < 5; i++)
            check(genrand_int32() == published[i], "after init_genrand(5489)", i);
    } else if (std::strcmp(first, "real2") == 0) {
        check(genrand_real2() == static_cast<double>(o()) * 0x1p-32, "first genrand_real2", 0);
        check_aligned(o, 1000);
    } else if (std::strcmp(first, "res53") == 0) {
        unsigned long a = o() >> 5, b = o() >> 6;
        check(genrand_res53() == (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * 0x1p-53,
              "first genrand_res53", 0);
        check_aligned(o, 1000);
    } else if (std::strcmp(first, "normal") == 0) {
        // The first uniform is 3499211612 * 2^-32; its normal quantile
        // (mpmath, 50 digits) is 0.89543870861794476641.
        check(std::fabs(Normal() - 0.89543870861794476641) < 1.6e-8, "first Normal", 0);
        o();
        check_aligned(o, 1000);
    } else if (std::strcmp(first, "shuffle") == 0) {
        int a[5], e[5] = {0, 1, 2, 3, 4};
        shuffle(a, 5);
        for (int i = 4; i >= 1; i--) {
            int j = static_cast<int>(static_cast<double>(o()) * 0x1p-32 * (i + 1));
            int t = e[i];
            e[i] = e[j];
            e[j] = t;
        }
        for (int i = 0; i < 5; i++)
            check(a[i] == e[i], "first shuffle", i);
        check_aligned(o, 1000);
    } else {
        std::fprintf(stderr, "unknown first draw '%s'\n", first);
        return 2;
    }
    if (failures == 0)
        std::printf("unseeded start OK (first draw: %s)\n", first);
    return failures == 0 ? 0 : 1;
}
