// Sorting, extremes, scalar functions and integration over hostile values:
// nothing here ends the process, only integrate_qsimp prints (its
// non-convergence message), the sorts keep every key with its companion, and
// the results documented for the open cases hold.
#include "nuvmath.h"
#include "sweep_fills.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>

using namespace nmtest;

namespace {

// The keys after a sort must be the original keys, each with the companion it
// started with (its original index), and ascending wherever no NaN is present.
void check_sorted(const std::vector<double> &orig, const double *a, const double *idx, int n, const char *who)
{
    // Each companion must be an index in 0..n-1 that has not turned up before, so n accepted
    // entries form a permutation and no key can be lost or doubled. With n = 3, companions 2, 0, 2
    // fail at the third entry because seen[2] is already set.
    std::vector<bool> seen(n, false);
    bool nan = false;
    for (int i = 0; i < n; i++) {
        int k = static_cast<int>(idx[i]);
        // The range tests come first because seen[k] and orig[k] are indexed without a check of
        // their own. Keys are compared by bits since a NaN is unequal to itself under ==, and ==
        // would also take -0.0 for 0.0.
        bool ok = k >= 0 && k < n && !seen[k] && BitsEqual(a[i], orig[k]);
        if (!ok) {
            Check(false, who);
            return;
        }
        seen[k] = true;
        nan = nan || isnan(a[i]);
    }
    // A NaN compares false with everything, so ascending order means nothing once one is present,
    // and only the pairing is then checked. Equal neighbours pass.
    if (!nan)
        for (int i = 1; i < n; i++)
            Check(!(a[i - 1] > a[i]), who);
}

// Lengths of zero and below are handed to the sorts as they stand. INT_MIN is there because even n
// - 1 overflows for it.
const std::vector<int> kLengths = {INT_MIN, -1, 0, 1, 2, 16, 17, 40, 100};

double line(double x, double p1, double p2) { return p1 * x + p2; }
// Has a pole at x = p2. Called with p1 = 1 and p2 = 0 on an interval starting at 0, it yields an
// infinity at that end.
double wild(double x, double p1, double p2) { return p1 / (x - p2); }
double square(double x) { return x * x; }

}  // namespace

TEST(SortSweep, SortsKeepEveryKeyWithItsCompanion)
{
    Sweep(Grid(
        "quicksorts and insertion sorts",
        [](int n, int f) {
            Vec keys(n, f);
            std::vector<double> orig = keys.v;
            // check_sorted sizes a vector with its count, and a negative int would convert to a
            // huge size, so it gets the clamped value while the sorts get the raw n.
            int m = n < 0 ? 0 : n;
            for (int variant = 0; variant < 4; variant++) {
                // The sorts work in place, so every variant starts from a fresh copy of the keys.
                std::vector<double> a = orig, b(orig.size());
                std::vector<void *> p(orig.size());
                for (size_t i = 0; i < b.size(); i++) {
                    b[i] = static_cast<double>(i);
                    // The pointer only carries the index as an integer and is never dereferenced
                    // here. It is turned back into a number after the sort so that one checker
                    // serves both kinds of companion.
                    p[i] = reinterpret_cast<void *>(i);
                }
                switch (variant) {
                case 0: quicksort2d(a.data(), b.data(), n); break;
                case 1: insort2d(a.data(), b.data(), n); break;
                case 2:
                    quicksort2(a.data(), p.data(), n);
                    for (size_t i = 0; i < b.size(); i++)
                        b[i] = static_cast<double>(reinterpret_cast<size_t>(p[i]));
                    break;
                default:
                    insort2(a.data(), p.data(), n);
                    for (size_t i = 0; i < b.size(); i++)
                        b[i] = static_cast<double>(reinterpret_cast<size_t>(p[i]));
                }
                check_sorted(orig, a.data(), b.data(), m, "a sort lost a key or separated it from its companion");
            }
            // The sorts without companions are only required to return here; the order they
            // produce is not checked. Likewise, the indices from findmin and findmax are checked
            // only for n <= 0.
            std::vector<double> a = orig, c = orig;
            quicksort(a.data(), n);
            insort(c.data(), n);
            (void)findmin(a.data(), n);
            int lo = findmin(c.data(), n), hi = findmax(c.data(), n);
            if (n <= 0)
                Check(lo == 0 && hi == 0, "findmin/findmax of no entries give 0");
        },
        NoExit(), kLengths, Fills()));

    // Partial sorts of a sub-range of a 40-entry array, including empty and
    // reversed ranges, never touch entries outside lo..hi.
    Sweep(Grid(
        "partial quicksorts",
        [](int lo, int hi, int f) {
            // Both bounds are inclusive. For lo = 20 and hi = 2 every index is below lo or above
            // hi, so the check below demands that the whole array stay unchanged; lo = 0 with hi =
            // -1 does the same. Order inside the range is not checked.
            Vec keys(40, f);
            std::vector<double> a = keys.v, b(40), c = keys.v, d = keys.v;
            std::vector<void *> p(40);
            for (int i = 0; i < 40; i++) {
                b[i] = i;
                p[i] = reinterpret_cast<void *>(static_cast<size_t>(i));
            }
            partial_quicksort2d(a.data(), b.data(), lo, hi);
            partial_quicksort2(c.data(), p.data(), lo, hi);
            partial_quicksort(d.data(), lo, hi);
            for (int i = 0; i < 40; i++)
                if (i < lo || i > hi)
                    Check(BitsEqual(a[i], keys.v[i]) && BitsEqual(c[i], keys.v[i]) && BitsEqual(d[i], keys.v[i]),
                          "a partial sort changed an entry outside its range");
        },
        NoExit(), std::vector<int>{0, 3, 20}, std::vector<int>{-1, 2, 19, 22, 39}, Fills()));
}

TEST(SortSweep, ScalarFunctions)
{
    std::vector<double> xs = Reals();
    // Values on both sides of the int limits and of the rounding halves. 2147483647.5 must
    // saturate, while 2147483647.4 meets none of the conditions below and only has to return.
    xs.insert(xs.end(), {2147483647.4, 2147483647.5, 2147483648.0, -2147483648.0, -2147483648.5, -2147483649.0,
                         0.49999999999999994, -0.5, 1e10, -1e10});
    Sweep(Grid(
        "scalars",
        [](double x, double y) {
            double a = x, b = y;
            swapd(&a, &b);
            Check(BitsEqual(a, y) && BitsEqual(b, x), "swapd exchanges");
            // The operand order matters for NaN and signed zeros: a false comparison selects y, so
            // (NaN, 1) must give 1 and (1, NaN) must give NaN, while (0.0, -0.0) must give -0.0.
            Check(BitsEqual(mymaxdbl(x, y), x > y ? x : y), "mymaxdbl is x if x > y, else y");
            Check(BitsEqual(mymindbl(x, y), x < y ? x : y), "mymindbl is x if x < y, else y");
            (void)mysquare(x);
            (void)mycube(x);
            (void)mypow4(x);
            int r = myround(x);
            if (isnan(x))
                Check(r == 0, "myround(NaN) is 0");
            else if (x >= 2147483647.5)
                Check(r == INT_MAX, "myround saturates to INT_MAX");
            else if (x < -2147483648.0)
                Check(r == INT_MIN, "myround saturates to INT_MIN");
        },
        NoExit(), xs, xs));
    Sweep(Grid(
        "integer scalars",
        [](int x, int y) {
            Check(mymaxint(x, y) == (x > y ? x : y), "mymaxint");
            Check(myminint(x, y) == (x < y ? x : y), "myminint");
            // The pointers themselves are exchanged, not the integers they point to, so p must end
            // up holding the address of y.
            void *p = &x, *q = &y;
            swapc(&p, &q);
            Check(p == &y && q == &x, "swapc exchanges");
        },
        NoExit(), Ints(), std::vector<int>{INT_MIN, 0, INT_MAX}));
}

TEST(IntegrateSweep, EveryRoutineEndsWithinTheBound)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Stages 27 to 32 of trapzd evaluate 2^25 to 2^30 new points: legitimately
    // slow, and left out of the grid (stages beyond 32 are refused at once).
    std::vector<int> stages = {INT_MIN, -1, 0, 1, 2, 3, 12, 33, 40, INT_MAX};
    // The same list supplies both limits, so reversed, zero-width, infinite and NaN intervals all
    // occur.
    std::vector<double> ends = {0.0, -0.0, kDenorm, 1e-300, -1e300, 1e300, kInf, -kInf, kNaN, 1.0, -2.5};
    std::vector<double> params = {0.0, 1.0, kInf, kNaN, -1e300};
    Sweep(Grid(
        "trapzd",
        [](int n, double a, double b, double p) {
            double r = trapzd(line, p, 1.0, a, b, n);
            if (n > 32)
                Check(isnan(r), "trapzd refuses n > 32 with NaN");
        },
        NoExit(), stages, ends, ends, params));

    Batch q = Grid(
        "integrate_qsimp",
        [](double a, double b, double p) {
            (void)integrate_qsimp(line, p, 1.0, a, b);
            (void)integrate_qsimp(wild, 1.0, p, a, b);
        },
        NoExit(), ends, ends, params);
    // This text has to follow the message integrate_qsimp prints; rewording it there means
    // changing it here too. It is set on a named batch because it must be in place before Sweep
    // runs.
    q.allowed_err = {Literal("\n ERROR303: Too many iterations in routine qsimp ")};
    Sweep(q);

    Sweep(Grid(
        "integrate_romberg",
        [](double a, double b, double p) {
            (void)integrate_romberg(line, p, 1.0, a, b);
            (void)integrate_romberg(wild, 1.0, p, a, b);
        },
        NoExit(), ends, ends, params));

    // Up to 27 stages of 2^26 points each where the tolerance is never met:
    // the largest counts run with a tolerance that the smooth integrand meets.
    Sweep(Grid(
        "romberg_int",
        [](double a, double h, double eps, int maxsteps) {
            // Starts at a value that is neither 0 nor -1, so a path that returns without writing
            // the status fails the check.
            int status = 7;
            (void)romberg_int(a, h, eps, maxsteps, square, &status);
            Check(status == 0 || status == -1, "romberg_int sets its status to 0 or -1");
        },
        NoExit(), ends, ends, std::vector<double>{-1.0, 0.0, 1e-300, kNaN, kInf},
        std::vector<int>{INT_MIN, -1, 0, 1, 2, 12}));
    // A shorter list of limits for the large stage counts. Extrapolation from trapezoid sums is
    // exact for a quadratic apart from rounding, which is why square can meet 1e-6 long before the
    // stage limit on ordinary intervals.
    std::vector<double> few = {0.0, -2.5, kDenorm, 1e300, kInf, kNaN};
    Sweep(Grid(
        "romberg_int with many stages",
        [](double a, double h, int maxsteps) {
            // Only a place for the routine to write; the value is not read, so it needs no
            // starting value.
            int status;
            (void)romberg_int(a, h, 1e-6, maxsteps, square, &status);
        },
        NoExit(), few, few, std::vector<int>{27, 28, INT_MAX}));
}
