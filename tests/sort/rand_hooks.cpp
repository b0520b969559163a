/*
 * Wrappers for time, srand and rand look up the C library's own definitions on first call and
 * consult one file-wide state. HookScope's members write that state and read the counts back from
 * it; outside a scope the wrappers only forward.
 */
#include "rand_hooks.h"

#include <dlfcn.h>
#include <stdlib.h>

namespace {

using TimeFn = time_t (*)(time_t *);
using SrandFn = void (*)(unsigned);
using RandFn = int (*)();

struct HookState {
    bool active = false;
    nmtest::Counts counts;
    nmtest::Clock clock = nmtest::Clock::Real;
    time_t next_time = 0;
    time_t last_time = 0;
    bool pinned = false;
    int pinned_value = 0;
};

HookState state;

template <class Fn>
Fn next_symbol(const char *name)
{
    // RTLD_NEXT searches the objects after this one, so the lookup finds the C library's function;
    // finding the wrapper itself would recurse forever.
    void *p = dlsym(RTLD_NEXT, name);
    if (p == nullptr)
        abort();
    return reinterpret_cast<Fn>(p);
}

}  // namespace

extern "C" time_t time(time_t *t) noexcept
{
    static TimeFn real = next_symbol<TimeFn>("time");
    time_t now;
    if (!state.active || state.clock == nmtest::Clock::Real) {
        now = real(nullptr);
    } else {
        // Stepping hands out the value before advancing it: after clock(Stepping, 100) the calls
        // give 100, 101, 102.
        now = state.next_time;
        if (state.clock == nmtest::Clock::Stepping)
            state.next_time++;
    }
    if (state.active) {
        state.counts.time++;
        state.last_time = now;
    }
    if (t != nullptr)
        *t = now;
    return now;
}

extern "C" void srand(unsigned seed) noexcept
{
    static SrandFn real = next_symbol<SrandFn>("srand");
    if (state.active)
        state.counts.srand++;
    // Seeding goes through even while rand is pinned.
    real(seed);
}

extern "C" int rand() noexcept
{
    static RandFn real = next_symbol<RandFn>("rand");
    if (state.active) {
        state.counts.rand++;
        if (state.pinned)
            return state.pinned_value;
    }
    return real();
}

namespace nmtest {

HookScope::HookScope()
{
    // Starting from a fresh state drops earlier counts and settings. Scopes do not nest: an inner
    // one clears the outer's state, and its end turns the hooks off.
    state = HookState();
    state.active = true;
}

HookScope::~HookScope() { state = HookState(); }

void HookScope::clock(Clock mode, time_t t)
{
    state.clock = mode;
    state.next_time = t;
}

void HookScope::pin_rand(int v)
{
    state.pinned = true;
    state.pinned_value = v;
}

Counts HookScope::counts() const { return state.counts; }
time_t HookScope::last_time() const { return state.last_time; }

}  // namespace nmtest
