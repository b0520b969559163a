// The product kernel, on every code path (nmtest::EveryPath), against the
// plain loop written out here: each element starts at 0.0 (or at its value on
// entry) and adds a(i, l) * b(l, j) for increasing l. Results must agree bit
// for bit (any NaN matching any NaN), on awkward sizes and shapes, the thin
// and small shapes of the direct tiling, transposed and scaled factors, the
// lower part alone, accumulation into C as it stands, rows of C that share
// storage, and data with zeros, negative zeros, infinities and NaNs.
#include "kernels/gemm.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"
#include "paths.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nuvmath::kernels;
using nmtest::Matrix;
using nmtest::Scattered;

namespace {

using GemmFn = void(double *const *, int, int, int, const Operand &, const Operand &, Region, Start);

const auto kPaths = NMTEST_PATHS_OF(GemmFn, gemm);

// The stated order, written without any cleverness.
void reference(double *const *C, int m, int n, int k, const Matrix &A, bool at, const std::vector<double> *s,
               const Matrix &B, bool bt, bool lower, bool current)
{
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++) {
            if (lower && j > i)
                continue;
            if (!current)
                C[i][j] = 0.0;
            for (int l = 0; l < k; l++) {
                double a = at ? A[l][i] : A[i][l];
                if (s)
                    a = a * (*s)[l];
                double b = bt ? B[j][l] : B[l][j];
                C[i][j] = C[i][j] + a * b;
            }
        }
}

struct Case {
    int m, n, k;
    bool at = false, bt = false;  // a or b transposed
    bool scaled = false;          // a carries a scale
    bool lower = false;           // Region::lower
    double awkward = 0.0;         // share of zeros, infinities and NaNs
    bool current = false;         // Start::current: add to C as it stands
};

std::string describe(const Case &c)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "m=%d n=%d k=%d%s%s%s%s%s awkward=%g", c.m, c.n, c.k, c.at ? " a^T" : "",
                  c.bt ? " b^T" : "", c.scaled ? " scaled" : "", c.lower ? " lower" : "",
                  c.current ? " from current" : "", c.awkward);
    return buf;
}

void check(GemmFn *fn, const Case &c, unsigned seed)
{
    SCOPED_TRACE(describe(c));
    std::mt19937_64 rng(seed);
    Matrix A = Scattered(c.at ? c.k : c.m, c.at ? c.m : c.k), B = Scattered(c.bt ? c.n : c.k, c.bt ? c.k : c.n);
    nmtest::FillMixed(A, rng, c.awkward);
    nmtest::FillMixed(B, rng, c.awkward);
    std::vector<double> s(c.k > 0 ? c.k : 1);
    Matrix sm = Scattered(1, c.k > 0 ? c.k : 1);
    nmtest::FillMixed(sm, rng, c.awkward);
    for (int l = 0; l < c.k; l++)
        s[l] = sm.at(0, l);

    // C's initial contents (awkward values too): the start of every sum with
    // Start::current, and what the elements the kernel must not touch (the
    // upper part in Region::lower) keep. Guard elements around the rows must
    // keep their value as well.
    Matrix initial = Scattered(c.m, c.n);
    nmtest::FillMixed(initial, rng, c.awkward > 0 ? c.awkward : 0.05);
    Matrix want = initial;
    reference(want.p(), c.m, c.n, c.k, A, c.at, c.scaled ? &s : nullptr, B, c.bt, c.lower, c.current);
    Operand a{A.p(), c.at, c.scaled ? s.data() : nullptr}, b{B.p(), c.bt, nullptr};
    Matrix got = initial;
    fn(got.p(), c.m, c.n, c.k, a, b, c.lower ? Region::lower : Region::full, c.current ? Start::current : Start::zero);
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(got, want));
    EXPECT_TRUE(got.GuardsIntact());
}

class GemmKernel : public nmtest::EveryPath<GemmFn> {};

}  // namespace

KERNEL_PATHS(GemmKernel, kPaths);

TEST_P(GemmKernel, SmallKnownProducts)
{
    // (1 2 3; 4 5 6) (7 8; 9 10; 11 12) = (58 64; 139 154), and the same
    // from the transposed first factor (1 4; 2 5; 3 6).
    Matrix A = Scattered(2, 3), At = Scattered(3, 2), B = Scattered(3, 2), C = Scattered(2, 2, -1.0);
    double av[] = {1, 2, 3, 4, 5, 6}, bv[] = {7, 8, 9, 10, 11, 12};
    for (int e = 0; e < 6; e++) {
        A.at(e / 3, e % 3) = av[e];
        At.at(e % 3, e / 3) = av[e];
        B.at(e / 2, e % 2) = bv[e];
    }
    kernel()(C.p(), 2, 2, 3, {A.p(), false, nullptr}, {B.p(), false, nullptr}, Region::full, Start::zero);
    EXPECT_EQ(C.at(0, 0), 58.0);
    EXPECT_EQ(C.at(0, 1), 64.0);
    EXPECT_EQ(C.at(1, 0), 139.0);
    EXPECT_EQ(C.at(1, 1), 154.0);
    Matrix D = Scattered(2, 2, -1.0);
    kernel()(D.p(), 2, 2, 3, {At.p(), true, nullptr}, {B.p(), false, nullptr}, Region::full, Start::zero);
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(D, C));

    // U diag(S) V with U = I, S = (2, 3), V all ones: rows (2 2) and (3 3).
    Matrix U = Scattered(2, 2), V = Scattered(2, 2, 1.0), E = Scattered(2, 2, 9.0);
    U.at(0, 0) = U.at(1, 1) = 1.0;
    double S[] = {2.0, 3.0};
    kernel()(E.p(), 2, 2, 2, {U.p(), false, S}, {V.p(), false, nullptr}, Region::full, Start::zero);
    EXPECT_EQ(E.at(0, 0), 2.0);
    EXPECT_EQ(E.at(0, 1), 2.0);
    EXPECT_EQ(E.at(1, 0), 3.0);
    EXPECT_EQ(E.at(1, 1), 3.0);
}

TEST_P(GemmKernel, NoFusedMultiplyAddAndSumsStartAtPositiveZero)
{
    // -1*1 + (1 + 2^-30)(1 - 2^-30): the second product rounds to 1, so
    // the sum is exactly 0; a fused multiply-add would leave -2^-60.
    // Every element of a 9 x 9 result gets this sum, so full tiles and
    // edge tiles are both exercised.
    const int n = 9;
    Matrix A = Scattered(n, 2), B = Scattered(2, n), C = Scattered(n, n, 5.0);
    for (int i = 0; i < n; i++) {
        A.at(i, 0) = -1.0;
        A.at(i, 1) = 1.0 + std::ldexp(1.0, -30);
        B.at(0, i) = 1.0;
        B.at(1, i) = 1.0 - std::ldexp(1.0, -30);
    }
    kernel()(C.p(), n, n, 2, {A.p(), false, nullptr}, {B.p(), false, nullptr}, Region::full, Start::zero);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(C.at(i, j), 0.0)) << i << "," << j << ": " << C.at(i, j);

    // Products that are all -0.0 sum to +0.0, because the sum starts at
    // +0.0; and with k = 0 every element becomes +0.0.
    Matrix Z = Scattered(n, 3, -0.0), P = Scattered(3, n, 1.0), R = Scattered(n, n, 5.0);
    kernel()(R.p(), n, n, 3, {Z.p(), false, nullptr}, {P.p(), false, nullptr}, Region::full, Start::zero);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(R.at(i, j), 0.0)) << i << "," << j;
    Matrix K = Scattered(n, n, 5.0);
    kernel()(K.p(), n, n, 0, {Z.p(), false, nullptr}, {P.p(), false, nullptr}, Region::lower, Start::zero);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(K.at(i, j), j <= i ? 0.0 : 5.0)) << i << "," << j;
}

TEST_P(GemmKernel, AwkwardSquareSizesEveryForm)
{
    const int sizes[] = {1, 2, 3, 5, 17, 63, 64, 65, 257};
    unsigned seed = 1;
    for (int s : sizes) {
        // The forms the library's products use: A*B, A^T*B, U*diag(S)*V,
        // V*diag(s)*U^T, and its lower part for symmetric reconstructions.
        check(kernel(), {.m = s, .n = s, .k = s}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .at = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .scaled = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .bt = true, .scaled = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .bt = true, .scaled = true, .lower = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .at = true, .bt = true, .lower = true}, seed++);
    }
}

TEST_P(GemmKernel, NonSquareShapes)
{
    const Case cases[] = {
        {.m = 3, .n = 65, .k = 17},
        {.m = 65, .n = 3, .k = 257, .at = true},
        {.m = 17, .n = 257, .k = 5, .bt = true, .scaled = true},
        {.m = 1, .n = 1000, .k = 3},
        {.m = 257, .n = 1, .k = 64, .at = true, .scaled = true},
        {.m = 7, .n = 9, .k = 513},   // three blocks of l
        {.m = 100, .n = 530, .k = 300, .scaled = true}, // columns past one column block
        {.m = 70, .n = 2100, .k = 20, .at = true, .bt = true},   // and past the widest one
        {.m = 200, .n = 63, .k = 100, .bt = true, .scaled = true, .lower = true},    // lower part of a tall result
        {.m = 63, .n = 200, .k = 100, .lower = true},  // and of a wide one
        {.m = 5, .n = 5, .k = 0},
        {.m = 0, .n = 5, .k = 5},
        {.m = 5, .n = 0, .k = 5},
        // Large in each dimension in turn, in the forms the public products
        // use: A*B, A^T*B, and U*diag(S)*V added to a cleared C.
        {.m = 1000, .n = 1000, .k = 7, .scaled = true, .current = true},
        {.m = 1000, .n = 3, .k = 1000, .at = true},
        {.m = 5, .n = 1000, .k = 1000},
        {.m = 1000, .n = 17, .k = 65},
    };
    unsigned seed = 100;
    for (const Case &c : cases)
        check(kernel(), c, seed++);
}

// The shapes that take the direct tiling, with few rows or columns: the
// superposition's A^T*B with A, B N x 3; rotating N points (N x 3 times
// 3 x 3); 3 x N times N x k; and one side at most 8 with a long sum; at the
// lengths around the tiles' edges and up to a million terms, with zeros,
// signed zeros, infinities and NaNs among the data, from zero and from C.
TEST_P(GemmKernel, SkinnyShapes)
{
    unsigned seed = 700;
    for (int N : {1, 2, 3, 7, 8, 9, 1000, 1000000}) {
        const double awkward = N < 1000 ? 0.1 : 0.001;
        check(kernel(), {.m = 3, .n = 3, .k = N, .at = true}, seed++);
        check(kernel(), {.m = 3, .n = 3, .k = N, .at = true, .awkward = awkward}, seed++);
        check(kernel(), {.m = N, .n = 3, .k = 3}, seed++);
        check(kernel(), {.m = N, .n = 3, .k = 3, .awkward = awkward}, seed++);
        check(kernel(), {.m = 3, .n = 5, .k = N, .awkward = awkward}, seed++);
    }
    const Case cases[] = {
        {.m = 8, .n = 1000, .k = 2000},                         // m = 8, many columns
        {.m = 5, .n = 37, .k = 3000, .at = true, .awkward = 0.01},
        {.m = 1000, .n = 8, .k = 2000, .awkward = 0.01},        // n = 8, a long sum
        {.m = 999, .n = 7, .k = 1500, .scaled = true},
        {.m = 9, .n = 9, .k = 5000, .at = true, .scaled = true, .awkward = 0.01},
        {.m = 3, .n = 3, .k = 100000, .at = true, .current = true},
        {.m = 100003, .n = 3, .k = 3, .awkward = 0.05, .current = true},
        {.m = 2, .n = 4, .k = 70000, .scaled = true, .awkward = 0.001, .current = true},
        {.m = 6, .n = 1, .k = 9000},
        {.m = 1, .n = 6, .k = 9000, .at = true},
        {.m = 6, .n = 20, .k = 3000, .awkward = 0.01, .current = true},  // blocks of l, tiles across
        {.m = 32, .n = 32, .k = 700, .scaled = true},
    };
    for (const Case &c : cases)
        check(kernel(), c, seed++);
}

// A few rows against a wide B, read in place block by block of l: every row
// count up to the tile's and one past it, widths that leave every number of
// columns in the last strip (whole vectors or not, on every path's width),
// sums within one block, just across one and over several, from zero and
// from C's contents, with awkward values.
TEST_P(GemmKernel, FewRowsAgainstAWideB)
{
    unsigned seed = 900;
    for (int m = 1; m <= 9; m++)
        for (int n : {33, 41, 47, 48, 50, 71, 95})
            for (int k : {1, 32, 33, 97}) {
                check(kernel(), {.m = m, .n = n, .k = k}, seed++);
                check(kernel(), {.m = m, .n = n, .k = k, .awkward = 0.02, .current = true}, seed++);
            }
}

// Small products on every order from 1 to 40, in each form the products use,
// around the direct tiling's limit of 32.
TEST_P(GemmKernel, SmallSquareOrders)
{
    unsigned seed = 800;
    for (int n = 1; n <= 40; n++) {
        check(kernel(), {.m = n, .n = n, .k = n}, seed++);
        check(kernel(), {.m = n, .n = n, .k = n, .at = true, .awkward = 0.05}, seed++);
        check(kernel(), {.m = n, .n = n, .k = n, .scaled = true, .awkward = 0.05, .current = true}, seed++);
        check(kernel(), {.m = n, .n = n + 1, .k = 2 * n, .awkward = 0.02}, seed++);
        check(kernel(), {.m = n, .n = n, .k = n, .awkward = 0.05, .current = true}, seed++);
    }
}

// Products within 32 in every dimension, neither factor transposed: whole
// rows of C in registers, as many rows a tile as the row's width leaves
// room for. Widths on both sides of every vector count of every path, row
// counts that split into tiles of unequal sizes, sums of one term and of
// the most the shape takes, from zero and from C.
TEST_P(GemmKernel, WholeRowShapes)
{
    unsigned seed = 900;
    for (int n : {1, 3, 4, 5, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 32})
        for (int m : {1, 2, 5, 7, 13, 25, 32})
            for (int k : {1, 6, 32}) {
                check(kernel(), {.m = m, .n = n, .k = k, .awkward = 0.05}, seed++);
                check(kernel(), {.m = m, .n = n, .k = k, .awkward = 0.05, .current = true}, seed++);
            }
}

TEST_P(GemmKernel, ZerosInfinitiesAndNaNs)
{
    unsigned seed = 200;
    for (int s : {1, 2, 3, 5, 17, 63, 64, 65}) {
        check(kernel(), {.m = s, .n = s, .k = s, .awkward = 0.05}, seed++);
        check(kernel(), {.m = s, .n = s + 2, .k = s + 1, .at = true, .scaled = true, .awkward = 0.05}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .bt = true, .scaled = true, .lower = true, .awkward = 0.05}, seed++);
    }
    check(kernel(), {.m = 257, .n = 257, .k = 257, .awkward = 0.002}, seed++);
    check(kernel(), {.m = 257, .n = 257, .k = 257, .bt = true, .scaled = true, .lower = true, .awkward = 0.002}, seed++);
}

TEST_P(GemmKernel, LargeProduct)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    check(kernel(), {.m = 1000, .n = 1001, .k = 517, .awkward = 0.0002}, 300);
}

TEST_P(GemmKernel, AddsToCurrentContents)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // C += a*b, as the three-factor product and the inverses use it after
    // clearing C their own way: the same sizes and forms, C's entries (with
    // awkward values among them) as the start of every sum.
    unsigned seed = 400;
    for (int s : {1, 2, 3, 5, 17, 63, 64, 65, 257}) {
        check(kernel(), {.m = s, .n = s, .k = s, .scaled = true, .current = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .bt = true, .scaled = true, .current = true}, seed++);
        check(kernel(), {.m = s, .n = s, .k = s, .bt = true, .scaled = true, .lower = true, .current = true}, seed++);
        check(kernel(), {.m = s, .n = s + 3, .k = s + 1, .at = true, .awkward = 0.03, .current = true}, seed++);
    }
    check(kernel(), {.m = 7, .n = 9, .k = 513, .scaled = true, .awkward = 0.01, .current = true}, seed++);       // three blocks of l
    check(kernel(), {.m = 100, .n = 530, .k = 300, .scaled = true, .awkward = 0.001, .current = true}, seed++);  // two column blocks
    check(kernel(), {.m = 1000, .n = 1000, .k = 300, .bt = true, .scaled = true, .lower = true, .awkward = 0.0005, .current = true}, seed++);
}

TEST_P(GemmKernel, EmptySumFromCurrentLeavesC)
{
    // k = 0 adds nothing; -0.0 stays -0.0. With terms that are all -0.0,
    // a -0.0 start stays -0.0 (from zero it would be +0.0).
    const int n = 9;
    Matrix Z = Scattered(n, 3, -0.0), P = Scattered(3, n, 1.0), C = Scattered(n, n, -0.0);
    C.at(2, 3) = 4.5;
    kernel()(C.p(), n, n, 0, {Z.p(), false, nullptr}, {P.p(), false, nullptr}, Region::full, Start::current);
    kernel()(C.p(), n, n, 3, {Z.p(), false, nullptr}, {P.p(), false, nullptr}, Region::full, Start::current);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(C.at(i, j), i == 2 && j == 3 ? 4.5 : -0.0)) << i << "," << j;
}

TEST(GemmRowsApart, Layouts)
{
    std::vector<double> buf(100);
    double *d = buf.data();
    struct Layout {
        std::vector<double *> rows;
        int n;
        bool apart;
    };
    const Layout layouts[] = {
        {{d, d + 10, d + 20}, 10, true},   // contiguous
        {{d, d + 12, d + 30}, 10, true},   // rows longer than n
        {{d + 40, d + 20, d}, 20, true},   // descending
        {{d, d + 9, d + 20}, 10, false},   // overlapping pair
        {{d, d + 20, d + 10}, 10, false},  // not monotone
        {{d, d, d}, 1, false},             // one row three times
        {{d, d}, 0, true},                 // nothing to share
        {{d}, 50, true},
    };
    for (const Layout &l : layouts)
        EXPECT_EQ(rows_apart(l.rows.data(), (int)l.rows.size(), l.n), l.apart) << l.rows.size() << " rows, n=" << l.n;
}

TEST_P(GemmKernel, RowsSharingStorageFollowTheElementOrder)
{
    // Rows of C that overlap (shorter than n apart) share doubles between
    // elements; every path must then give what the element-by-element loop
    // gives in memory, both from zero and from the current contents. The
    // unscaled short sums (rotating a point set), the small square products
    // and the whole-row tiles take tilings that store row after row, which
    // must give the same.
    struct Shape {
        int m, n, k, stride;
        bool scaled = true;
    };
    const Shape shapes[] = {
        {.m = 9, .n = 10, .k = 7, .stride = 6},      {.m = 40, .n = 33, .k = 70, .stride = 20},
        {.m = 65, .n = 65, .k = 300, .stride = 64},  {.m = 5, .n = 12, .k = 3, .stride = 0},
        {.m = 20, .n = 3, .k = 3, .stride = 2, .scaled = false},
        {.m = 9, .n = 8, .k = 4, .stride = 5, .scaled = false},
        {.m = 7, .n = 3, .k = 1, .stride = 0, .scaled = false},
        {.m = 8, .n = 8, .k = 8, .stride = 5, .scaled = false},  // the straight-line small products
        {.m = 3, .n = 3, .k = 3, .stride = 2, .scaled = false},
        // The whole-row tiles: rows overlapping within a tile and across
        // tiles, and every row on the same storage.
        {.m = 12, .n = 12, .k = 12, .stride = 7, .scaled = false},
        {.m = 32, .n = 32, .k = 32, .stride = 20, .scaled = false},
        {.m = 25, .n = 17, .k = 9, .stride = 0, .scaled = false},
    };
    unsigned seed = 500;
    for (const Shape &sh : shapes)
        for (bool current : {false, true})
            for (bool lower : {false, true}) {
                SCOPED_TRACE(::testing::Message() << sh.m << "x" << sh.n << " k=" << sh.k << " stride " << sh.stride
                                                  << (current ? " from current" : "") << (lower ? " lower" : ""));
                std::mt19937_64 rng(seed++);
                Matrix A = Scattered(sh.m, sh.k), B = Scattered(sh.k, sh.n);
                nmtest::FillMixed(A, rng, 0.02);
                nmtest::FillMixed(B, rng, 0.02);
                std::vector<double> s(sh.k);
                for (double &x : s)
                    x = std::ldexp(1.0, (int)(rng() % 5) - 2);
                const size_t len = (size_t)sh.stride * (sh.m - 1) + sh.n;
                std::vector<double> init(len);
                std::uniform_real_distribution<double> u(-1.0, 1.0);
                for (double &x : init)
                    x = u(rng);
                std::vector<double> want = init;
                std::vector<double *> wr(sh.m);
                for (int i = 0; i < sh.m; i++)
                    wr[i] = want.data() + (size_t)sh.stride * i;
                reference(wr.data(), sh.m, sh.n, sh.k, A, false, sh.scaled ? &s : nullptr, B, false, lower, current);
                std::vector<double> got = init;
                std::vector<double *> gr(sh.m);
                for (int i = 0; i < sh.m; i++)
                    gr[i] = got.data() + (size_t)sh.stride * i;
                kernel()(gr.data(), sh.m, sh.n, sh.k, {A.p(), false, sh.scaled ? s.data() : nullptr}, {B.p(), false, nullptr},
                        lower ? Region::lower : Region::full, current ? Start::current : Start::zero);
                for (size_t e = 0; e < len; e++)
                    ASSERT_TRUE(nmtest::BitsEqualAnyNaN(got[e], want[e])) << "double " << e;
            }
}
