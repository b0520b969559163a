// A fixed battery of calls over every family, through the shared object as a
// host calls it, with a 64-bit FNV-1a hash of the bits of every result. One
// line per family and a total: two builds of the library (gcc and clang, or
// two machines with the same dispatched paths) that print the same lines give
// the same bits on every call of the battery. scripts/test compares the gcc
// and clang builds' lines; a differing line names the family to look at.
//
// The arguments come from a splitmix64 sequence mapped to doubles by integer
// arithmetic alone, so the battery itself is the same whoever compiles it.
// What the library prints while the battery runs (the printing routines,
// and the matrices ClosestRotMatIp shows) goes to a temporary file whose
// bytes are hashed too. Every call stays away from the fatal paths.
#include "nuvmath_ext.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

// Running FNV-1a hash over the raw bytes of results, with a count of the values fed in. The hash
// depends on order as well as content, so moving, adding or dropping an add() changes the family's
// line even when the library's results are the same.
class Hash {
public:
    // FNV-1a takes one byte at a time, xor first and multiply second; swapping the two steps would
    // give the different FNV-1 hash. Splitting the same bytes over several calls leaves the hash
    // unchanged but raises the count.
    void bytes(const void *p, size_t n)
    {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < n; i++) {
            h_ ^= c[i];
            h_ *= 0x100000001b3ULL;
        }
        // Counts calls, not bytes: a double adds one, and so does a whole buffer of text.
        count_++;
    }
    // Hashes the stored bits, not the numeric value, so 0.0 and -0.0 count as different although
    // they compare equal, and NaNs with different payloads differ too.
    void add(double x) { bytes(&x, sizeof x); }
    void add(long x) { bytes(&x, sizeof x); }
    // Widened to long first, so an int and a long of the same value feed the same bytes and -1
    // stays -1.
    void add(int x) { add(static_cast<long>(x)); }
    void add(unsigned long x) { bytes(&x, sizeof x); }
    void add(const double *v, int n)
    {
        for (int i = 0; i < n; i++)
            add(v[i]);
    }
    // Goes through the row pointers and hashes row by row, so it needs no assumption that the rows
    // lie next to each other in memory.
    void add(double **m, int rows, int cols)
    {
        for (int i = 0; i < rows; i++)
            add(m[i], cols);
    }
    uint64_t value() const { return h_; }
    long count() const { return count_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
    long count_ = 0;
};

// Hash over the family hashes, started from the same FNV offset basis. It is folded in the order
// of the report() calls, so reordering the families changes it even if their own lines stay the
// same.
uint64_t total = 0xcbf29ce484222325ULL;
// Report lines wait here because standard output is redirected while the families run; printed at
// once, they would land in the temporary file and be hashed as library output.
std::string lines;

// Closes a family: formats its line for later printing and folds its hash into the total.
void report(const char *family, const Hash &h)
{
    char line[128];
    snprintf(line, sizeof line, "%-14s %016llx  (%ld values)\n", family,
             static_cast<unsigned long long>(h.value()), h.count());
    lines += line;
    uint64_t v = h.value();
    // Takes the hash's eight bytes by shifting, lowest first, so this folding step does not depend
    // on the machine's byte order.
    for (int i = 0; i < 8; i++) {
        total ^= (v >> (8 * i)) & 0xff;
        total *= 0x100000001b3ULL;
    }
}

// Reproducible arguments: splitmix64, then exact integer-to-double steps.
class Args {
public:
    // The families that use Args each start their own sequence from a fixed seed, so adding a draw
    // to one family leaves the arguments of the others as they were.
    explicit Args(uint64_t seed) : s_(seed) {}
    uint64_t next()
    {
        // The state advances by a fixed odd step, wrapping modulo 2^64; the mixing below works on
        // a copy and does not feed back into the state.
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1) on the grid of 2^-53.
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
    // Uniform in [-1, 1) times 2^e with e in [-emax, emax]: rounding at every step.
    double scaled(int emax)
    {
        // The exponent is drawn before the fraction, in a statement of its own, which fixes the
        // order of the two draws. With emax = 8 the remainder modulo 17 is 0 to 16, so e runs from
        // -8 to 8.
        const int e = static_cast<int>(next() % (2 * emax + 1)) - emax;
        return ldexp(2.0 * unit() - 1.0, e);
    }
    // Takes one draw. The upper end can be reached through rounding: in(1, 2) with the largest
    // unit(), 1 - 2^-53, lies halfway between two doubles and rounds to 2.
    double in(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t s_;
};

// Allocates a matrix and fills it row by row from g; the caller releases it with MatDestroy. The
// fill order is part of the battery, since it decides which draw lands in which element.
double **filled(Args &g, int rows, int cols, int emax)
{
    double **m = MatAlloc(rows, cols);
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            m[i][j] = g.scaled(emax);
    return m;
}

// Symmetric positive definite: B B^T + n I.
double **spd(Args &g, int n)
{
    // B B^T alone has no negative eigenvalue but may be singular. Adding n to the diagonal lifts
    // the eigenvalues to at least n, apart from rounding: at least 3 for n = 3.
    double **b = filled(g, n, n, 2), **a = MatAlloc(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double s = i == j ? n : 0.0;
            // Elements (i, j) and (j, i) add the same products in the same order, so the result is
            // symmetric to the last bit.
            for (int k = 0; k < n; k++)
                s += b[i][k] * b[j][k];
            a[i][j] = s;
        }
    MatDestroy(&b);
    return a;
}

// Includes whole multiples of 8 and sizes that leave a remainder, such as 17 = 2 * 8 + 1 and 65 =
// 8 * 8 + 1, along with the smallest orders.
const int kSizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 64, 65, 100, 130};

void matrices()
{
    Hash h;
    Args g(1);
    for (int n : kSizes) {
        // Makes the general products rectangular, with three different dimensions for most sizes:
        // n = 16 gives m = 19 and k = 9, so a 19 by 9 matrix times a 9 by 16 one. Mixed-up
        // dimensions would not cancel out as they can with square matrices.
        const int m = n + 3, k = n / 2 + 1;
        double **a = filled(g, m, k, 8), **b = filled(g, k, n, 8), **c = MatAlloc(m, n);
        MatMultGen(c, a, m, k, b, n);
        h.add(c, m, n);
        double **at = filled(g, k, m, 8), **bt = filled(g, k, n, 8), **ct = MatAlloc(m, n);
        MatTransMultGen(ct, at, k, m, bt, n);
        h.add(ct, m, n);
        double **s1 = filled(g, n, n, 4), **s2 = filled(g, n, n, 4), **s3 = MatAlloc(n, n);
        MatMultSym(s3, s1, s2, n);
        h.add(s3, n, n);
        MatMultSymDiag(s3, s1, s2, n);
        h.add(s3, n, n);
        // s1 is hashed as the result here and then goes into the next call as an input, so a
        // difference in this product also shows in the one after it.
        MatMultGenIp(s1, n, n, s2, n);
        h.add(s1, n, n);
        MatTransMultGenIp(s2, n, n, s1, n);
        h.add(s2, n, n);
        // Used twice: first as random input between s1 and s2, then as the vector handed to
        // cholesky and hashed with the factor.
        double *sv = new double[n];
        for (int i = 0; i < n; i++)
            sv[i] = g.scaled(3);
        MatMultGenUSVOp(s3, s1, sv, s2, n, n, n);
        h.add(s3, n, n);
        MatTransIp(s3, n);
        h.add(s3, n, n);
        h.add(MatFrobNorm(s1, s2, n, n));
        h.add(MatDiff(s1, s2, n, n));
        h.add(MatTrace(s3, n));
        h.add(FrobDiffNormIdentMat(s3, n));

        // LU, back-substitution and inversion of a general matrix.
        double **lu = filled(g, n, n, 2), **inv = MatAlloc(n, n), **work = MatAlloc(n, n);
        // Keeps the matrix as drawn. ludcmp leaves its factors in lu, which lubksb needs, while
        // matinv has to start from the unfactored matrix.
        MatCpySqr(work, lu, n);
        int *index = new int[n];
        double d = 0.0;
        ludcmp(lu, n, index, &d);
        h.add(lu, n, n);
        h.add(d);
        // The pivot order is hashed before matinv is given the same array.
        for (int i = 0; i < n; i++)
            h.add(index[i]);
        double *rhs = new double[n];
        for (int i = 0; i < n; i++)
            rhs[i] = g.scaled(2);
        lubksb(lu, n, index, rhs);
        h.add(rhs, n);
        matinv(work, inv, n, index);
        h.add(inv, n, n);

        // Cholesky and the log-determinant of a positive definite matrix.
        double **p = spd(g, n), **ch = MatAlloc(n, n);
        // The factorisation works on this copy, so that MatSymLnDet below still gets the original
        // p.
        MatCpySqr(ch, p, n);
        cholesky(ch, n, sv);
        h.add(ch, n, n);
        h.add(sv, n);
        h.add(MatSymLnDet(p, n));

        delete[] rhs;
        delete[] index;
        delete[] sv;
        // MatDestroy is given the address of the loop's copy, so a, b and the other variables keep
        // their old addresses and must not be used after this loop.
        for (double **x : {a, b, c, at, bt, ct, s1, s2, s3, lu, inv, work, p, ch})
            MatDestroy(&x);
    }
    // Order-five elimination on diagonally dominant systems.
    for (int t = 0; t < 20; t++) {
        double a[5][5], ai[5][5], b[5], b2[5];
        int perm[5];
        for (int i = 0; i < 5; i++) {
            double row = 0.0;
            for (int j = 0; j < 5; j++) {
                a[i][j] = g.scaled(3);
                row += fabs(a[i][j]);
            }
            // row already holds the absolute sum of the whole row, old diagonal included, so the
            // new diagonal exceeds the sum of the others by at least 1. For 1, -2, 0.5, 0, 3 in
            // row 0 the diagonal becomes 7.5 against 5.5. Such a matrix is never singular.
            a[i][i] = row + 1.0;
            // Two copies of one right-hand side: gepp leaves its answer in b, and sslu then starts
            // from the untouched b2.
            b[i] = b2[i] = g.scaled(3);
        }
        // The same a passes through mipp, gepp and lupp in turn and is hashed only after that, so
        // the order of these calls is part of what the hash fixes. sslu needs the a and perm that
        // lupp leaves.
        mipp(a, ai);
        for (int i = 0; i < 5; i++)
            h.add(ai[i], 5);
        gepp(a, b);
        h.add(b, 5);
        lupp(a, perm);
        sslu(a, perm, b2);
        for (int i = 0; i < 5; i++) {
            h.add(a[i], 5);
            h.add(perm[i]);
        }
        h.add(b2, 5);
    }
    report("matrix", h);
}

void mat3()
{
    Hash h;
    Args g(2);
    double **a = MatAlloc(3, 3), **b = MatAlloc(3, 3), **o = MatAlloc(3, 3), **r = MatAlloc(3, 3);
    double **m4 = MatAlloc(4, 4), **o4 = MatAlloc(4, 4);
    for (int t = 0; t < 200; t++) {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                a[i][j] = g.scaled(4);
                b[i][j] = g.scaled(4);
            }
        // Elements of a braced list are evaluated from left to right, so these draws have a fixed
        // order, which the arguments of an ordinary function call would not have.
        double v[3] = {g.scaled(3), g.scaled(3), g.scaled(3)}, out[3], axis[3], s[3] = {g.in(0, 2), g.in(0, 2), g.in(0, 2)};
        Mat3Add(o, a, b);
        h.add(o, 3, 3);
        // The output o is the last argument here, but the first in the calls around it.
        Mat3Sub(a, b, o);
        h.add(o, 3, 3);
        Mat3MultOp(o, a, b);
        h.add(o, 3, 3);
        Mat3MultTransA(o, a, b);
        h.add(o, 3, 3);
        Mat3MultTransB(o, a, b);
        h.add(o, 3, 3);
        Mat3Sqr(o, a);
        h.add(o, 3, 3);
        Mat3SqrTrans1(o, a);
        h.add(o, 3, 3);
        Mat3SqrTrans2(o, a);
        h.add(o, 3, 3);
        Mat3TransSqr(o, a);
        h.add(o, 3, 3);
        Mat3MultUSVOp(o, a, s, b);
        h.add(o, 3, 3);
        Mat3MultVec(out, a, v);
        h.add(out, 3);
        h.add(Mat3Det(a));
        h.add(Mat2Det(a));
        h.add(Mat3FrobDiff(a, b));
        Mat3Invert(o, a);
        h.add(o, 3, 3);
        Mat3SqrTrans2(r, a);
        Mat3SymInvert(o, r);
        h.add(o, 3, 3);
        // The nearest rotation, its axis and angle, and rotated vectors.
        Mat3Cpy(r, a);
        ClosestRotMatIp(r);
        h.add(r, 3, 3);
        // From here to InvRotVecAdd the calls use r as ClosestRotMatIp left it; a itself was only
        // copied, because the in-place products below still need it.
        h.add(RotMat2AxisAngle(r, axis));
        h.add(axis, 3);
        h.add(RotMat2AxisAngleQuat(r, axis));
        h.add(axis, 3);
        RotVec(out, v, r);
        h.add(out, 3);
        InvRotVec(out, v, r);
        h.add(out, 3);
        // out is not cleared first: RotVecAdd receives the vector InvRotVec left there, and
        // InvRotVecAdd the one after that. Reordering these calls changes the hashed values.
        RotVecAdd(out, v, r);
        h.add(out, 3);
        InvRotVecAdd(out, v, r);
        h.add(out, 3);
        // These two products overwrite a and then b, the second one using the new a, so they come
        // after the calls that need the matrices as drawn. The next round fills both again.
        Mat3MultIp(a, b);
        h.add(a, 3, 3);
        Mat3PreMultIp(a, b);
        h.add(b, 3, 3);
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                m4[i][j] = g.scaled(2);
        Mat4TransposeOp(o4, m4);
        h.add(o4, 4, 4);
        h.add(VecSmallest(v, 3));
        h.add(VecBiggest(v, 3));
    }
    for (double **x : {a, b, o, r, m4, o4})
        MatDestroy(&x);
    report("mat3", h);
}

void eigen()
{
    Hash h;
    Args g(3);
    for (int n : {1, 2, 3, 4, 5, 8, 13, 20, 40}) {
        double **a = filled(g, n, n, 3), **w = MatAlloc(n, n), **v = MatAlloc(n, n), **y = MatAlloc(n, n);
        // Copies the lower triangle onto the upper one, which makes a exactly symmetric as the
        // symmetric eigenvalue routines require.
        for (int i = 0; i < n; i++)
            for (int j = 0; j < i; j++)
                a[j][i] = a[i][j];
        double *e = new double[n];
        EigenvalsGSL(a, n, e);
        h.add(e, n);
        // Runs the four sort modes, 0 to 3, on the same matrix. e and v are overwritten on each
        // pass, so the reconstruction below works from the pair left by mode 3.
        for (int sort = 0; sort < 4; sort++) {
            EigenGSL(a, n, e, v, sort);
            h.add(e, n);
            h.add(v, n, n);
        }
        EigenReconSym(w, v, e, n);
        h.add(w, n, n);
        PseudoinvSymGSL(a, y, n, 1e-10);
        h.add(y, n, n);
        double **p = spd(g, n);
        // Takes the positive definite p, whose eigenvalues lie well above the 1e-12 passed here.
        // It reuses e and v, so EigenReconSym has to run before it.
        h.add(InvSymEigenOp(y, p, n, e, v, 1e-12));
        h.add(y, n, n);
        h.add(e, n);
        // The routines ending in Dest leave their results in the matrix they are given, so w is
        // loaded afresh before each of them.
        MatCpySqr(w, a, n);
        svdGSLDest(w, n, e, v);
        h.add(w, n, n);
        h.add(e, n);
        h.add(v, n, n);
        MatCpySqr(w, a, n);
        h.add(svdGSLJacobiDest(w, n, e, v));
        h.add(w, n, n);
        h.add(e, n);
        // Cholesky needs a positive definite matrix, so w is loaded from p here and not from a,
        // which is merely symmetric.
        MatCpySqr(w, p, n);
        h.add(CholeskyGSLDest(w, n));
        h.add(w, n, n);
        delete[] e;
        for (double **x : {a, w, v, y, p})
            MatDestroy(&x);
    }
    double **a = filled(g, 3, 3, 3), **u = MatAlloc(3, 3), **vt = MatAlloc(3, 3), s[3];
    CalcGSLSVD3(a, u, s, vt);
    h.add(u, 3, 3);
    h.add(s, 3);
    h.add(vt, 3, 3);
    for (double **x : {a, u, vt})
        MatDestroy(&x);
    report("eigen", h);
}

void random_numbers()
{
    Hash h;
    // The generator's state lives inside the library and passes from call to call. Seeding first
    // makes the values independent of what ran before, and any call added or moved below shifts
    // those that follow.
    init_genrand(5489UL);
    for (int i = 0; i < 2000; i++)
        h.add(genrand_int32());
    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    // Seeds again, from an array this time, so the values below do not depend on how many numbers
    // the loop above has drawn.
    init_by_array(key, 4);
    for (int i = 0; i < 500; i++) {
        h.add(genrand_int31());
        h.add(genrand_real1());
        h.add(genrand_real2());
        h.add(genrand_real3());
        h.add(genrand_res53());
        h.add(expondev());
        h.add(gaussdev());
        h.add(Normal());
    }
    int perm[257];
    // Starting from the identity, the shuffled array is itself the permutation that was applied,
    // so hashing it records the whole shuffle.
    for (int i = 0; i < 257; i++)
        perm[i] = i;
    shuffle(perm, 257);
    for (int i = 0; i < 257; i++)
        h.add(perm[i]);
    double v[100];
    for (int i = 0; i < 100; i++)
        v[i] = i * 0.25;
    shufflef(v, 100);
    h.add(v, 100);
    report("random", h);
}

void sorting()
{
    Hash h;
    Args g(5);
    // Distinct keys: the companions' order is then fixed whatever pivots the
    // quicksorts draw from the clock.
    for (int n : {1, 2, 7, 16, 17, 100, 1000, 5000}) {
        double *a = new double[n], *b = new double[n], *c = new double[n];
        for (int i = 0; i < n; i++) {
            // Magnitudes for different i cannot meet: i = 1 gives a value in [1.5, 1.75) or, with
            // the minus sign, in [-1.5, -1.25), and i = 2 the same one unit further out. That is
            // what keeps the keys distinct. The ldexp with exponent 0 returns its argument
            // unchanged.
            a[i] = ldexp(static_cast<double>(i) + 0.5, 0) * (g.next() & 1 ? 1 : -1) + g.unit() * 0.25;
            // The companion is the element's original position, so after quicksort2d it shows
            // where each key came from.
            b[i] = i;
            // Copied before the first sort, so that quicksort also starts from the unsorted keys.
            c[i] = a[i];
        }
        h.add(findmin(a, n));
        h.add(findmax(a, n));
        quicksort2d(a, b, n);
        h.add(a, n);
        h.add(b, n);
        quicksort(c, n);
        h.add(c, n);
        delete[] a;
        delete[] b;
        delete[] c;
    }
    for (int i = 0; i < 200; i++) {
        const double x = g.scaled(20);
        h.add(myround(x));
        h.add(mysquare(x));
        h.add(mycube(x));
        h.add(mypow4(x));
    }
    report("sort", h);
}

// Integrands for the routines that pass two parameters through; bell below takes none, as
// romberg_int expects. For example, poly(2, 0.5, 0) = 0.5 * 8 + 0 + 1 = 5.
double poly(double x, double p1, double p2) { return p1 * x * x * x + p2 * x + 1.0; }
double wave(double x, double p1, double p2) { return sin(p1 * x) * exp(-p2 * x); }
double bell(double x) { return exp(-x * x); }

void integration()
{
    Hash h;
    for (int k = 0; k < 8; k++) {
        const double p1 = 0.5 + k, p2 = 0.25 * k;
        // Stages are requested in rising order from 1, as the classic trapezoid refinement needs,
        // where each stage halves the step and builds on the estimate before it.
        for (int n = 1; n <= 10; n++)
            h.add(trapzd(poly, p1, p2, -1.0, 2.0, n));
        h.add(integrate_qsimp(wave, p1, p2, 0.0, 3.0));
        h.add(integrate_romberg(wave, p1, p2, 0.0, 3.0));
        int status = 0;
        h.add(romberg_int(-1.0 - k, 0.5 + k, 1e-10, 20, bell, &status));
        // Hashed in a statement after the call, so the status romberg_int has stored is the one
        // that counts, and a change in how it ends shows even if the value agrees.
        h.add(status);
    }
    report("integrate", h);
}

void special()
{
    Hash h;
    Args g(7);
    for (int i = 0; i < 400; i++) {
        // x falls on both sides of a + 1, so gammp and gammq each go through the series as well as
        // the continued fraction. With a at most 60, tgamma(a) in UpperIncompleteGamma stays near
        // 1e80 or below, far from overflow.
        const double a = g.in(0.05, 60), x = g.in(0.0, 120);
        h.add(gammp(a, x));
        h.add(gammq(a, x));
        h.add(UpperIncompleteGamma(a, x));
        const double ba = g.in(0.05, 40), bb = g.in(0.05, 40), bx = g.unit();
        h.add(betai(ba, bb, bx));
        h.add(beta(ba, bb));
        const double z = g.in(-30, 30);
        const int n = static_cast<int>(g.next() % 30);
        h.add(Hermite(n, z * 0.3));
        // n is 0 to 29, so the order passed is 2 to 31; orders 0 and 1 have their own functions,
        // called next.
        h.add(bessi(n + 2, z));
        h.add(bessi0(z));
        h.add(bessi1(z));
        h.add(Izero(z));
        h.add(BesselI(g.in(0, 10), z));
        h.add(BesselI0(z));
        h.add(BesselI1(z));
        // The dimension is 1 to 6, and the smallest log-gamma argument is a + 3 - 2.5, at least
        // 0.55, so the sum stays clear of the poles at zero and the negative integers.
        h.add(MultivarLnGamma(n % 6 + 1, a + 3));
    }
    report("special", h);
}

void distributions()
{
    Hash h;
    Args g(11);
    for (int i = 0; i < 300; i++) {
        const double p = g.in(0.01, 0.99), u = g.in(0.001, 0.999), m = g.in(0.1, 200);
        // n is 1 to 300 and x is 0 to 399; the calls below reduce x where a distribution has a
        // narrower support.
        const long n = 1 + static_cast<long>(g.next() % 300), x = static_cast<long>(g.next() % 400);
        h.add(LogFactorial(x));
        // Using n + x as the upper number keeps x from exceeding it, whatever the two draws are.
        h.add(LogChoose(n + x, x));
        h.add(InGamma(m, m * u * 2));
        h.add(InGammaP(m, m * u * 2));
        h.add(InGammaQ(m, m * u * 2));
        h.add(InBeta(m * 0.1 + 0.5, p * 20 + 0.5, u));
        h.add(pdfBernoulli(p, x & 1));
        h.add(cdfBernoulli(p, x & 1));
        h.add(idfBernoulli(p, u));
        h.add(pdfEquilikely(-5, n, x));
        h.add(cdfEquilikely(-5, n, x));
        h.add(idfEquilikely(-5, n, u));
        // The remainder keeps the count within 0 to n: n = 5 and x = 399 give 399 % 6 = 3.
        h.add(pdfBinomial(n, p, x % (n + 1)));
        h.add(cdfBinomial(n, p, x % (n + 1)));
        h.add(idfBinomial(n, p, u));
        h.add(pdfGeometric(p, x));
        h.add(cdfGeometric(p, x));
        h.add(idfGeometric(p, u));
        h.add(pdfPascal(n, p, x));
        h.add(cdfPascal(n, p, x));
        h.add(idfPascal(n, p * 0.9, u));
        h.add(pdfPoisson(m, x));
        h.add(cdfPoisson(m, x));
        h.add(idfPoisson(m, u));
        // s is positive, so it can serve as a scale, and a + s lies above a as the upper bound of
        // the uniform distribution.
        const double a = g.in(-10, 10), s = g.in(0.1, 5), t = g.in(-20, 20), tp = g.in(0.001, 60);
        h.add(pdfUniform(a, a + s, t));
        h.add(cdfUniform(a, a + s, t));
        h.add(idfUniform(a, a + s, u));
        h.add(pdfExponential(s, tp));
        h.add(cdfExponential(s, tp));
        h.add(idfExponential(s, u));
        h.add(pdfErlang(n % 40 + 1, s, tp));
        h.add(cdfErlang(n % 40 + 1, s, tp));
        h.add(idfErlang(n % 40 + 1, s, u));
        h.add(pdfChisquare(n, tp * 4));
        h.add(cdfChisquare(n, tp * 4));
        h.add(idfChisquare(n, u));
        h.add(pdfStudent(n, t));
        h.add(cdfStudent(n, t));
        h.add(idfStudent(n, u));
        h.add(pdfNormal(a, s, t));
        h.add(cdfNormal(a, s, t));
        h.add(idfNormal(a, s, u));
        h.add(pdfLognormal(a * 0.1, s * 0.5, tp));
        h.add(cdfLognormal(a * 0.1, s * 0.5, tp));
        h.add(idfLognormal(a * 0.1, s * 0.5, u));
    }
    report("distributions", h);
}

// The accurate ratios and distributions of nuvmath_ext.h over their whole
// ranges: every method of each (series, fractions, the uniform expansion,
// quadrature, the small-parameter series) and every inverse.
void accurate()
{
    Hash h;
    Args g(17);
    for (int i = 0; i < 200; i++) {
        // One draw a statement: the order of evaluation of a call's arguments
        // is the compiler's.
        const double am = g.in(1, 2);
        // The exponent is -20 to 99 and am lies between 1 and 2, so a spans about 2^-20 to 2^100,
        // spread evenly over the powers of two and not crowded at the top.
        const double a = ldexp(am, static_cast<int>(g.next() % 120) - 20);
        const double bm = g.in(1, 2);
        // Reaches about 2^990, which leaves room below the double limit near 2^1024 for the
        // doubling and the added deviations used below.
        const double big = ldexp(bm, static_cast<int>(g.next() % 990));
        const double u = g.unit(), t = g.in(-6, 6), p = g.in(0.001, 0.999);
        const long n = 1 + static_cast<long>(g.next() % 100000000);
        // The binomial mean plus t standard deviations, rounded down: n = 10000, p = 0.5, t = 2
        // give 5000 + 2 * 50 = 5100. For small n it can leave 0 to n: n = 1, p = 0.5, t = -6 give
        // -3.
        const double k = floor(n * p + t * sqrt(n * p * (1 - p)));
        h.add(nuvmath_gamma_p(a, a * (1 + t / sqrt(a + 1))));
        h.add(nuvmath_gamma_q(a, a * u * 3));
        // A gamma variable of shape big has standard deviation sqrt(big), so the point stays
        // within six deviations of the mean, where Q is still changing. A fixed relative offset
        // would give 0 or 1 at such sizes.
        h.add(nuvmath_gamma_q(big, big + t * sqrt(big)));
        h.add(nuvmath_gamma_p_inv(a, u));
        h.add(nuvmath_gamma_q_inv(big, u));
        h.add(nuvmath_beta_i(a, a * p + 0.5, u));
        h.add(nuvmath_beta_ic(a * 0.01, p * 30, u * 0.1));
        h.add(nuvmath_beta_i_inv(a + 1, 3, u));
        h.add(nuvmath_binomial_cdf(n, p, k));
        h.add(nuvmath_binomial_sf(n, p, k));
        h.add(nuvmath_binomial_pmf(n, p, k));
        h.add(nuvmath_binomial_idf(n % 5000, p, u));
        h.add(nuvmath_pascal_cdf(n % 1000 + 1, p, k * 0.001));
        h.add(nuvmath_pascal_isf(n % 1000 + 1, p, u));
        h.add(nuvmath_poisson_cdf(big, big + t * sqrt(big)));
        h.add(nuvmath_poisson_pmf(a, floor(a + t)));
        h.add(nuvmath_poisson_idf(a * 10, u));
        h.add(nuvmath_chisquare_sf(big, big + t * sqrt(2 * big)));
        h.add(nuvmath_chisquare_idf(a, u));
        // An Erlang sum of n terms with mean 3p each has mean 3np and relative deviation 1 /
        // sqrt(n), so t again counts standard deviations.
        h.add(nuvmath_erlang_cdf(n, p * 3, n * p * 3 * (1 + t / sqrt(n))));
        h.add(nuvmath_exponential_sf(a, u * 100));
        h.add(nuvmath_normal_cdf(0, 1, t * 6));
        h.add(nuvmath_normal_isf(1, 2, u));
        h.add(nuvmath_lognormal_sf(0.5, 2, a));
        h.add(nuvmath_student_cdf(a, t * 3));
        h.add(nuvmath_student_isf(big, u));
        h.add(nuvmath_geometric_idf(p, u));
        h.add(nuvmath_equilikely_idf(-7, n, u));
        h.add(nuvmath_bernoulli_idf(p, u));
        h.add(nuvmath_uniform_isf(-1, 3, u));
    }
    report("accurate", h);
}

// Every accurate form of every distribution (density or mass, cdf, sf, idf,
// isf), each distribution on parameters and points over its range; the block
// above reaches the methods within each form, this one each form.
void accurate_forms()
{
    Hash h;
    Args g(19);
    for (int i = 0; i < 200; i++) {
        const double am = g.in(1, 2);
        const double a = ldexp(am, static_cast<int>(g.next() % 80) - 20);
        const double u = g.unit(), t = g.in(-6, 6), p = g.in(0.001, 0.999);
        const long n = 1 + static_cast<long>(g.next() % 10000000);
        // lo is -999 to 0 and hi is at least lo, so the range is never reversed, though it may
        // hold a single value.
        const long lo = -static_cast<long>(g.next() % 1000);
        const long hi = lo + static_cast<long>(g.next() % 100000);
        const double k = floor(n * p + t * sqrt(n * p * (1 - p)));
        const long r = n % 1000 + 1;
        // Mean number of failures before the r-th success; the deviation used below is sqrt(mr /
        // p). With r = 10, p = 0.5 and t = 2, mr is 10 and the point is floor(10 + 2 * 4.47) = 18.
        const double mr = r * (1 - p) / p;
        // t * 0.25 lies within -1.5 to 1.5, so the floor gives -2, -1, 0 or 1: points outside the
        // support as well as the two inside it.
        h.add(nuvmath_bernoulli_pmf(p, floor(t * 0.25)));
        h.add(nuvmath_bernoulli_cdf(p, floor(t * 0.25)));
        h.add(nuvmath_bernoulli_sf(p, floor(t * 0.25)));
        h.add(nuvmath_bernoulli_idf(p, u));
        h.add(nuvmath_bernoulli_isf(p, u));
        h.add(nuvmath_equilikely_pmf(lo, hi, floor(lo + (hi - lo) * p)));
        h.add(nuvmath_equilikely_cdf(lo, hi, floor(lo + (hi - lo) * p)));
        h.add(nuvmath_equilikely_sf(lo, hi, floor(lo + (hi - lo) * p)));
        h.add(nuvmath_equilikely_idf(lo, hi, u));
        h.add(nuvmath_equilikely_isf(lo, hi, u));
        h.add(nuvmath_binomial_pmf(n, p, k));
        h.add(nuvmath_binomial_cdf(n, p, k));
        h.add(nuvmath_binomial_sf(n, p, k));
        h.add(nuvmath_binomial_idf(n, p, u));
        h.add(nuvmath_binomial_isf(n, p, u));
        h.add(nuvmath_geometric_pmf(p, floor(fabs(t) / p)));
        h.add(nuvmath_geometric_cdf(p, floor(fabs(t) / p)));
        h.add(nuvmath_geometric_sf(p, floor(fabs(t) / p)));
        h.add(nuvmath_geometric_idf(p, u));
        h.add(nuvmath_geometric_isf(p, u));
        h.add(nuvmath_pascal_pmf(r, p, floor(mr + t * sqrt(mr / p))));
        h.add(nuvmath_pascal_cdf(r, p, floor(mr + t * sqrt(mr / p))));
        h.add(nuvmath_pascal_sf(r, p, floor(mr + t * sqrt(mr / p))));
        h.add(nuvmath_pascal_idf(r, p, u));
        h.add(nuvmath_pascal_isf(r, p, u));
        h.add(nuvmath_poisson_pmf(a, floor(a + t * sqrt(a))));
        h.add(nuvmath_poisson_cdf(a, floor(a + t * sqrt(a))));
        h.add(nuvmath_poisson_sf(a, floor(a + t * sqrt(a))));
        h.add(nuvmath_poisson_idf(a, u));
        h.add(nuvmath_poisson_isf(a, u));
        // The point t + a * p lies between the two bounds, since p is between 0.001 and 0.999.
        h.add(nuvmath_uniform_pdf(t, t + a, t + a * p));
        h.add(nuvmath_uniform_cdf(t, t + a, t + a * p));
        h.add(nuvmath_uniform_sf(t, t + a, t + a * p));
        h.add(nuvmath_uniform_idf(t, t + a, u));
        h.add(nuvmath_uniform_isf(t, t + a, u));
        h.add(nuvmath_exponential_pdf(a, a * u * 3));
        h.add(nuvmath_exponential_cdf(a, a * u * 3));
        h.add(nuvmath_exponential_sf(a, a * u * 3));
        h.add(nuvmath_exponential_idf(a, u));
        h.add(nuvmath_exponential_isf(a, u));
        h.add(nuvmath_erlang_pdf(r, a, r * a * (1 + t / sqrt(r))));
        h.add(nuvmath_erlang_cdf(r, a, r * a * (1 + t / sqrt(r))));
        h.add(nuvmath_erlang_sf(r, a, r * a * (1 + t / sqrt(r))));
        h.add(nuvmath_erlang_idf(r, a, u));
        h.add(nuvmath_erlang_isf(r, a, u));
        h.add(nuvmath_chisquare_pdf(a, a + t * sqrt(2 * a)));
        h.add(nuvmath_chisquare_cdf(a, a + t * sqrt(2 * a)));
        h.add(nuvmath_chisquare_sf(a, a + t * sqrt(2 * a)));
        h.add(nuvmath_chisquare_idf(a, u));
        h.add(nuvmath_chisquare_isf(a, u));
        // The point t * (1 + a) equals t + t * a, which is t standard deviations from the mean t
        // whatever the size of a.
        h.add(nuvmath_normal_pdf(t, a, t * (1 + a)));
        h.add(nuvmath_normal_cdf(t, a, t * (1 + a)));
        h.add(nuvmath_normal_sf(t, a, t * (1 + a)));
        h.add(nuvmath_normal_idf(t, a, u));
        h.add(nuvmath_normal_isf(t, a, u));
        h.add(nuvmath_lognormal_pdf(t * 0.1, p * 2, a));
        h.add(nuvmath_lognormal_cdf(t * 0.1, p * 2, a));
        h.add(nuvmath_lognormal_sf(t * 0.1, p * 2, a));
        h.add(nuvmath_lognormal_idf(t * 0.1, p * 2, u));
        h.add(nuvmath_lognormal_isf(t * 0.1, p * 2, u));
        h.add(nuvmath_student_pdf(a, t * 3));
        h.add(nuvmath_student_cdf(a, t * 3));
        h.add(nuvmath_student_sf(a, t * 3));
        h.add(nuvmath_student_idf(a, u));
        h.add(nuvmath_student_isf(a, u));
    }
    report("accurate-forms", h);
}

// Takes no Hash: what it produces is text on standard output, which main reads back from the
// temporary file and hashes. It must therefore run while the redirection is in place.
void printing()
{
    Args g(13);
    double **a = filled(g, 5, 4, 6), **r = MatAlloc(3, 3), **m4 = filled(g, 4, 4, 2);
    // a is 5 by 4 and the size passed is 4, while MatPrintRec below is given both dimensions.
    MatPrint(a, 4);
    MatPrintRec(a, 5, 4);
    VecPrint(a[0], 4);
    Mat4Print(m4);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[i][j] = g.scaled(1);
    Mat3Print(r);
    VerifyRotMat(r, 1e-6);
    for (double **x : {a, r, m4})
        MatDestroy(&x);
}

}  // namespace

int main()
{
    // Everything the library prints goes to a temporary file, hashed at the end.
    fflush(stdout);
    // Keeps a second descriptor for the real standard output, since dup2 below replaces descriptor
    // 1 and nothing else would lead back to it.
    const int saved = dup(1);
    FILE *printed = tmpfile();
    // The tests run from left to right, so fileno is not reached with a null file. The message
    // goes to standard error, which is not redirected, and status 2 tells a failed setup from a
    // finished run.
    if (saved < 0 || !printed || dup2(fileno(printed), 1) < 0) {
        perror("bithash: redirecting standard output");
        return 2;
    }
    // The order of these calls fixes the order of the captured text, of the report lines and of
    // the folding into the total.
    printing();
    matrices();
    mat3();
    eigen();
    random_numbers();
    sorting();
    integration();
    special();
    distributions();
    accurate();
    accurate_forms();
    // Pushes buffered text into the temporary file before descriptor 1 is switched back; otherwise
    // the rest would appear on the real output and be missing from the hash.
    fflush(stdout);
    dup2(saved, 1);
    Hash text;
    // The redirected descriptor shares its file position with this stream, so after the writes it
    // stands at the end and must be moved back before reading.
    rewind(printed);
    char buf[4096];
    size_t got;
    // The chunk size does not affect the hash, but the count shown for this line is the number of
    // chunks read: 10000 bytes come as 3, not as 10000.
    while ((got = fread(buf, 1, sizeof buf, printed)) > 0)
        text.bytes(buf, got);
    report("printed text", text);
    fputs(lines.c_str(), stdout);
    // Printed directly, once the last report() has been folded in. The exit status then says that
    // the battery ran, not that its hashes match anything.
    printf("%-14s %016llx\n", "total", static_cast<unsigned long long>(total));
    return 0;
}
