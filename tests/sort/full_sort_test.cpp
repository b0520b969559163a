// Each way the full sorts can order an array, called directly so that every
// one meets every pattern and size, whichever the public sorts would pick
// for that size: the radix sort, the in-place introsort and its heapsort
// fallback, and the driver on each path (NaNs, runs).
#include "sort/full_sort.h"
#include "capture.h"
#include "memcheck.h"
#include "sort_cases.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace nuvmath;
using nmtest::SortForm;
using nmtest::kSortForms;

namespace {

// Calls body with the companion policy of the form.
template <class Body>
void with_policy(SortForm f, void **p, double *d, Body body)
{
    switch (f) {
    case SortForm::Keys: body(NoCompanion()); break;
    case SortForm::Pointers: body(Companion<void *>{p}); break;
    case SortForm::Doubles: body(Companion<double>{d}); break;
    }
}

struct Method {
    const char *name;
    nmtest::Sorter sort;
    bool takes_nans;  // the driver moves NaNs aside; the methods under it never see one
};

const Method kMethods[] = {
    {"radix",
     [](SortForm f, double *a, void **p, double *d, int n) {
         with_policy(f, p, d, [&](auto c) { ASSERT_TRUE(radix::sort(a, c, static_cast<size_t>(n))); });
     },
     false},
    {"in place",
     [](SortForm f, double *a, void **p, double *d, int n) { with_policy(f, p, d, [&](auto c) { in_place::sort(a, c, n); }); },
     false},
    {"heapsort",
     [](SortForm f, double *a, void **p, double *d, int n) {
         with_policy(f, p, d, [&](auto c) { in_place::heapsort_range(a, c, 0, n); });
     },
     false},
    {"driver, radix path",
     [](SortForm f, double *a, void **p, double *d, int n) {
         with_policy(f, p, d, [&](auto c) { full_sort::order(a, c, n, full_sort::Path::Radix); });
     },
     true},
    {"driver, in-place path",
     [](SortForm f, double *a, void **p, double *d, int n) {
         with_policy(f, p, d, [&](auto c) { full_sort::order(a, c, n, full_sort::Path::InPlace); });
     },
     true},
};

}  // namespace

TEST(SortPaths, EveryMethodOrdersEveryPatternAndSize)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const Method &m : kMethods)
        for (const nmtest::SortShape &s : nmtest::SortShapes())
            for (int n : {0, 1, 2, 3, 5, 17, 24, 25, 26, 129, 130, 1000, 4099, 30000})
                for (SortForm f : kSortForms) {
                    SCOPED_TRACE(std::string(m.name) + ", " + s.name + ", n = " + std::to_string(n));
                    nmtest::SortAndCheck(m.sort, f, nmtest::MakeKeys(s, n, 13u + n), true);
                }
}

TEST(SortPaths, DriverMovesNansLastOnEitherPath)
{
    for (const Method &m : kMethods) {
        if (!m.takes_nans)
            continue;
        for (int n : {1, 2, 17, 300, 5000})
            for (int every : {1, 2, 3, 40})
                for (SortForm f : kSortForms) {
                    SCOPED_TRACE(std::string(m.name) + ", n = " + std::to_string(n) + ", every " + std::to_string(every));
                    nmtest::SortAndCheck(m.sort, f, nmtest::KeysWithNaNs(n, every, 5u * n + every), true);
                }
    }
}

// The radix sort orders by bits: -0.0 comes before +0.0, and both sorts
// keep each zero's sign with its companion (checked bit for bit above);
// here the radix order of signed zeros and the extremes is checked exactly.
TEST(SortPaths, RadixOrderOfZerosAndExtremes)
{
    std::vector<double> a = {0.0, -0.0, INFINITY, -INFINITY, 4.9e-324, -4.9e-324, 0.0, -0.0, 1.0, -1.0};
    const std::vector<double> expect = {-INFINITY, -1.0, -4.9e-324, -0.0, -0.0, 0.0, 0.0, 4.9e-324, 1.0, INFINITY};
    ASSERT_TRUE(radix::sort(a.data(), NoCompanion(), a.size()));
    for (size_t i = 0; i < a.size(); i++)
        EXPECT_TRUE(nmtest::BitsEqual(a[i], expect[i])) << i;
}

// Without scratch memory the radix sort reports failure and leaves the
// arrays as they were, and the driver then sorts in place.
TEST(SortPaths, RadixWithoutMemoryChangesNothing)
{
    auto refuse = [](size_t) -> void * { return nullptr; };
    std::vector<double> keys = nmtest::MakeKeys(nmtest::SortShapes()[4], 3000, 1), a = keys, b(3000), before_b;
    for (int i = 0; i < 3000; i++)
        b[i] = i;
    before_b = b;
    EXPECT_FALSE(radix::sort(a.data(), Companion<double>{b.data()}, a.size(), refuse));
    EXPECT_TRUE(a == keys);
    EXPECT_TRUE(b == before_b);
}

namespace {

struct Job {
    std::vector<double> *a;
};

void *sort_in_place_job(void *arg)
{
    std::vector<double> &a = *static_cast<Job *>(arg)->a;
    in_place::sort(a.data(), NoCompanion(), static_cast<int>(a.size()));
    return nullptr;
}

}  // namespace

// The in-place sort recurses into the smaller part only, so even patterns
// that split badly finish on a 32 KiB stack.
TEST(SortPaths, InPlaceDepthStaysSmall)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (const char *name : {"organ pipe", "sawtooth", "two values", "random"}) {
        SCOPED_TRACE(name);
        nmtest::ChildResult r = nmtest::RunChild([name] {
            const nmtest::SortShape *shape = nullptr;
            for (const nmtest::SortShape &s : nmtest::SortShapes())
                if (std::string(s.name) == name)
                    shape = &s;
            std::vector<double> a = nmtest::MakeKeys(*shape, 300000, 2);
            Job job{&a};
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, 32 * 1024);
            pthread_t t;
            if (pthread_create(&t, &attr, sort_in_place_job, &job) != 0)
                _exit(3);
            pthread_join(t, nullptr);
            if (!std::is_sorted(a.begin(), a.end()))
                _exit(2);
        }, 120.0);
        EXPECT_TRUE(r.exited) << "signal " << r.signal << (r.timed_out ? " (timed out)" : "");
        EXPECT_EQ(r.status, 0);
    }
}
