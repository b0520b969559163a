// The scratch arrays the library takes with malloc outside the matrix
// allocators: when one cannot be had, the process ends as for a matrix, with
// perror("\n ERROR") on standard error, a message naming the routine and the
// element count on standard output, and status 1. The failures are made by a
// malloc wrapper (see extra.cmake) armed inside a child process.
#include "nuvmath.h"
#include "capture.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <math.h>
#include <stddef.h>

#include <string>

extern "C" void *__real_malloc(size_t size);

namespace {

// 0: off. k > 0: the k-th malloc call from now fails with ENOMEM.
int g_fail_countdown = 0;

}  // namespace

extern "C" void *__wrap_malloc(size_t size)
{
    if (g_fail_countdown > 0 && --g_fail_countdown == 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_malloc(size);
}

namespace {

double **g_m;  // an identity of order 4, made in the parent
double **g_out;

struct Case {
    const char *name;
    int fail_at;  // which malloc call fails (0: none armed)
    void (*call)();
    const char *out;
};

}  // namespace

TEST(AllocationFailure, ScratchArraysEndTheProcess)
{
    g_m = MatAlloc(4, 4);
    g_out = MatAlloc(4, 4);
    for (int i = 0; i < 4; i++)
        g_m[i][i] = 1;
    static double eval[4];
    const Case cases[] = {
        {"EigenvalsGSL copy", 1, [] { EigenvalsGSL(g_m, 4, eval); },
         "\n ERROR: Failure to allocate array in EigenvalsGSL(): (16)\n"},
        {"EigenGSL copy", 1, [] { EigenGSL(g_m, 4, eval, g_out, 0); },
         "\n ERROR: Failure to allocate array in EigenGSL(): (16)\n"},
        {"MatSymLnDet eigenvalues", 1, [] { MatSymLnDet(g_m, 4); },
         "\n ERROR: Failure to allocate array in MatSymLnDet(): (4)\n"},
        // After the row pointers of its two scratch matrices.
        {"PseudoinvSymGSL singular values", 3, [] { PseudoinvSymGSL(g_m, g_out, 4, 0.0); },
         "\n ERROR: Failure to allocate array in PseudoinvSymGSL(): (4)\n"},
        {"ClosestRotMatIp singular values", 3, [] { ClosestRotMatIp(g_m); },
         "\n ERROR: Failure to allocate array in ClosestRotMatIp(): (3)\n"},
        // 46341^2 overflows int: refused before any request, the count shown
        // as int arithmetic wraps it.
        {"EigenvalsGSL count overflow", 0, [] { EigenvalsGSL(g_m, 46341, eval); },
         "\n ERROR: Failure to allocate array in EigenvalsGSL(): (-2147479015)\n"},
        {"EigenGSL count overflow", 0, [] { EigenGSL(g_m, 65536, eval, g_out, 0); },
         "\n ERROR: Failure to allocate array in EigenGSL(): (0)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int fail_at = c.fail_at;
        auto call = c.call;
        nmtest::ChildResult r = nmtest::RunChild([fail_at, call] {
            g_fail_countdown = fail_at;
            call();
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "\n ERROR: Cannot allocate memory\n");
    }
    MatDestroy(&g_m);
    MatDestroy(&g_out);
}

// Unarmed, the wrapper is transparent: the same calls complete.
TEST(AllocationFailure, UnarmedCallsComplete)
{
    double **m = MatAlloc(3, 3);
    for (int i = 0; i < 3; i++)
        m[i][i] = 2;
    EXPECT_DOUBLE_EQ(MatSymLnDet(m, 3), 3 * log(2.0));
    nmtest::Output o = nmtest::Capture([&] { ClosestRotMatIp(m); });
    EXPECT_EQ(o.err, "");
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, 1e-15);
    MatDestroy(&m);
}
