#include "nuvmath.h"
#include "capture.h"
#include "rand_hooks.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using nmtest::Clock;
using nmtest::HookScope;

namespace {

enum class Form { Keys, Pointers, Doubles };
const Form kForms[] = {Form::Keys, Form::Pointers, Form::Doubles};

const char *form_name(Form f) { return f == Form::Keys ? "quicksort" : f == Form::Pointers ? "quicksort2" : "quicksort2d"; }

// Sorts a copy of keys with the chosen form and checks the result against
// std::sort; for the companion forms, checks that every companion still sits
// with its own key and that each appears exactly once.
void sort_and_check(Form form, const std::vector<double> &keys)
{
    SCOPED_TRACE(form_name(form));
    const int n = static_cast<int>(keys.size());
    std::vector<double> a = keys;
    std::vector<double> expect = keys;
    std::sort(expect.begin(), expect.end());

    std::vector<void *> ptrs(n);
    std::vector<double> index(n);
    for (int i = 0; i < n; i++) {
        ptrs[i] = const_cast<double *>(&keys[i]);
        index[i] = i;
    }
    switch (form) {
    case Form::Keys: quicksort(a.data(), n); break;
    case Form::Pointers: quicksort2(a.data(), ptrs.data(), n); break;
    case Form::Doubles: quicksort2d(a.data(), index.data(), n); break;
    }
    ASSERT_TRUE(a == expect);
    if (form == Form::Keys)
        return;
    std::vector<char> seen(n, 0);
    for (int i = 0; i < n; i++) {
        long orig = form == Form::Pointers ? static_cast<const double *>(ptrs[i]) - keys.data()
                                           : static_cast<long>(index[i]);
        ASSERT_TRUE(orig >= 0 && orig < n) << "entry " << i;
        ASSERT_FALSE(seen[orig]) << "companion " << orig << " twice";
        seen[orig] = 1;
        ASSERT_EQ(keys[orig], a[i]) << "companion of entry " << i << " left its key";
    }
}

struct Shape {
    const char *name;
    std::function<double(int, int, std::mt19937_64 &)> value;  // (i, n, rng)
};

const Shape kShapes[] = {
    {"sorted", [](int i, int, std::mt19937_64 &) { return static_cast<double>(i); }},
    {"reversed", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(n - i); }},
    {"all equal", [](int, int, std::mt19937_64 &) { return 2.5; }},
    {"random", [](int, int, std::mt19937_64 &g) { return std::uniform_real_distribution<double>(-1e3, 1e3)(g); }},
    {"few distinct", [](int, int, std::mt19937_64 &g) { return static_cast<double>(g() % 5) - 2.0; }},
    {"organ pipe", [](int i, int n, std::mt19937_64 &) { return static_cast<double>(std::min(i, n - i)); }},
};

std::vector<double> make(const Shape &s, int n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::vector<double> v(n);
    for (int i = 0; i < n; i++)
        v[i] = s.value(i, n, g);
    return v;
}

}  // namespace

TEST(Quicksort, ShapesOfAFewThousandComeOutAscendingAndPaired)
{
    for (const Shape &s : kShapes)
        for (int n : {17, 18, 33, 1000, 4099})
            for (Form f : kForms) {
                SCOPED_TRACE(std::string(s.name) + ", n = " + std::to_string(n));
                sort_and_check(f, make(s, n, 7u + n));
            }
}

TEST(Quicksort, ArraysOfAMillion)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const char *name : {"random", "sorted", "few distinct"})
        for (Form f : kForms) {
            const Shape &s = *std::find_if(std::begin(kShapes), std::end(kShapes),
                                           [&](const Shape &x) { return std::string(x.name) == name; });
            SCOPED_TRACE(name);
            sort_and_check(f, make(s, 1000000, 11));
        }
}

TEST(Quicksort, SortedTenMillion)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    const int n = 10000000;
    std::vector<double> a(n);
    for (int i = 0; i < n; i++)
        a[i] = i * 0.5;
    std::vector<double> expect = a;
    quicksort(a.data(), n);
    EXPECT_TRUE(a == expect);
}

TEST(Quicksort, InfinitiesAndSignedZeros)
{
    // -0.0 and 0.0 compare equal; only the multiset of values is fixed.
    std::vector<double> a = {INFINITY, 0.0, -INFINITY, -0.0, 3.0, -1e308, 1e308, 0.0, -0.0, 5e-324,
                             INFINITY, -2.0, 7.0, -INFINITY, 1.0, 2.0, 0.5, -0.5, 4.0};
    for (Form f : kForms)
        sort_and_check(f, a);
}

// Up to 16 entries no partition step runs: nothing touches the clock or rand,
// and the sort is a plain (stable) insertion sort. At 17 exactly one step runs.
TEST(Quicksort, ClockAndRandCallsPerSize)
{
    struct Case {
        int n;
        long calls;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{16, 0}, Case{17, 1}})
        for (Form f : kForms) {
            SCOPED_TRACE(std::string(form_name(f)) + ", n = " + std::to_string(c.n));
            std::vector<double> a(c.n), b(c.n);
            std::vector<void *> p(c.n);
            for (int i = 0; i < c.n; i++) {
                a[i] = (i * 7) % 5;  // repeated keys
                b[i] = i;
                p[i] = &b[i];
            }
            std::vector<double> keys = a;
            HookScope hooks;
            switch (f) {
            case Form::Keys: quicksort(a.data(), c.n); break;
            case Form::Pointers: quicksort2(a.data(), p.data(), c.n); break;
            case Form::Doubles: quicksort2d(a.data(), b.data(), c.n); break;
            }
            nmtest::Counts k = hooks.counts();
            EXPECT_EQ(k.time, c.calls);
            EXPECT_EQ(k.srand, c.calls);
            EXPECT_EQ(k.rand, c.calls);
            EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
            if (c.calls == 0 && f == Form::Doubles) {
                // Insertion sort alone: equal keys keep their original order.
                for (int i = 1; i < c.n; i++)
                    if (a[i] == a[i - 1])
                        EXPECT_LT(b[i - 1], b[i]);
            }
        }
}

TEST(Quicksort, PartialSortLeavesSixteenEntriesAlone)
{
    std::vector<double> a = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10};
    std::vector<double> before = a;
    std::vector<double> b(a.size(), 1.0);
    std::vector<void *> p(a.size(), nullptr);
    HookScope hooks;
    partial_quicksort(a.data(), 2, 17);  // 16 entries
    partial_quicksort2d(a.data(), b.data(), 0, 15);
    partial_quicksort2(a.data(), p.data(), 4, 4);
    partial_quicksort(a.data(), 5, 3);  // empty range
    EXPECT_TRUE(a == before);
    EXPECT_EQ(hooks.counts().time, 0);
    EXPECT_EQ(hooks.counts().rand, 0);
    // Seventeen entries are partitioned.
    partial_quicksort(a.data(), 2, 18);
    EXPECT_EQ(hooks.counts().rand, 1);
    EXPECT_FALSE(a == before);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), before.begin()));
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 2, before.begin()));
    EXPECT_EQ(a[19], before[19]);
}

// With the clock frozen every partition step of a call would seed with the same
// value: the first step seeds and draws once, later steps reuse the draw, and
// the host's rand continues exactly as after srand(T) and one rand().
TEST(Quicksort, FrozenClockSeedsOnceAndLeavesRandAsRepeatedSeedingWould)
{
    const time_t T = 1700000000;
    srand(static_cast<unsigned>(T));
    rand();
    const int second = rand();
    const int third = rand();

    for (Form f : kForms) {
        SCOPED_TRACE(form_name(f));
        std::vector<double> keys = make(kShapes[3], 5000, 3);
        std::vector<double> a = keys, b(keys.size());
        std::vector<void *> p(keys.size());
        srand(99);  // some other state beforehand
        rand();
        {
            HookScope hooks;
            hooks.clock(Clock::Frozen, T);
            switch (f) {
            case Form::Keys: quicksort(a.data(), 5000); break;
            case Form::Pointers: quicksort2(a.data(), p.data(), 5000); break;
            case Form::Doubles: quicksort2d(a.data(), b.data(), 5000); break;
            }
            nmtest::Counts k = hooks.counts();
            EXPECT_GT(k.time, 100);  // one reading per partition step
            EXPECT_EQ(k.srand, 1);
            EXPECT_EQ(k.rand, 1);
        }
        EXPECT_EQ(rand(), second);
        EXPECT_EQ(rand(), third);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    }
}

// A clock that moves at every reading: every step seeds afresh and draws, and
// the host's rand continues from the seed of the last reading.
TEST(Quicksort, MovingClockSeedsEveryStep)
{
    std::vector<double> a = make(kShapes[3], 3000, 5);
    HookScope hooks;
    hooks.clock(Clock::Stepping, 1000);
    quicksort(a.data(), 3000);
    nmtest::Counts k = hooks.counts();
    EXPECT_GT(k.time, 50);
    EXPECT_EQ(k.srand, k.time);
    EXPECT_EQ(k.rand, k.time);
    EXPECT_EQ(hooks.last_time(), 1000 + k.time - 1);
    const int next = rand();
    srand(static_cast<unsigned>(hooks.last_time()));
    rand();
    EXPECT_EQ(next, rand());
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
}

// rand() = 0 puts the pivot at lo, which holds the former middle entry. When
// that entry is the unique largest, nothing in the range stops the upward
// scan: it must stop at hi + 1 without reading there (the vectors are exactly
// 17 long, so the sanitizer build catches a read past the end). The entry at
// lo then changes places with the one at hi and nothing else moves.
TEST(Quicksort, UpwardScanStopsAtTheEndOfTheRange)
{
    std::vector<double> keys(17);
    for (int i = 0; i < 17; i++)
        keys[i] = 100 + i;
    keys[8] = 1e6;  // the middle entry, unique largest
    std::vector<double> expect = keys;
    expect[0] = keys[16];
    expect[8] = keys[0];
    expect[16] = keys[8];

    for (Form f : kForms) {
        SCOPED_TRACE(form_name(f));
        std::vector<double> a = keys, b(17);
        std::vector<void *> p(17);
        for (int i = 0; i < 17; i++) {
            b[i] = i;
            p[i] = &b[i];
        }
        HookScope hooks;
        hooks.pin_rand(0);
        switch (f) {
        case Form::Keys: partial_quicksort(a.data(), 0, 16); break;
        case Form::Pointers: partial_quicksort2(a.data(), p.data(), 0, 16); break;
        case Form::Doubles: partial_quicksort2d(a.data(), b.data(), 0, 16); break;
        }
        EXPECT_TRUE(a == expect);
        for (int i = 0; i < 17; i++) {
            int orig = f == Form::Pointers ? static_cast<int>(static_cast<double *>(p[i]) - b.data())
                     : f == Form::Doubles  ? static_cast<int>(b[i])
                                           : i;
            if (f != Form::Keys)
                EXPECT_EQ(keys[orig], a[i]) << "entry " << i;
        }
    }
}

namespace {

struct Job {
    std::vector<double> *a;
};

void *sort_job(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    quicksort(job->a->data(), static_cast<int>(job->a->size()));
    return nullptr;
}

}  // namespace

// The most unlucky pivot draw: rand() at its maximum puts the pivot at hi,
// the largest entry of a sorted range, so each step splits off only a few
// entries; one stack frame per step would need a depth of about 2.5 sqrt(n)
// here, more than a 32 KiB stack holds. Recursing into the smaller part keeps
// the depth logarithmic, so the sort finishes on that stack.
TEST(Quicksort, UnluckyPivotsKeepTheDepthSmall)
{
    nmtest::ChildResult r = nmtest::RunChild([] {
        std::vector<double> a(300000);
        for (size_t i = 0; i < a.size(); i++)
            a[i] = static_cast<double>(i);
        std::vector<double> expect = a;
        time(nullptr);  // the hooks look up the C library's functions on first use
        srand(1);
        HookScope hooks;
        hooks.clock(Clock::Frozen, 1);
        hooks.pin_rand(2147483647);
        Job job{&a};
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, 32 * 1024);
        pthread_t t;
        if (pthread_create(&t, &attr, sort_job, &job) != 0)
            _exit(3);
        pthread_join(t, nullptr);
        if (a != expect)
            _exit(2);
    }, 120.0);
    EXPECT_TRUE(r.exited) << "signal " << r.signal << (r.timed_out ? " (timed out)" : "");
    EXPECT_EQ(r.status, 0);
}

TEST(InsertionSort, SortsStablyAndMovesCompanions)
{
    std::vector<double> keys = {3, 1, 2, 1, 3, -0.5, 2, 1};
    std::vector<double> expect_keys = {-0.5, 1, 1, 1, 2, 2, 3, 3};
    std::vector<double> expect_comp = {5, 1, 3, 7, 2, 6, 0, 4};  // stable order of the original indices
    const int n = static_cast<int>(keys.size());

    std::vector<double> a = keys, b(n);
    for (int i = 0; i < n; i++)
        b[i] = i;
    insort2d(a.data(), b.data(), n);
    EXPECT_TRUE(a == expect_keys);
    EXPECT_TRUE(b == expect_comp);

    std::vector<double> c(n);
    std::vector<void *> p(n);
    for (int i = 0; i < n; i++)
        p[i] = &c[i];
    a = keys;
    insort2(a.data(), p.data(), n);
    EXPECT_TRUE(a == expect_keys);
    for (int i = 0; i < n; i++)
        EXPECT_EQ(p[i], &c[static_cast<int>(expect_comp[i])]);

    a = keys;
    insort(a.data(), n);
    EXPECT_TRUE(a == expect_keys);

    // n = 0 and n = 1 change nothing.
    a = keys;
    insort(a.data(), 0);
    insort(a.data(), 1);
    insort2d(a.data(), b.data(), 1);
    EXPECT_TRUE(a == keys);
}

TEST(Exchange, SwapdAndSwapc)
{
    double x = 1.5, y = -0.0;
    swapd(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_TRUE(std::signbit(x));
    EXPECT_EQ(y, 1.5);
    int i = 0, j = 0;
    void *p = &i, *q = &j;
    swapc(&p, &q);
    EXPECT_EQ(p, &j);
    EXPECT_EQ(q, &i);
}
