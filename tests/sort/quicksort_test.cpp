// The exported sorts. The full sorts against every input pattern, size and
// companion form, with NaNs, and with the contract on the host's rand()
// sequence; the partial quicksorts, insertion sorts and exchanges as the
// routines callers use on their own.
#include "nuvmath.h"
#include "capture.h"
#include "memcheck.h"
#include "rand_hooks.h"
#include "sort_cases.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using nmtest::Clock;
using nmtest::HookScope;
using nmtest::SortForm;
using nmtest::kSortForms;

namespace {

const char *routine_name(SortForm f) { return f == SortForm::Keys ? "quicksort" : f == SortForm::Pointers ? "quicksort2" : "quicksort2d"; }

// The public full sort of each form.
void full_sort(SortForm f, double *a, void **p, double *d, int n)
{
    switch (f) {
    case SortForm::Keys: quicksort(a, n); break;
    case SortForm::Pointers: quicksort2(a, p, n); break;
    case SortForm::Doubles: quicksort2d(a, d, n); break;
    }
}

const nmtest::SortShape &shape(const char *name)
{
    for (const nmtest::SortShape &s : nmtest::SortShapes())
        if (std::string(s.name) == name)
            return s;
    abort();
}

}  // namespace

// Sizes around the insertion-sort limit (16/17), around the point where the
// sort changes method (1024), and a few thousand.
TEST(Quicksort, EveryPatternAndSizeComesOutAscendingAndPaired)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const nmtest::SortShape &s : nmtest::SortShapes())
        for (int n : {0, 1, 2, 3, 16, 17, 18, 25, 100, 1023, 1024, 1025, 4099})
            for (SortForm f : kSortForms) {
                SCOPED_TRACE(std::string(s.name) + ", n = " + std::to_string(n) + ", " + routine_name(f));
                nmtest::SortAndCheck(full_sort, f, nmtest::MakeKeys(s, n, 7u + n), true);
            }
}

TEST(Quicksort, ArraysOfAMillion)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const char *name : {"random", "sorted", "reversed", "few distinct", "organ pipe"})
        for (SortForm f : kSortForms) {
            SCOPED_TRACE(std::string(name) + ", " + routine_name(f));
            nmtest::SortAndCheck(full_sort, f, nmtest::MakeKeys(shape(name), 1000000, 11), true);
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

// NaN keys are unordered: from 17 entries on they end after every number,
// each entry present once with its companion; up to 16 the insertion sort
// leaves them where its comparisons put them, and still loses nothing.
TEST(Quicksort, NanKeysStayOnceAndGoLast)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (int n : {2, 16, 17, 40, 1000, 1024, 5000, 100000})
        for (int every : {2, 7, 50})
            for (SortForm f : kSortForms) {
                SCOPED_TRACE("n = " + std::to_string(n) + ", one in " + std::to_string(every) + " NaN, " + routine_name(f));
                nmtest::SortAndCheck(full_sort, f, nmtest::KeysWithNaNs(n, every, 3u * n + every), n > 16);
            }
    // Only NaNs; NaNs at one end of an ascending or descending run.
    for (int n : {17, 3000}) {
        std::vector<double> all(n, NAN), tail(n), head(n), down(n);
        for (int i = 0; i < n; i++) {
            tail[i] = i < n - 3 ? i : -NAN;
            head[i] = i < 3 ? NAN : i;
            down[i] = i < 3 ? NAN : n - i;
        }
        for (SortForm f : kSortForms)
            for (const std::vector<double> *v : {&all, &tail, &head, &down}) {
                SCOPED_TRACE("n = " + std::to_string(n) + ", " + routine_name(f));
                nmtest::SortAndCheck(full_sort, f, *v, true);
            }
    }
}

// Up to 16 entries the sort is the plain stable insertion sort: nothing
// touches the clock or rand, and equal keys keep their order. From 17 on,
// the sort reads the clock once, seeds rand from it and draws once, on every
// path: an array already in order, a short one, a long one, one with NaNs.
TEST(Quicksort, ClockAndRandCallsPerSize)
{
    struct Case {
        int n;
        long calls;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{16, 0}, Case{17, 1}, Case{1000, 1}, Case{5000, 1}})
        for (int pattern = 0; pattern < 3; pattern++)
            for (SortForm f : kSortForms) {
                SCOPED_TRACE(std::string(routine_name(f)) + ", n = " + std::to_string(c.n) + ", pattern " +
                             std::to_string(pattern));
                std::vector<double> a(c.n), b(c.n);
                std::vector<void *> p(c.n);
                for (int i = 0; i < c.n; i++) {
                    a[i] = pattern == 0 ? (i * 7) % 5 : pattern == 1 ? i : (i % 9 == 4 ? NAN : i % 11);
                    b[i] = i;
                    p[i] = &b[i];
                }
                HookScope hooks;
                full_sort(f, a.data(), p.data(), b.data(), c.n);
                nmtest::Counts k = hooks.counts();
                EXPECT_EQ(k.time, c.calls);
                EXPECT_EQ(k.srand, c.calls);
                EXPECT_EQ(k.rand, c.calls);
                if (pattern != 2)
                    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
                if (c.calls == 0 && f == SortForm::Doubles && pattern == 0)
                    for (int i = 1; i < c.n; i++)
                        if (a[i] == a[i - 1])
                            EXPECT_LT(b[i - 1], b[i]) << "equal keys changed order";
            }
}

// After a sort of 17 or more entries the host's rand() continues as after
// srand(T) and one rand(), T the clock's reading; after a shorter sort it
// continues undisturbed.
TEST(Quicksort, HostRandSequenceAfterwards)
{
    const time_t T = 1700000000;
    srand(static_cast<unsigned>(T));
    rand();
    const int second = rand(), third = rand();
    srand(99);
    const int first99 = rand(), second99 = rand();

    for (int n : {16, 17, 500, 20000})
        for (SortForm f : kSortForms) {
            SCOPED_TRACE(std::string(routine_name(f)) + ", n = " + std::to_string(n));
            std::vector<double> a = nmtest::MakeKeys(shape("random"), n, 3), b(n);
            std::vector<void *> p(n);
            srand(99);
            {
                HookScope hooks;
                hooks.clock(Clock::Frozen, T);
                full_sort(f, a.data(), p.data(), b.data(), n);
            }
            if (n <= 16) {
                EXPECT_EQ(rand(), first99);
                EXPECT_EQ(rand(), second99);
            } else {
                EXPECT_EQ(rand(), second);
                EXPECT_EQ(rand(), third);
            }
            EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
        }
}

TEST(PartialQuicksort, LeavesSixteenEntriesAlone)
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

namespace {

// The partial quicksort of each form over the whole array, then the
// insertion sort that finishes it: the classical sort callers can still
// compose from the exported pieces.
void partial_then_insertion(SortForm f, double *a, void **p, double *d, int n)
{
    switch (f) {
    case SortForm::Keys: partial_quicksort(a, 0, n - 1); insort(a, n); break;
    case SortForm::Pointers: partial_quicksort2(a, p, 0, n - 1); insort2(a, p, n); break;
    case SortForm::Doubles: partial_quicksort2d(a, d, 0, n - 1); insort2d(a, d, n); break;
    }
}

}  // namespace

TEST(PartialQuicksort, ThenInsertionSortOrdersEveryPattern)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const nmtest::SortShape &s : nmtest::SortShapes())
        for (int n : {17, 18, 33, 1000, 4099})
            for (SortForm f : kSortForms) {
                SCOPED_TRACE(std::string(s.name) + ", n = " + std::to_string(n));
                nmtest::SortAndCheck(partial_then_insertion, f, nmtest::MakeKeys(s, n, 7u + n), false);
            }
    for (SortForm f : kSortForms)
        nmtest::SortAndCheck(partial_then_insertion, f, nmtest::KeysWithNaNs(3000, 5, 1), false);
}

// With the clock frozen every partition step of a call would seed with the same
// value: the first step seeds and draws once, later steps reuse the draw, and
// the host's rand continues exactly as after srand(T) and one rand().
TEST(PartialQuicksort, FrozenClockSeedsOnceAndLeavesRandAsRepeatedSeedingWould)
{
    const time_t T = 1700000000;
    srand(static_cast<unsigned>(T));
    rand();
    const int second = rand();
    const int third = rand();

    for (SortForm f : kSortForms) {
        SCOPED_TRACE(routine_name(f));
        std::vector<double> a = nmtest::MakeKeys(shape("random"), 5000, 3), b(a.size());
        std::vector<void *> p(a.size());
        srand(99);  // some other state beforehand
        rand();
        {
            HookScope hooks;
            hooks.clock(Clock::Frozen, T);
            switch (f) {
            case SortForm::Keys: partial_quicksort(a.data(), 0, 4999); break;
            case SortForm::Pointers: partial_quicksort2(a.data(), p.data(), 0, 4999); break;
            case SortForm::Doubles: partial_quicksort2d(a.data(), b.data(), 0, 4999); break;
            }
            nmtest::Counts k = hooks.counts();
            EXPECT_GT(k.time, 100);  // one reading per partition step
            EXPECT_EQ(k.srand, 1);
            EXPECT_EQ(k.rand, 1);
        }
        EXPECT_EQ(rand(), second);
        EXPECT_EQ(rand(), third);
    }
}

// A clock that moves at every reading: every step seeds afresh and draws, and
// the host's rand continues from the seed of the last reading.
TEST(PartialQuicksort, MovingClockSeedsEveryStep)
{
    std::vector<double> a = nmtest::MakeKeys(shape("random"), 3000, 5);
    HookScope hooks;
    hooks.clock(Clock::Stepping, 1000);
    partial_quicksort(a.data(), 0, 2999);
    nmtest::Counts k = hooks.counts();
    EXPECT_GT(k.time, 50);
    EXPECT_EQ(k.srand, k.time);
    EXPECT_EQ(k.rand, k.time);
    EXPECT_EQ(hooks.last_time(), 1000 + k.time - 1);
    const int next = rand();
    srand(static_cast<unsigned>(hooks.last_time()));
    rand();
    EXPECT_EQ(next, rand());
}

// rand() = 0 puts the pivot at lo, which holds the former middle entry. When
// that entry is the unique largest, nothing in the range stops the upward
// scan: it must stop at hi + 1 without reading there (the vectors are exactly
// 17 long, so the sanitizer build catches a read past the end). The entry at
// lo then changes places with the one at hi and nothing else moves.
TEST(PartialQuicksort, UpwardScanStopsAtTheEndOfTheRange)
{
    std::vector<double> keys(17);
    for (int i = 0; i < 17; i++)
        keys[i] = 100 + i;
    keys[8] = 1e6;  // the middle entry, unique largest
    std::vector<double> expect = keys;
    expect[0] = keys[16];
    expect[8] = keys[0];
    expect[16] = keys[8];

    for (SortForm f : kSortForms) {
        SCOPED_TRACE(routine_name(f));
        std::vector<double> a = keys, b(17);
        std::vector<void *> p(17);
        for (int i = 0; i < 17; i++) {
            b[i] = i;
            p[i] = &b[i];
        }
        HookScope hooks;
        hooks.pin_rand(0);
        switch (f) {
        case SortForm::Keys: partial_quicksort(a.data(), 0, 16); break;
        case SortForm::Pointers: partial_quicksort2(a.data(), p.data(), 0, 16); break;
        case SortForm::Doubles: partial_quicksort2d(a.data(), b.data(), 0, 16); break;
        }
        EXPECT_TRUE(a == expect);
        for (int i = 0; i < 17; i++) {
            int orig = f == SortForm::Pointers ? static_cast<int>(static_cast<double *>(p[i]) - b.data())
                     : f == SortForm::Doubles  ? static_cast<int>(b[i])
                                           : i;
            if (f != SortForm::Keys)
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
    const int n = static_cast<int>(job->a->size());
    partial_quicksort(job->a->data(), 0, n - 1);
    insort(job->a->data(), n);
    return nullptr;
}

}  // namespace

// The most unlucky pivot draw: rand() at its maximum puts the pivot at hi,
// the largest entry of a sorted range, so each step splits off only a few
// entries; one stack frame per step would need a depth of about 2.5 sqrt(n)
// here, more than a 32 KiB stack holds. Recursing into the smaller part keeps
// the depth logarithmic, so the sort finishes on that stack.
TEST(PartialQuicksort, UnluckyPivotsKeepTheDepthSmall)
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
