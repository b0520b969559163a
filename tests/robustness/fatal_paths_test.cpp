// Every documented way the library ends the process, each in a child: status
// 1 and exactly the documented text on each stream, nothing else.
#include "nuvmath.h"
#include "capture.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <limits.h>
#include <string.h>

#include <functional>
#include <string>

namespace {

// Checks that each listed library call ends the process with status 1 and writes exactly the
// expected text. A table pairs each call with its expected standard output and standard error. One
// loop hands the calls one at a time to nmtest::RunChild and compares the result it returns. The
// calls share two static matrices, and what a call writes there stays in its own child process.
struct FatalCase {
    const char *name;
    std::function<void()> call;
    std::string out;
    std::string err;
};

// strerror supplies the reason at run time, so the expected text follows the C library in use.
const std::string kNoMemory = std::string("\n ERROR: ") + strerror(ENOMEM) + "\n";

// Static storage for the matrices the fatal calls take: a child that ends
// through exit(1) then holds no heap block of its own (memcheck judges leaks).
struct Static2 {
    // rows points into this object's own block, at elements 0 and 2, which makes a row-major 2 x 2
    // matrix. A copied Static2 would still point into its source.
    double block[4] = {0, 0, 0, 0};
    double *rows[2] = {block, block + 2};
};
Static2 g_one, g_two;

}  // namespace

TEST(FatalPaths, EachEndsWithStatusOneAndItsExactText)
{
    // The counts overflow a 32-bit int in both directions: 65536 x 65536 is 2^32, and -2 x
    // 2147483647 is -4294967294, below INT_MIN.
    const FatalCase cases[] = {
        {"MatAlloc with an int-overflowing count", [] { MatAlloc(INT_MAX, 3); },
         "\n ERROR: Failure to allocate matrix in MatAlloc(): (2147483647 x 3)\n", kNoMemory},
        {"MatCharAlloc with an int-overflowing count", [] { MatCharAlloc(65536, 65536); },
         "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (65536 x 65536)\n", kNoMemory},
        {"MatIntInit with an int-overflowing count", [] { MatIntInit(-2, INT_MAX); },
         "\n ERROR: Failure to allocate matrix (-2 x 2147483647)\n", kNoMemory},
        {"Mat3DInit with an int-overflowing count", [] { Mat3DInit(1 << 16, 1 << 16, 2); },
         "\n ERROR: Failure to allocate pointers \n\n\n", kNoMemory},
        {"ludcmp of a negative order", [] {
             int index[1];
             double d;
             ludcmp(g_one.rows, -1, index, &d);
         },
         "", "Error Allocating Vector Memory\n"},
        {"matinv of a negative order", [] {
             int index[1];
             matinv(g_one.rows, g_two.rows, -5, index);
         },
         "", "Error Allocating Vector Memory\n"},
        {"gepp with a zero first column", [] {
             // Column 0 is zero in every row, so no row exchange can supply a pivot at k=0.
             double a[5][5] = {{0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 1, 1, 1, 1}};
             double b[5] = {1, 2, 3, 4, 5};
             gepp(a, b);
         },
         "", "Matrix A is singular (at k=0).\n"},
        {"lupp with a singular third step", [] {
             // Steps 0 and 1 find unit pivots. Column 2 is zero in every row, so the message must
             // name k=2.
             double a[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
             int perm[5];
             lupp(a, perm);
         },
         "", "Matrix A is singular (at k=2).\n"},
        {"cholesky of a NaN matrix", [] {
             // NaN compares false with every number, so a pivot test of the form "sum <= 0" alone
             // would not catch it.
             g_two.rows[0][0] = __builtin_nan("");
             double p[2];
             cholesky(g_two.rows, 2, p);
         },
         "", "\nERROR: matrix in cholesky() singular ..."},
        {"gser of a negative x", [] { gser(1.0, -1e-300); }, "", "\n ERROR15: x < 0.0 in routine gser(). \n\n"},
        {"betai of x = -inf", [] { betai(1.0, 1.0, -__builtin_inf()); }, "",
         "\n\n ERROR: 0.0 < 'x' =         -inf > 1.0 in routine betai \n"},
        {"betai of x just above 1", [] { betai(2.0, 3.0, 1.0000000000000002); }, "",
         "\n\n ERROR: 0.0 < 'x' =    1.000e+00 > 1.0 in routine betai \n"},
        {"betacf of NaN parameters", [] { betacf(__builtin_nan(""), 1.0, 0.5); }, "",
         "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n"},
        {"betai of huge parameters", [] { betai(1e12, 1e12, 0.5); }, "",
         "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n"},
    };
    for (const auto &c : cases) {
        auto r = nmtest::RunChild(c.call, 30.0);
        // A child killed by a signal has no exit status of its own, so the signal is reported
        // here.
        EXPECT_TRUE(r.exited) << c.name << " (signal " << r.signal << ")";
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}
