// The bad-input sweep: batches of calls over grids of hostile arguments, run
// in forked children under a per-call time bound. A call may print only the
// messages its routine is documented to print; a call may end the process
// only through one of its routine's fatal paths, with status 1 and exactly
// that path's text on the right stream.
#ifndef NUVMATH_TEST_SWEEP_H
#define NUVMATH_TEST_SWEEP_H

#include "values.h"

#include <float.h>
#include <limits.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace nmtest {

// Hostile doubles: signed zeros, the smallest subnormal, +-1e-300, +-1e300,
// +-infinity and NaN, with a few ordinary values so that combinations reach
// the working branches too.
const std::vector<double> &Reals();
// Probabilities and points near [0, 1]: inside, on the ends and outside.
const std::vector<double> &Probs();
// Counts and orders of type int and long: negative, zero, small, huge.
const std::vector<int> &Ints();
const std::vector<long> &Longs();

// One way a call may end the process: status 1 with this text on each
// stream. A pattern is an ECMAScript regular expression for the whole text.
struct Fatal {
    std::string out;
    std::string err;
    bool pattern = false;
};

// The exits allowed to one call; with must set, the call may not return.
struct Exits {
    std::vector<Fatal> alts;
    bool must = false;
};

struct Batch {
    std::string name;
    size_t count = 0;
    std::function<void(size_t)> call;
    std::function<std::string(size_t)> describe;
    std::function<Exits(size_t)> exits;        // empty: the routine has no fatal path
    std::vector<std::string> allowed_out;      // regexes of messages a returning call may print
    std::vector<std::string> allowed_err;
    bool any_stdout = false;                   // printing routines: stdout is their product
    unsigned per_call_seconds = 10;            // sanitizer builds run several times slower
};

// Runs the batch and records every breach as a test failure.
void Sweep(const Batch &b);

// For use inside a call: a documented result that did not hold. The text goes
// to standard error, where no routine's allowed message matches it, so the
// parent reports it with the call's arguments.
void Check(bool ok, const char *what);

// Writes out coverage counters in a coverage build, for children that end
// with _exit; does nothing in other builds.
void FlushCoverage();

// A regex matching the literal text s.
std::string Literal(const std::string &s);

// A batch over the Cartesian product of the axes: f(args...) is the call and
// ex(args...) its allowed exits.
template <class F, class X, class... T>
Batch Grid(std::string name, F f, X ex, const std::vector<T> &...axes)
{
    auto ax = std::make_tuple(axes...);
    size_t count = (axes.size() * ... * size_t{1});
    // The last axis varies fastest.
    auto decode = [ax](size_t i) {
        std::tuple<T...> out;
        size_t rest = i;
        [&]<size_t... I>(std::index_sequence<I...>) {
            constexpr size_t n = sizeof...(T);
            ((std::get<n - 1 - I>(out) = std::get<n - 1 - I>(ax)[rest % std::get<n - 1 - I>(ax).size()],
              rest /= std::get<n - 1 - I>(ax).size()),
             ...);
        }(std::index_sequence_for<T...>{});
        return out;
    };
    Batch b;
    b.name = name;
    b.count = count;
    b.call = [decode, f](size_t i) { std::apply(f, decode(i)); };
    b.describe = [decode, name](size_t i) {
        std::string s = name + "(";
        bool first = true;
        std::apply([&](const auto &...a) { ((s += (first ? "" : ", ") + Str(a), first = false), ...); }, decode(i));
        return s + ")";
    };
    b.exits = [decode, ex](size_t i) { return std::apply(ex, decode(i)); };
    return b;
}

// For routines without a fatal path.
struct NoExit {
    template <class... A>
    Exits operator()(const A &...) const { return {}; }
};

}  // namespace nmtest

#endif
