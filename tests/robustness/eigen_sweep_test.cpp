// The GSL-backed decompositions and the inverses built on them over hostile
// orders and elements, with GSL's error handler off as a host may have it:
// GSL's own errors (an order of zero, a matrix that is not positive definite)
// then return to the library, which must neither crash nor hang. The only
// exits are the allocation failures of a scratch array or matrix asked for
// with a negative order.
#include "nuvmath.h"
#include "sweep_fills.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace nmtest;

namespace {

Exits scratch_failure(int n)
{
    Fatal any{"\n ERROR: Failure to allocate [^\n]*\n", "\n ERROR: [^\n]*\n", true};
    return n < 0 ? Exits{{any}, false} : Exits{};
}

const std::vector<double> kTols = {-1.0, 0.0, 1e-12, 1e300, kNaN};

}  // namespace

TEST(EigenSweep, EigenvaluesAndEigenvectors)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "EigenvalsGSL and EigenvalsGSLDest",
        [](int n, int f) {
            Matrix a = Filled(n, f);
            Vec e(n, kZero);
            EigenvalsGSL(a, n, e);
            EigenvalsGSLDest(a, n, e);
        },
        [](int n, int) { return scratch_failure(n); }, Orders(), Fills()));
    Sweep(Grid(
        "EigenGSL and EigenGSLDest",
        [](int n, int f, int sort) {
            Matrix a = Filled(n, f), v = Filled(n, kZero);
            Vec e(n, kZero);
            EigenGSL(a, n, e, v, sort);
            EigenGSLDest(a, n, e, v, sort);
        },
        [](int n, int, int) { return scratch_failure(n); }, Orders(), Fills(), std::vector<int>{0, 1, 2}));
}

TEST(EigenSweep, SingularValuesAndCholesky)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "svdGSLDest and svdGSLJacobiDest",
        [](int n, int f) {
            Matrix a = Filled(n, f), b = Filled(n, f), v = Filled(n, kZero);
            Vec s(n, kZero);
            svdGSLDest(a, n, s, v);
            (void)svdGSLJacobiDest(b, n, s, v);
        },
        NoExit(), Orders(), Fills()));
    Sweep(Grid(
        "CalcGSLSVD3",
        [](int f) {
            Matrix a = Filled(3, f), u = Filled(3, kZero), vt = Filled(3, kZero);
            double s[3];
            CalcGSLSVD3(a, u, s, vt);
        },
        NoExit(), Fills()));
    Sweep(Grid(
        "CholeskyGSLDest", [](int n, int f) { (void)CholeskyGSLDest(Filled(n, f), n); }, NoExit(), Orders(),
        Fills()));
}

TEST(EigenSweep, SymmetricInversesAndReconstruction)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "PseudoinvSymGSL",
        [](int n, int f, double tol) {
            Matrix a = Filled(n, f), ainv = Filled(n, kZero), b = Filled(n, f);
            PseudoinvSymGSL(a, ainv, n, tol);
            PseudoinvSymGSL(b, b, n, tol);
        },
        [](int n, int, double) { return scratch_failure(n); }, Orders(), Fills(), kTols));
    Sweep(Grid(
        "InvSymEigenOp",
        [](int n, int f, double tol) {
            Matrix a = Filled(n, f), ainv = Filled(n, kZero), v = Filled(n, kZero);
            Vec e(n, kZero);
            (void)InvSymEigenOp(ainv, a, n, e, v, tol);
            (void)InvSymEigenOp(a, a, n, e, v, tol);
        },
        [](int n, int, double) { return scratch_failure(n); }, Orders(), Fills(), kTols));
    Sweep(Grid(
        "EigenReconSym",
        [](int n, int f) {
            Matrix a = Filled(n, kZero), v = Filled(n, f);
            Vec e(n, f);
            EigenReconSym(a, v, e, n);
        },
        NoExit(), Orders(), Fills()));
}
