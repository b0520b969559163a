// Hooks on the C library's time, srand and rand for the sort tests. The test
// executable defines these three functions, so the library's calls (linked
// from the static archive) land here; by default they forward to the C
// library unchanged. A HookScope counts the calls and can freeze or step the
// clock and pin rand's value while it lives.
#ifndef NUVMATH_TEST_RAND_HOOKS_H
#define NUVMATH_TEST_RAND_HOOKS_H

#include <time.h>

namespace nmtest {

struct Counts {
    long time = 0;
    long srand = 0;
    long rand = 0;
};

enum class Clock { Real, Frozen, Stepping };

class HookScope {
public:
    HookScope();
    ~HookScope();
    HookScope(const HookScope &) = delete;
    HookScope &operator=(const HookScope &) = delete;

    // Frozen: time() always returns t. Stepping: it returns t, t + 1, t + 2, ...
    void clock(Clock mode, time_t t = 0);
    // rand() returns v instead of the C library's next value (still counted).
    void pin_rand(int v);
    Counts counts() const;
    time_t last_time() const;  // the latest value time() returned
};

}  // namespace nmtest

#endif
