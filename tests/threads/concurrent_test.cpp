// The re-entrant families called from several threads at once, each thread on
// its own data: every result must equal, bit for bit, the one the same call
// gives on one thread, and a ThreadSanitizer build must report nothing.
// Left out: the process-wide generator and the deviates drawn from it, trapzd
// and integrate_qsimp (they share the running trapezoid estimate), the
// quicksorts (they reseed the C library's rand) and the printing routines.
// Generator objects and the re-entrant integration forms: generators_test.cpp.
#include "nuvmath.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each work function turns a seed into one flat list of doubles, computed from matrices and arrays
// it builds for itself. check_concurrent first runs the work for seeds 0 to 3 on the calling
// thread and keeps the lists, then starts one thread per seed that repeats the same work and
// counts the rounds whose bits differ. The last test gives each thread a different work function
// instead. The reference lists must be complete before the first thread starts, because the
// threads read them without a lock.
constexpr int kThreads = 4;
constexpr int kRounds = 20;

using Results = std::vector<double>;

// A matrix of order n filled from the seed, symmetric positive definite when
// asked; released by the caller.
double **seeded(int n, int seed, bool spd)
{
    double **a = MatAlloc(n, n);
    // The seed only shifts the phase of the sine, so the same n and seed rebuild the same matrix.
    // Seed 0 puts sin(1.71) at [0][1].
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = sin(1.0 + seed * 0.37 + i * 1.3 + j * 0.71);
    // The upper triangle is mirrored down, then each diagonal entry becomes at least n, while the
    // other n - 1 entries of its row add up to at most n - 1 in magnitude. For n = 12 that is 12
    // against 11, and such a dominant positive diagonal makes the symmetric matrix positive
    // definite.
    if (spd) {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < i; j++)
                a[i][j] = a[j][i];
        for (int i = 0; i < n; i++)
            a[i][i] = fabs(a[i][i]) + n;
    }
    return a;
}

// Copies through the row pointers, so the rows need not be adjacent in memory.
void append(Results &r, double **a, int rows, int cols)
{
    for (int i = 0; i < rows; i++)
        r.insert(r.end(), a[i], a[i] + cols);
}

Results linear_algebra(int seed)
{
    const int n = 12;
    Results r;
    double **a = seeded(n, seed, false), **b = seeded(n, seed + 100, false), **c = MatAlloc(n, n);
    MatMultGen(c, a, n, n, b, n);
    append(r, c, n, n);
    MatMultGenIp(a, n, n, b, n);
    append(r, a, n, n);
    MatTransMultGen(c, a, n, n, b, n);
    r.push_back(MatFrobNorm(a, c, n, n));
    r.push_back(MatTrace(c, n));
    std::vector<int> index(n);
    double d;
    // lubksb depends on the factors and row order that ludcmp leaves in b and index, so nothing
    // may touch either between the two calls. x goes in as a right-hand side of ones and comes out
    // as the solution.
    ludcmp(b, n, index.data(), &d);
    std::vector<double> x(n, 1.0);
    lubksb(b, n, index.data(), x.data());
    r.insert(r.end(), x.begin(), x.end());
    double **s = seeded(n, seed, true), **y = MatAlloc(n, n);
    matinv(s, y, n, index.data());
    append(r, y, n, n);
    // Built again from the same seed, as s3 is below, so that no routine starts from what an
    // earlier one left in its argument.
    double **s2 = seeded(n, seed, true);
    std::vector<double> p(n);
    cholesky(s2, n, p.data());
    r.insert(r.end(), p.begin(), p.end());
    double **s3 = seeded(n, seed, true);
    r.push_back(MatSymLnDet(s3, n));
    double g[5][5], gi[5][5], rhs[5];
    for (int i = 0; i < 5; i++) {
        rhs[i] = i - seed;
        // The added 5 keeps g nonsingular: each diagonal entry stays above 4, while the four
        // others in its row sum to less than 4 in magnitude.
        for (int j = 0; j < 5; j++)
            g[i][j] = sin(seed + i * 5 + j) + (i == j ? 5.0 : 0.0);
    }
    mipp(g, gi);
    gepp(g, rhs);
    r.insert(r.end(), rhs, rhs + 5);
    r.insert(r.end(), &gi[0][0], &gi[0][0] + 25);
    // MatDestroy gets the address of the loop's copy, so a, b and the rest keep their old values
    // and must not be used afterwards. The results are already copied into r.
    for (double **m : {a, b, c, s, y, s2, s3})
        MatDestroy(&m);
    return r;
}

Results fixed_size(int seed)
{
    Results r;
    double **a = seeded(3, seed, false), **b = seeded(3, seed + 1, false), **o = MatAlloc(3, 3);
    Mat3MultOp(o, a, b);
    append(r, o, 3, 3);
    Mat3Invert(o, a);
    append(r, o, 3, 3);
    r.push_back(Mat3Det(a));
    double axis[3], v[3] = {1.0, seed * 0.5, -2.0}, w[3];
    double **rot = MatAlloc(3, 3);
    // Seeds 0 to 3 give 0.1, 0.3, 0.5 and 0.7 radians. The angle is never zero, where a rotation
    // has no definite axis.
    double t = 0.1 + seed * 0.2;
    // A rotation about z by t.
    rot[0][0] = cos(t), rot[0][1] = -sin(t), rot[1][0] = sin(t), rot[1][1] = cos(t), rot[2][2] = 1.0;
    r.push_back(RotMat2AxisAngle(rot, axis));
    r.insert(r.end(), axis, axis + 3);
    r.push_back(RotMat2AxisAngleQuat(rot, axis));
    RotVec(w, v, rot);
    r.insert(r.end(), w, w + 3);
    double **u = MatAlloc(3, 3), **vt = MatAlloc(3, 3);
    double s[3];
    CalcGSLSVD3(a, u, s, vt);
    r.insert(r.end(), s, s + 3);
    for (double **m : {a, b, o, rot, u, vt})
        MatDestroy(&m);
    return r;
}

Results decompositions(int seed)
{
    const int n = 10;
    Results r;
    double **a = seeded(n, seed, true), **v = MatAlloc(n, n), **inv = MatAlloc(n, n);
    std::vector<double> e(n);
    EigenGSL(a, n, e.data(), v, 0);
    r.insert(r.end(), e.begin(), e.end());
    append(r, v, n, n);
    r.push_back(InvSymEigenOp(inv, a, n, e.data(), v, 1e-12));
    append(r, inv, n, n);
    PseudoinvSymGSL(a, inv, n, 1e-12);
    append(r, inv, n, n);
    double **b = seeded(n, seed, false);
    // e and v are reused as outputs here, which is why the eigenvalues and eigenvectors were
    // appended earlier.
    svdGSLDest(b, n, e.data(), v);
    r.insert(r.end(), e.begin(), e.end());
    double **c = seeded(n, seed, true);
    r.push_back(CholeskyGSLDest(c, n));
    append(r, c, n, n);
    for (double **m : {a, v, inv, b, c})
        MatDestroy(&m);
    return r;
}

double integrand(double x, double p1, double p2) { return exp(-p1 * x) * cos(p2 * x); }
// The integral from 0 to s is atan(s), so seed 0, where s is 1, gives pi/4.
double plain(double x) { return 1.0 / (1.0 + x * x); }

Results scalar_families(int seed)
{
    Results r;
    double s = 1.0 + 0.25 * seed;
    // x runs from 0.1 to about 11.8. Where a probability or a fraction is needed, fmod keeps the
    // part below 1, so k = 5 passes 0.6 from x = 1.6. The remainders of k keep orders and counts
    // small: k % 20 never exceeds the 20 + seed trials.
    for (int k = 0; k < 40; k++) {
        double x = 0.1 + 0.3 * k;
        r.push_back(gammp(s, x));
        r.push_back(gammq(s, x));
        r.push_back(betai(s, 2.0, fmod(x, 1.0)));
        r.push_back(beta(s, x));
        r.push_back(BesselI(s, x));
        r.push_back(Izero(x));
        r.push_back(bessi(k % 7, x));
        r.push_back(Hermite(k % 9, x));
        r.push_back(MultivarLnGamma(3, s + x));
        r.push_back(InGamma(s, x));
        r.push_back(InBeta(s, 3.0, fmod(x, 1.0)));
        r.push_back(cdfBinomial(20 + seed, 0.3, k % 20));
        r.push_back(static_cast<double>(idfPoisson(s * 3, fmod(x, 1.0))));
        r.push_back(static_cast<double>(idfBinomial(30, 0.4, fmod(x, 1.0))));
        // Subtracting 4 takes the argument from -3.9 to about 7.8, so both signs are covered.
        r.push_back(cdfStudent(3 + seed, x - 4));
        r.push_back(idfStudent(3 + seed, fmod(x, 1.0)));
        r.push_back(idfChisquare(2 + seed, fmod(x, 1.0)));
        r.push_back(idfNormal(s, 2.0, fmod(x, 1.0)));
        r.push_back(idfErlang(2 + seed, s, fmod(x, 1.0)));
        r.push_back(pdfLognormal(0.1, s, x));
        r.push_back(static_cast<double>(myround(x * s * 10)));
    }
    int status;
    r.push_back(romberg_int(0.0, s, 1e-10, 20, plain, &status));
    r.push_back(status);
    r.push_back(integrate_romberg(integrand, s, 2.0, 0.0, 3.0));
    std::vector<double> a(50), b(50);
    // a is filled out of order, and b holds the positions 0 to 49, so that the sort has a second
    // array to carry along. The extremes are taken before the sort rearranges a.
    for (int i = 0; i < 50; i++) {
        a[i] = sin(seed * 13.0 + i * 7.1);
        b[i] = i;
    }
    r.push_back(findmin(a.data(), 50));
    r.push_back(findmax(a.data(), 50));
    insort2d(a.data(), b.data(), 50);
    r.insert(r.end(), a.begin(), a.end());
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

// The sizes are compared first because memcmp reads x.size() doubles from both lists. Comparing
// bytes lets identical NaNs match and tells +0.0 from -0.0, which == on the vectors would not do.
bool same_bits(const Results &x, const Results &y)
{
    return x.size() == y.size() && memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Each thread runs the work on its own seed kRounds times; every round must
// reproduce the single-threaded results of that seed.
void check_concurrent(const std::function<Results(int)> &work)
{
    std::vector<Results> reference(kThreads);
    for (int t = 0; t < kThreads; t++)
        reference[t] = work(t);
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> pool;
    // t is captured by value because the loop variable changes while the threads run. Each thread
    // writes only its own element of mismatches, so the counts need no lock.
    for (int t = 0; t < kThreads; t++)
        pool.emplace_back([&, t] {
            for (int round = 0; round < kRounds; round++)
                if (!same_bits(work(t), reference[t]))
                    mismatches[t]++;
        });
    // The joins make the counts visible to this thread, and a std::thread destroyed while still
    // joinable would end the program.
    for (auto &th : pool)
        th.join();
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    // Different seeds must give different results, or the test compares nothing.
    EXPECT_FALSE(same_bits(reference[0], reference[1]));
}

}  // namespace

TEST(Concurrency, GeneralLinearAlgebra) { check_concurrent(linear_algebra); }
TEST(Concurrency, FixedSizeMatricesAndRotations) { check_concurrent(fixed_size); }
TEST(Concurrency, GslDecompositionsAndInverses) { check_concurrent(decompositions); }
TEST(Concurrency, SpecialFunctionsDistributionsIntegrationAndExtremes) { check_concurrent(scalar_families); }

// All families at once, so that different routines also overlap in time.
TEST(Concurrency, AllFamiliesTogether)
{
    std::vector<std::function<Results(int)>> works = {linear_algebra, fixed_size, decompositions, scalar_families};
    std::vector<Results> reference;
    // The family's index is also its seed, here and in the threads: linear_algebra runs with 0 and
    // scalar_families with 3. The two must agree, or every round would count as a mismatch.
    for (size_t w = 0; w < works.size(); w++)
        reference.push_back(works[w](static_cast<int>(w)));
    std::vector<int> mismatches(works.size(), 0);
    std::vector<std::thread> pool;
    for (size_t w = 0; w < works.size(); w++)
        pool.emplace_back([&, w] {
            for (int round = 0; round < kRounds; round++)
                if (!same_bits(works[w](static_cast<int>(w)), reference[w]))
                    mismatches[w]++;
        });
    for (auto &th : pool)
        th.join();
    for (size_t w = 0; w < works.size(); w++)
        EXPECT_EQ(mismatches[w], 0) << "family " << w;
}
