// The error handler: with one installed, every fatal condition of the
// library reaches it with the routine's name, the exact text the routine
// would have printed and the kind's code; nothing is printed, the call
// returns in the documented state, every piece of scratch storage is given
// back, and later calls work. Without one (or after NULL restores the
// default) the classic message and exit(1) are unchanged.
//
// Allocation failures are made by wrappers of malloc and calloc (see
// extra.cmake) that fail the k-th request from the moment they are armed;
// the same wrappers and one of free count the blocks the library holds, so
// a call that gives back less than it took is caught in every build, and
// LeakSanitizer judges the sanitizer build as a whole.
#include "nuvmath_ext.h"
#include "capture.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" void *__real_malloc(size_t size);
extern "C" void *__real_calloc(size_t count, size_t size);
extern "C" void __real_free(void *p);

namespace {

int g_fail_countdown = 0;  // 0: off; k > 0: the k-th request from now fails
long g_requests = 0;       // requests made (granted or not)
long g_live = 0;           // blocks granted minus blocks freed

bool take_request()
{
    g_requests++;
    if (g_fail_countdown > 0 && --g_fail_countdown == 0) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

}  // namespace

extern "C" void *__wrap_malloc(size_t size)
{
    if (!take_request())
        return nullptr;
    void *p = __real_malloc(size);
    if (p != nullptr)
        g_live++;
    return p;
}

extern "C" void *__wrap_calloc(size_t count, size_t size)
{
    if (!take_request())
        return nullptr;
    void *p = __real_calloc(count, size);
    if (p != nullptr)
        g_live++;
    return p;
}

extern "C" void __wrap_free(void *p)
{
    if (p != nullptr)
        g_live--;
    __real_free(p);
}

namespace {

using nmtest::Bits;
using nmtest::kNaN;
using Mat = nmtest::Matrix;

// What the handler saw. Fixed buffers: the handler allocates nothing.
struct Report {
    char routine[64];
    char message[256];
    int code;
};
Report g_reports[8];
std::atomic<int> g_report_count{0};

void Record(const char *routine, const char *message, int code)
{
    int i = g_report_count.fetch_add(1);
    if (i < 8) {
        snprintf(g_reports[i].routine, sizeof g_reports[i].routine, "%s", routine);
        snprintf(g_reports[i].message, sizeof g_reports[i].message, "%s", message);
        g_reports[i].code = code;
    }
}

// Runs the library call fn with the fail_at-th allocation failing (0: none)
// and its output captured; returns the blocks it kept.
struct Outcome {
    long kept;
    long requests;
    nmtest::Output printed;
};

// AddressSanitizer notes a refused oversized request on standard error even
// when it returns NULL as asked; that line is the sanitizer's.
std::string WithoutSanitizerNotes(const std::string &err)
{
    std::string kept;
    size_t pos = 0;
    while (pos < err.size()) {
        size_t nl = err.find('\n', pos);
        size_t end = nl == std::string::npos ? err.size() : nl + 1;
        std::string line = err.substr(pos, end - pos);
        if (!(line.rfind("==", 0) == 0 && line.find("AddressSanitizer failed to allocate") != std::string::npos))
            kept += line;
        pos = end;
    }
    return kept;
}

Outcome Guarded(int fail_at, const std::function<void()> &fn)
{
    Outcome r{};
    r.printed = nmtest::Capture([&] {
        long live = g_live, requests = g_requests;
        g_fail_countdown = fail_at;
        fn();
        g_fail_countdown = 0;
        r.kept = g_live - live;
        r.requests = g_requests - requests;
    });
    r.printed.err = WithoutSanitizerNotes(r.printed.err);
    return r;
}

class ErrorHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(nuvmath_set_error_handler(Record), nullptr);
        Forget();
        nuvmath_clear_error();
    }
    void TearDown() override { EXPECT_EQ(nuvmath_set_error_handler(nullptr), Record); }
    static void Forget() { g_report_count = 0; }

    // Exactly one report, with these values, and it is this thread's last error.
    static void ExpectReport(const char *routine, const std::string &message, int code)
    {
        ASSERT_EQ(g_report_count.load(), 1);
        EXPECT_STREQ(g_reports[0].routine, routine);
        EXPECT_EQ(g_reports[0].message, message);
        EXPECT_EQ(g_reports[0].code, code);
        EXPECT_EQ(nuvmath_last_error(), code);
    }
};

void ExpectAllNaN(const double *x, int count)
{
    for (int i = 0; i < count; i++)
        EXPECT_TRUE(isnan(x[i])) << "entry " << i;
}

// ------------------------------------------------------------------------
// Conditions that come from the arguments: each routine with the input
// that is fatal for it, the documented state afterwards, and a later call
// with good input.

struct ArgumentCase {
    const char *name;
    const char *routine;
    std::string message;
    int code;
    std::function<void()> call;   // the fatal call (library calls only)
    std::function<void()> after;  // checks the state it left
    std::function<void()> later;  // a good call, checked
};

double g_value;
void *g_pointer;
double g_five[5][5], g_five_out[5][5], g_b[5];
int g_perm[5], g_index[64];
double g_d, g_p[64];

// rows (r r r ...) of a 5 x 5 array with a zero column at step k.
void FiveWithZeroColumn(double a[5][5], int k)
{
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++)
            a[i][j] = i == j ? 2.0 : 0.0;
    a[k][k] = 0.0;
}

void FiveDiagonal(double a[5][5])
{
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++)
            a[i][j] = i == j ? i + 1.0 : 0.0;
}

// (n x n) symmetric, positive definite up to row bad, where the diagonal sum
// turns negative: 4 on the diagonal, 1 elsewhere, and -100 at (bad, bad).
void NotPositiveDefinite(double **a, int n, int bad)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = i == j ? 4.0 : 1.0;
    a[bad][bad] = -100.0;
}

TEST_F(ErrorHandler, ArgumentConditionsReachTheHandlerAndReturn)
{
    Mat m2(2), m64(64), saved64(64), y(2);
    const ArgumentCase cases[] = {
        {"MatAlloc with an int-overflowing count", "MatAlloc",
         "\n ERROR: Failure to allocate matrix in MatAlloc(): (2147483647 x 3)\n", nuvmath_error_out_of_memory,
         [] { g_pointer = MatAlloc(INT_MAX, 3); },
         [] {
             EXPECT_EQ(g_pointer, nullptr);
             EXPECT_EQ(errno, ENOMEM);
         },
         [] {
             double **m = MatAlloc(2, 3);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m[1], m[0] + 3);
             MatDestroy(&m);
         }},
        {"MatCharAlloc of a negative count", "MatCharAlloc",
         "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (-1 x 4)\n", nuvmath_error_out_of_memory,
         [] { g_pointer = MatCharAlloc(-1, 4); }, [] { EXPECT_EQ(g_pointer, nullptr); },
         [] {
             char **m = MatCharAlloc(2, 2);
             ASSERT_NE(m, nullptr);
             MatCharDestroy(&m);
         }},
        {"MatIntInit with a negative row count", "MatIntInit", "\n ERROR: Failure to allocate pointers (-2)\n",
         nuvmath_error_out_of_memory, [] { g_pointer = MatIntInit(-2, -3); },
         [] { EXPECT_EQ(g_pointer, nullptr); },
         [] {
             int **m = MatIntInit(2, 5);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m[1], m[0] + 5);
             MatIntDestroy(&m);
         }},
        {"Mat3DInit with an int-overflowing count", "Mat3DInit", "\n ERROR: Failure to allocate pointers \n\n\n",
         nuvmath_error_out_of_memory, [] { g_pointer = Mat3DInit(1 << 16, 1 << 16, 2); },
         [] { EXPECT_EQ(g_pointer, nullptr); },
         [] {
             Mat3D *a = Mat3DInit(2, 3, 4);
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->planes[1][2][3], 0.0);
             Mat3DDestroy(&a);
         }},
        {"Mat3DInit of a negative count", "Mat3DInit", "\n ERROR: Failure to allocate pointers \n\n\n",
         nuvmath_error_out_of_memory, [] { g_pointer = Mat3DInit(2, -3, 4); },
         [] { EXPECT_EQ(g_pointer, nullptr); }, [] {}},
        {"ludcmp of a negative order", "ludcmp", "Error Allocating Vector Memory\n", nuvmath_error_out_of_memory,
         [&] {
             g_d = 5.0;
             ludcmp(m2, -1, g_index, &g_d);
         },
         [] { EXPECT_EQ(g_d, 5.0); },
         [&] {
             m2[0][0] = 1, m2[0][1] = 2, m2[1][0] = 2, m2[1][1] = 4;
             ludcmp(m2, 2, g_index, &g_d);
             EXPECT_EQ(g_d, -1.0);
             EXPECT_EQ(m2[1][1], 1e-15);
         }},
        {"matinv of a negative order", "matinv", "Error Allocating Vector Memory\n", nuvmath_error_out_of_memory,
         [&] { matinv(m2, y, -5, g_index); }, [] {},
         [&] {
             m2[0][0] = 4, m2[0][1] = 7, m2[1][0] = 2, m2[1][1] = 6;
             matinv(m2, y, 2, g_index);
             EXPECT_NEAR(y[0][0], 0.6, 1e-15);
             EXPECT_NEAR(y[1][0], -0.2, 1e-15);
         }},
        {"gepp with a zero column at step 0", "gepp", "Matrix A is singular (at k=0).\n",
         nuvmath_error_zero_pivot_column,
         [] {
             FiveWithZeroColumn(g_five, 0);
             for (double &x : g_b)
                 x = 1.0;
             gepp(g_five, g_b);
         },
         [] { ExpectAllNaN(g_b, 5); },
         [] {
             FiveDiagonal(g_five);
             for (double &x : g_b)
                 x = 1.0;
             gepp(g_five, g_b);
             EXPECT_EQ(g_b[3], 0.25);
         }},
        {"mipp with a zero column at step 3", "mipp", "Matrix A is singular (at k=3).\n",
         nuvmath_error_zero_pivot_column,
         [] {
             FiveWithZeroColumn(g_five, 3);
             mipp(g_five, g_five_out);
         },
         [] { ExpectAllNaN(g_five_out[0], 25); },
         [] {
             FiveDiagonal(g_five);
             mipp(g_five, g_five_out);
             EXPECT_EQ(g_five_out[4][4], 0.2);
             EXPECT_EQ(g_five_out[0][1], 0.0);
         }},
        {"lupp with a zero column at step 2", "lupp", "Matrix A is singular (at k=2).\n",
         nuvmath_error_zero_pivot_column,
         [] {
             FiveWithZeroColumn(g_five, 2);
             lupp(g_five, g_perm);
         },
         [] {
             ExpectAllNaN(g_five[0], 25);
             // Still a permutation, whatever rows had been exchanged.
             int seen = 0;
             for (int p : g_perm)
                 seen |= 1 << p;
             EXPECT_EQ(seen, 31);
         },
         [] {
             FiveDiagonal(g_five);
             lupp(g_five, g_perm);
             for (double &x : g_b)
                 x = 1.0;
             sslu(g_five, g_perm, g_b);
             EXPECT_EQ(g_b[1], 0.5);
         }},
        {"cholesky of a 2 x 2 that is not positive definite", "cholesky",
         "\nERROR: matrix in cholesky() singular ...", nuvmath_error_not_positive_definite,
         [&] {
             m2[0][0] = 1, m2[0][1] = 2, m2[1][0] = 2, m2[1][1] = 1;
             cholesky(m2, 2, g_p);
         },
         [&] {
             ExpectAllNaN(g_p, 2);
             EXPECT_EQ(m2[0][0], 1.0);
             EXPECT_EQ(m2[0][1], 2.0);
             EXPECT_EQ(m2[1][1], 1.0);
         },
         [&] {
             m2[0][0] = 4, m2[0][1] = 2, m2[1][0] = 2, m2[1][1] = 3;
             cholesky(m2, 2, g_p);
             EXPECT_EQ(g_p[0], 2.0);
             EXPECT_EQ(g_p[1], sqrt(2.0));
             EXPECT_EQ(m2[1][0], 1.0);
             EXPECT_EQ(m2[0][1], 0.0);
         }},
        // Large enough for the tiled code paths, failing late.
        {"cholesky of a 64 x 64 that fails at row 50", "cholesky", "\nERROR: matrix in cholesky() singular ...",
         nuvmath_error_not_positive_definite,
         [&] {
             NotPositiveDefinite(m64, 64, 50);
             saved64 = m64;
             cholesky(m64, 64, g_p);
         },
         [&] {
             ExpectAllNaN(g_p, 64);
             for (int i = 0; i < 64; i++)
                 for (int j = i; j < 64; j++)
                     ASSERT_EQ(Bits(m64[i][j]), Bits(saved64[i][j])) << i << ", " << j;
         },
         [&] {
             NotPositiveDefinite(m64, 64, 50);
             m64[50][50] = 4.0;
             cholesky(m64, 64, g_p);
             EXPECT_EQ(g_p[0], 2.0);
             EXPECT_EQ(m64[0][63], 0.0);
         }},
        {"cholesky of a NaN", "cholesky", "\nERROR: matrix in cholesky() singular ...",
         nuvmath_error_not_positive_definite,
         [&] {
             m2[0][0] = kNaN, m2[0][1] = 0, m2[1][1] = 1;
             cholesky(m2, 2, g_p);
         },
         [] { ExpectAllNaN(g_p, 2); }, [] {}},
        {"gser of a negative x", "gser", "\n ERROR15: x < 0.0 in routine gser(). \n\n", nuvmath_error_domain,
         [] { g_value = gser(1.0, -1e-300); }, [] { EXPECT_TRUE(isnan(g_value)); },
         [] { EXPECT_NEAR(gser(1.0, 0.5), 1.0 - exp(-0.5), 1e-9); }},
        {"betai of x = -inf", "betai", "\n\n ERROR: 0.0 < 'x' =         -inf > 1.0 in routine betai \n",
         nuvmath_error_domain, [] { g_value = betai(1.0, 1.0, -__builtin_inf()); },
         [] { EXPECT_TRUE(isnan(g_value)); }, [] { EXPECT_NEAR(betai(1.0, 1.0, 0.25), 0.25, 1e-15); }},
        {"betai of x just above 1", "betai", "\n\n ERROR: 0.0 < 'x' =    1.000e+00 > 1.0 in routine betai \n",
         nuvmath_error_domain, [] { g_value = betai(2.0, 3.0, 1.0000000000000002); },
         [] { EXPECT_TRUE(isnan(g_value)); }, [] { EXPECT_EQ(betai(2.0, 3.0, 1.0), 1.0); }},
        {"betacf of NaN parameters", "betacf", "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n",
         nuvmath_error_no_convergence, [] { g_value = betacf(kNaN, 1.0, 0.5); },
         [] { EXPECT_TRUE(isnan(g_value)); }, [] { EXPECT_NEAR(betacf(1.0, 1.0, 0.5), 2.0, 1e-14); }},
        // The fraction is betacf's; betai passes its NaN on.
        {"betai of huge parameters", "betacf", "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n",
         nuvmath_error_no_convergence, [] { g_value = betai(1e12, 1e12, 0.5); },
         [] { EXPECT_TRUE(isnan(g_value)); }, [] { EXPECT_NEAR(betai(3.0, 3.0, 0.5), 0.5, 1e-15); }},
    };
    for (const ArgumentCase &c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        nuvmath_clear_error();
        errno = 0;
        Outcome r = Guarded(0, c.call);
        ExpectReport(c.routine, c.message, c.code);
        EXPECT_EQ(r.kept, 0) << "blocks not given back";
        EXPECT_EQ(r.printed.out, "");
        EXPECT_EQ(r.printed.err, "");
        c.after();
        // The process goes on: a good call works, reports nothing and
        // leaves the last error as it was until it is cleared.
        Forget();
        Outcome later = Guarded(0, c.later);
        EXPECT_EQ(g_report_count.load(), 0);
        EXPECT_EQ(later.kept, 0);
        EXPECT_EQ(nuvmath_last_error(), c.code);
        nuvmath_clear_error();
        EXPECT_EQ(nuvmath_last_error(), nuvmath_error_none);
    }
}

// ------------------------------------------------------------------------
// Exhausted memory at every request a routine makes. For each k the k-th
// request fails: either the routine reports it (the message of one of its
// own requests, or of the allocation routine it called) and returns in the
// documented state, or the request was a kernel's working buffer, which the
// kernels do without, and the result is the unfailed one bit for bit. Every
// listed message must turn up for some k, and no k may leave a block behind.

struct Site {
    const char *routine;
    const char *message;
};

struct AllocationCase {
    const char *name;
    std::function<void()> prepare;               // fresh inputs; outputs set to sentinels
    std::function<void()> call;                  // the library call
    std::function<std::vector<double>()> state;  // every output, the return value included
    std::function<void()> failed;                // checks the state after a reported failure
    std::vector<Site> sites;
};

constexpr double kSentinel = 7.25;

std::vector<double> Flatten(double **m, int rows, int cols)
{
    std::vector<double> v;
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            v.push_back(m[i][j]);
    return v;
}

void ExpectSameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(nmtest::BitsEqual(a.data(), b.data(), static_cast<int>(a.size())));
}

void Fill(double **m, int n, double x)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            m[i][j] = x;
}

// A symmetric positive definite n x n matrix with distinct eigenvalues.
void Spd(double **m, int n)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            m[i][j] = i == j ? n + 1.0 + i : 1.0 / (1.0 + i + j);
}

const char *kMatAllocBlock4 = "\n ERROR: Failure to allocate matrix in MatAlloc(): (4 x 4)\n";
const char *kMatAllocRows4 = "\n ERROR: Failure to allocate row pointers in MatAlloc(): (4)\n";
const char *kMatAllocBlock3 = "\n ERROR: Failure to allocate matrix in MatAlloc(): (3 x 3)\n";
const char *kMatAllocRows3 = "\n ERROR: Failure to allocate row pointers in MatAlloc(): (3)\n";

TEST_F(ErrorHandler, ExhaustedMemoryAtEveryRequest)
{
    constexpr int n = 4;
    Mat a(n), b(n), out(n), out2(n), saved(n);
    static double eval[n], vec[n];
    static int index[n];
    static double **made;
    static char **made_char;
    static int **made_int;
    static Mat3D *made_3d;

    auto untouched = [&](double **m) {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                ASSERT_EQ(m[i][j], kSentinel);
    };
    auto same_as_saved = [&](double **m) { ExpectSameBits(Flatten(m, n, n), Flatten(saved, n, n)); };

    const AllocationCase cases[] = {
        {"MatAlloc", [] {}, [] { made = MatAlloc(n, n); },
         [] {
             std::vector<double> v = {made == nullptr ? 0.0 : 1.0};
             MatDestroy(&made);
             return v;
         },
         [] { EXPECT_EQ(made, nullptr); }, {{"MatAlloc", kMatAllocBlock4}, {"MatAlloc", kMatAllocRows4}}},
        {"MatCharAlloc", [] {}, [] { made_char = MatCharAlloc(2, 3); },
         [] {
             std::vector<double> v = {made_char == nullptr ? 0.0 : 1.0};
             MatCharDestroy(&made_char);
             return v;
         },
         [] { EXPECT_EQ(made_char, nullptr); },
         {{"MatCharAlloc", "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (2 x 3)\n"},
          {"MatCharAlloc", "\n ERROR: Failure to allocate row pointers in MatCharAlloc(): (2)\n"}}},
        {"MatIntInit", [] {}, [] { made_int = MatIntInit(2, 3); },
         [] {
             std::vector<double> v = {made_int == nullptr ? 0.0 : 1.0};
             MatIntDestroy(&made_int);
             return v;
         },
         [] { EXPECT_EQ(made_int, nullptr); },
         {{"MatIntInit", "\n ERROR: Failure to allocate matrix (2 x 3)\n"},
          {"MatIntInit", "\n ERROR: Failure to allocate pointers (2)\n"}}},
        // Four requests, all with the one message.
        {"Mat3DInit", [] {}, [] { made_3d = Mat3DInit(2, 3, 4); },
         [] {
             std::vector<double> v = {made_3d == nullptr ? 0.0 : 1.0};
             if (made_3d != nullptr)
                 Mat3DDestroy(&made_3d);
             return v;
         },
         [] { EXPECT_EQ(made_3d, nullptr); }, {{"Mat3DInit", "\n ERROR: Failure to allocate pointers \n\n\n"}}},
        {"ludcmp",
         [&] {
             Spd(a, n);
             saved = a;
             g_d = kSentinel;
             for (int &i : index)
                 i = -7;
         },
         [&] { ludcmp(a, n, index, &g_d); },
         [&] {
             std::vector<double> v = Flatten(a, n, n);
             v.push_back(g_d);
             for (int i : index)
                 v.push_back(i);
             return v;
         },
         [&] {
             same_as_saved(a);
             EXPECT_EQ(g_d, kSentinel);
             EXPECT_EQ(index[0], -7);
         },
         {{"ludcmp", "Error Allocating Vector Memory\n"}}},
        {"matinv",
         [&] {
             Spd(a, n);
             saved = a;
             Fill(out, n, kSentinel);
             for (int &i : index)
                 i = -7;
         },
         [&] { matinv(a, out, n, index); },
         [&] {
             std::vector<double> v = Flatten(a, n, n);
             std::vector<double> y = Flatten(out, n, n);
             v.insert(v.end(), y.begin(), y.end());
             for (int i : index)
                 v.push_back(i);
             return v;
         },
         [&] {
             same_as_saved(a);
             untouched(out);
             EXPECT_EQ(index[0], -7);
         },
         {{"matinv", "Error Allocating Vector Memory\n"}, {"ludcmp", "Error Allocating Vector Memory\n"}}},
        {"MatSymLnDet", [&] { Spd(a, n); }, [&] { g_value = MatSymLnDet(a, n); },
         [] { return std::vector<double>{g_value}; }, [] { EXPECT_TRUE(isnan(g_value)); },
         {{"MatSymLnDet", "\n ERROR: Failure to allocate array in MatSymLnDet(): (4)\n"},
          {"MatAlloc", kMatAllocBlock4},
          {"MatAlloc", kMatAllocRows4},
          {"EigenGSL", "\n ERROR: Failure to allocate array in EigenGSL(): (16)\n"}}},
        {"EigenvalsGSL",
         [&] {
             Spd(a, n);
             for (double &x : eval)
                 x = kSentinel;
         },
         [&] { EigenvalsGSL(a, n, eval); }, [] { return std::vector<double>(eval, eval + n); },
         [] {
             for (double x : eval)
                 EXPECT_EQ(x, kSentinel);
         },
         {{"EigenvalsGSL", "\n ERROR: Failure to allocate array in EigenvalsGSL(): (16)\n"}}},
        {"EigenGSL",
         [&] {
             Spd(a, n);
             Fill(out, n, kSentinel);
             for (double &x : eval)
                 x = kSentinel;
         },
         [&] { EigenGSL(a, n, eval, out, 0); },
         [&] {
             std::vector<double> v(eval, eval + n);
             std::vector<double> e = Flatten(out, n, n);
             v.insert(v.end(), e.begin(), e.end());
             return v;
         },
         [&] {
             untouched(out);
             EXPECT_EQ(eval[0], kSentinel);
         },
         {{"EigenGSL", "\n ERROR: Failure to allocate array in EigenGSL(): (16)\n"}}},
        {"PseudoinvSymGSL",
         [&] {
             Spd(a, n);
             Fill(out, n, kSentinel);
         },
         [&] { PseudoinvSymGSL(a, out, n, 0.0); }, [&] { return Flatten(out, n, n); }, [&] { untouched(out); },
         {{"MatAlloc", kMatAllocBlock4},
          {"MatAlloc", kMatAllocRows4},
          {"PseudoinvSymGSL", "\n ERROR: Failure to allocate array in PseudoinvSymGSL(): (4)\n"}}},
        {"InvSymEigenOp",
         [&] {
             Spd(a, n);
             Fill(out, n, kSentinel);
             Fill(out2, n, kSentinel);
             for (double &x : eval)
                 x = kSentinel;
         },
         [&] { g_value = InvSymEigenOp(out, a, n, eval, out2, 0.0); },
         [&] {
             std::vector<double> v = Flatten(out, n, n);
             std::vector<double> e = Flatten(out2, n, n);
             v.insert(v.end(), e.begin(), e.end());
             v.insert(v.end(), eval, eval + n);
             v.push_back(g_value);
             return v;
         },
         [&] {
             EXPECT_TRUE(isnan(g_value));
             untouched(out);
             untouched(out2);
             EXPECT_EQ(eval[0], kSentinel);
         },
         {{"MatAlloc", kMatAllocBlock4}, {"MatAlloc", kMatAllocRows4}}},
        {"MatMultGenIp",
         [&] {
             Spd(a, n);
             Spd(b, n);
             saved = a;
         },
         [&] { MatMultGenIp(a, n, n, b, n); }, [&] { return Flatten(a, n, n); }, [&] { same_as_saved(a); },
         {{"MatAlloc", kMatAllocBlock4}, {"MatAlloc", kMatAllocRows4}}},
        {"MatTransMultGenIp",
         [&] {
             Spd(a, n);
             Spd(b, n);
             b[0][3] = 9.0;
             saved = a;
         },
         [&] { MatTransMultGenIp(a, n, n, b, n); }, [&] { return Flatten(a, n, n); }, [&] { same_as_saved(a); },
         {{"MatAlloc", kMatAllocBlock4}, {"MatAlloc", kMatAllocRows4}}},
        {"cholesky (working buffers only)", [&] { Spd(a, n); }, [&] { cholesky(a, n, vec); },
         [&] {
             std::vector<double> v = Flatten(a, n, n);
             v.insert(v.end(), vec, vec + n);
             return v;
         },
         [] { ADD_FAILURE() << "cholesky has no fatal allocation"; }, {}},
    };
    for (const AllocationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The unfailed call, once: its result and how many requests it makes
        // (state() releases what an allocation routine made).
        c.prepare();
        Forget();
        const long live = g_live;
        Outcome clean = Guarded(0, c.call);
        ASSERT_EQ(g_report_count.load(), 0);
        const std::vector<double> reference = c.state();
        EXPECT_EQ(g_live, live);
        ASSERT_GE(clean.requests, static_cast<long>(c.sites.size()));

        std::vector<bool> seen(c.sites.size(), false);
        for (int k = 1; k <= clean.requests; k++) {
            SCOPED_TRACE("request " + std::to_string(k) + " of " + std::to_string(clean.requests));
            c.prepare();
            Forget();
            nuvmath_clear_error();
            Outcome r = Guarded(k, c.call);
            EXPECT_EQ(r.kept, 0) << "blocks not given back";
            EXPECT_EQ(r.printed.out, "");
            EXPECT_EQ(r.printed.err, "");
            if (g_report_count.load() == 0) {
                ExpectSameBits(c.state(), reference);
                EXPECT_EQ(nuvmath_last_error(), nuvmath_error_none);
                continue;
            }
            ASSERT_EQ(g_report_count.load(), 1);
            EXPECT_EQ(g_reports[0].code, nuvmath_error_out_of_memory);
            EXPECT_EQ(nuvmath_last_error(), nuvmath_error_out_of_memory);
            bool known = false;
            for (size_t s = 0; s < c.sites.size(); s++)
                if (strcmp(g_reports[0].routine, c.sites[s].routine) == 0 &&
                    strcmp(g_reports[0].message, c.sites[s].message) == 0) {
                    known = true;
                    seen[s] = true;
                }
            EXPECT_TRUE(known) << g_reports[0].routine << ": " << g_reports[0].message;
            c.failed();
            c.state();  // releases what an allocation routine made
        }
        for (size_t s = 0; s < c.sites.size(); s++)
            EXPECT_TRUE(seen[s]) << "never reported: " << c.sites[s].routine << ": " << c.sites[s].message;

        // Later calls work and give the unfailed result.
        c.prepare();
        Forget();
        Guarded(0, c.call);
        EXPECT_EQ(g_report_count.load(), 0);
        ExpectSameBits(c.state(), reference);
        EXPECT_EQ(g_live, live);
    }
}

// The rotation routines: 3 x 3 scratch, and printing that must not happen
// when the scratch cannot be had.
TEST_F(ErrorHandler, RotationScratchFailures)
{
    Mat r(3), saved(3);
    const Site closest[] = {{"MatAlloc", kMatAllocBlock3},
                            {"MatAlloc", kMatAllocRows3},
                            {"ClosestRotMatIp", "\n ERROR: Failure to allocate array in ClosestRotMatIp(): (3)\n"}};
    // The five requests of its own come before GSL's, which are not ours.
    for (int k = 1; k <= 5; k++) {
        SCOPED_TRACE(k);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                r[i][j] = i == j ? 2.0 : 0.5;
        saved = r;
        Forget();
        Outcome run = Guarded(k, [&] { ClosestRotMatIp(r); });
        EXPECT_EQ(run.kept, 0);
        EXPECT_EQ(run.printed.out, "");
        EXPECT_EQ(run.printed.err, "");
        ASSERT_EQ(g_report_count.load(), 1);
        const Site &s = closest[k <= 4 ? (k - 1) % 2 : 2];
        EXPECT_STREQ(g_reports[0].routine, s.routine);
        EXPECT_STREQ(g_reports[0].message, s.message);
        EXPECT_EQ(g_reports[0].code, nuvmath_error_out_of_memory);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_EQ(Bits(r[i][j]), Bits(saved[i][j]));
    }
    Forget();
    Outcome ok = Guarded(0, [&] { ClosestRotMatIp(r); });
    EXPECT_EQ(g_report_count.load(), 0);
    EXPECT_NE(ok.printed.out, "");  // printed before and after, as always
    EXPECT_EQ(ok.kept, 0);
    EXPECT_NEAR(r[0][0] * r[0][0] + r[1][0] * r[1][0] + r[2][0] * r[2][0], 1.0, 1e-15);

    // VerifyRotMat: no check without the scratch matrix, so R does not pass,
    // silently.
    Mat3Ident(r);
    for (int k = 1; k <= 2; k++) {
        SCOPED_TRACE(k);
        Forget();
        int result = -1;
        Outcome run = Guarded(k, [&] { result = VerifyRotMat(r, 1e-12); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(run.kept, 0);
        EXPECT_EQ(run.printed.out, "");
        ASSERT_EQ(g_report_count.load(), 1);
        EXPECT_STREQ(g_reports[0].routine, "MatAlloc");
        EXPECT_STREQ(g_reports[0].message, k == 1 ? kMatAllocBlock3 : kMatAllocRows3);
    }
    Forget();
    int result = -1;
    Outcome run = Guarded(0, [&] { result = VerifyRotMat(r, 1e-12); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(run.requests, 2);
    EXPECT_EQ(g_report_count.load(), 0);
}

// ------------------------------------------------------------------------
// The interface itself.

void Ignore(const char *, const char *, int) {}

TEST_F(ErrorHandler, SetReturnsThePreviousAndNullRestoresTheDefault)
{
    nuvmath_error_handler *other = Ignore;
    EXPECT_EQ(nuvmath_set_error_handler(other), Record);
    EXPECT_EQ(nuvmath_set_error_handler(Record), other);

    // NULL restores the classic behaviour exactly: the message and exit(1).
    nmtest::ChildResult r = nmtest::RunChild([] {
        nuvmath_set_error_handler(nullptr);
        double a[5][5], b[5] = {1, 1, 1, 1, 1};
        FiveWithZeroColumn(a, 1);
        gepp(a, b);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Matrix A is singular (at k=1).\n");
    EXPECT_EQ(g_report_count.load(), 0);

    r = nmtest::RunChild([] {
        nuvmath_set_error_handler(nullptr);
        MatAlloc(-1, 4);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n ERROR: Failure to allocate matrix in MatAlloc(): (-1 x 4)\n");
    EXPECT_EQ(r.err, std::string("\n ERROR: ") + strerror(ENOMEM) + "\n");

    // With the handler the same calls return, and the child ends normally.
    r = nmtest::RunChild([] {
        double a[5][5], b[5] = {1, 1, 1, 1, 1};
        FiveWithZeroColumn(a, 1);
        gepp(a, b);
        if (g_report_count.load() != 1 || nuvmath_last_error() != nuvmath_error_zero_pivot_column)
            _exit(3);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// The handler is the process's; the last error is each thread's own.
TEST_F(ErrorHandler, LastErrorIsPerThreadAndTheHandlerServesEveryThread)
{
    constexpr int kThreads = 6, kRounds = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([t, &wrong] {
            nuvmath_clear_error();
            for (int i = 0; i < kRounds; i++) {
                if (t % 2 == 0) {
                    // gser's domain error, then a good call: the code stays.
                    if (!isnan(gser(1.0, -1.0)) || nuvmath_last_error() != nuvmath_error_domain)
                        wrong++;
                    if (isnan(gser(1.0, 0.5)) || nuvmath_last_error() != nuvmath_error_domain)
                        wrong++;
                } else if (nuvmath_last_error() != nuvmath_error_none || isnan(betai(2.0, 2.0, 0.5))) {
                    wrong++;  // this thread has met no error of its own
                }
            }
            if (t % 2 == 0) {
                nuvmath_clear_error();
                if (nuvmath_last_error() != nuvmath_error_none)
                    wrong++;
            }
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_report_count.load(), kThreads / 2 * kRounds);
    EXPECT_EQ(nuvmath_last_error(), nuvmath_error_none);  // nothing on this thread
}

}  // namespace
