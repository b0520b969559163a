// Random search over the GSL-backed routines with huge, tiny, subnormal and
// zero elements: every call must return (a child process per matrix, with a
// time limit), report no GSL error, and give finite results that reproduce
// the matrix. Not part of the test command: it runs for minutes and is meant
// for changes to the wrappers' scaling (src/eigen/safe_range.h).
//
// Built with the test suite as bin/eigen_safe_range_search, or by hand
// against a built library (fixed seed, deterministic):
//   c++ -std=c++20 -O2 -Iinclude tests/eigen/search/safe_range_search.cpp
//       -Lbuild/lib -lnuvmath -lgsl -lgslcblas -lm -Wl,-rpath,$PWD/build/lib -o /tmp/search
//   /tmp/search [matrices of order 2..7] [matrices of order 50] [seed] [dump|check] [pattern]
// It prints one line per failing matrix and a summary; with "dump", every
// matrix and the results to compare (compare.py in this folder reads them).
// The patterns: mixed scales (dense and sparse), graded, diagonal and
// block-diagonal, drawn in turn, or the one named (mixed, graded, diagonal,
// blocks) alone.
#include "nuvmath.h"

#include <gsl/gsl_errno.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

unsigned long long state;

double uniform()
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * 0x1p-53;
}

double log_uniform(double lo, double hi) { return exp(log(lo) + (log(hi) - log(lo)) * uniform()); }

// One element of a magnitude class, for a matrix of order n: the largest
// classes stop at DBL_MAX/(2n), so that every eigenvalue and singular value
// is a finite double.
double element(int cls, int n)
{
    double sign = uniform() < 0.5 ? -1.0 : 1.0;
    const double top = 1.7976931348623157e308 / (2 * n);
    switch (cls) {
    case 0: return 0.0;
    case 1: return sign * log_uniform(0.1, 10.0);
    case 2: return sign * log_uniform(1e300, top);
    case 3: return sign * log_uniform(0x1p140, 0x1p160);   // about the top of the safe range
    case 4: return sign * log_uniform(2.3e-308, 1e-290);    // tiny normal
    case 5: return sign * log_uniform(4.9e-324, 2.2e-308);  // subnormal
    case 6: return sign * log_uniform(0x1p-320, 0x1p-280);  // about the bottom of the safe range
    case 7: return sign * log_uniform(1e-300, 1e300);
    default: return sign * log_uniform(4.9e-324, top);
    }
}

// A symmetric matrix with elements of mixed scales: each drawn from one of
// two or three classes, with zeros mixed in; some diagonals forced to zero
// (the 2 x 2 zero blocks that stall GSL's QR). A third of these are sparse
// instead: a few off-diagonal pairs on a mostly zero diagonal.
void fill_mixed(double **a, int n)
{
    if (uniform() < 0.33) {
        int pairs = 1 + static_cast<int>(uniform() * n);
        int cls = static_cast<int>(uniform() * 9);
        for (int p = 0; p < pairs; p++) {
            int i = static_cast<int>(uniform() * n), j = static_cast<int>(uniform() * n);
            double x = element(uniform() < 0.7 ? cls : static_cast<int>(uniform() * 9), n);
            a[i][j] = a[j][i] = x;
        }
        for (int i = 0; i < n; i++)
            if (uniform() < 0.2)
                a[i][i] = element(static_cast<int>(uniform() * 9), n);
        return;
    }
    int classes[3] = {static_cast<int>(uniform() * 9), static_cast<int>(uniform() * 9),
                      static_cast<int>(uniform() * 9)};
    double zeros = uniform() < 0.3 ? 0.0 : uniform() * 0.8;
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++) {
            double x = uniform() < zeros ? 0.0 : element(classes[static_cast<int>(uniform() * 3)], n);
            a[i][j] = a[j][i] = x;
        }
    if (uniform() < 0.4)
        for (int i = 0; i < n; i++)
            if (uniform() < 0.6)
                a[i][i] = 0.0;
}

// A power of two from 2^lo to 2^hi, times a factor in [1, 2) and a sign.
double scaled(int lo, int hi)
{
    double sign = uniform() < 0.5 ? -1.0 : 1.0;
    return sign * ldexp(1.0 + uniform(), lo + static_cast<int>(uniform() * (hi - lo + 1)));
}

// Graded: the diagonal falls (or rises) by a fixed power of two per row, and
// the off-diagonal (i, j) is about c sqrt(|d_i d_j|), c from 1 down to 2^-80;
// a tridiagonal band or a dense matrix, a few diagonals zero. Every element
// lies in [2^-1000, 2^top] (below it only where the couplings shrink).
void fill_graded(double **a, int n)
{
    const int top = n <= 8 ? 1000 - 30 * n : 760;
    int step = 20 + static_cast<int>(uniform() * (n <= 8 ? 1900 / n : (top + 1000) / (n - 1) - 20));
    int first = top - static_cast<int>(uniform() * (top + 1000 - step * (n - 1)));
    bool band = uniform() < 0.5, up = uniform() < 0.5;
    int shrink = static_cast<int>(uniform() * 80);
    for (int i = 0; i < n; i++) {
        int r = up ? n - 1 - i : i;
        a[i][i] = uniform() < 0.1 ? 0.0 : scaled(first - step * r, first - step * r);
        for (int j = 0; j < i; j++) {
            if (band && j < i - 1)
                continue;
            int c = up ? n - 1 - j : j;
            int e = first - step * (r + c) / 2 - shrink - static_cast<int>(uniform() * 3);
            a[i][j] = a[j][i] = e < -1074 ? 0.0 : scaled(e, e);
        }
    }
}

// Diagonal: every class, zeros included.
void fill_diagonal(double **a, int n)
{
    for (int i = 0; i < n; i++)
        a[i][i] = element(static_cast<int>(uniform() * 9), n);
}

// Block-diagonal, the blocks on scattered indices: each block dense (or a
// single off-diagonal pair) at its own scale, anywhere in the double range,
// with a spread of up to 2^40 inside it.
void fill_blocks(double **a, int n)
{
    int block[64];
    int blocks = 1 + static_cast<int>(uniform() * n);
    for (int i = 0; i < n; i++)
        block[i] = static_cast<int>(uniform() * blocks);
    for (int b = 0; b < blocks; b++) {
        int centre = -1000 + static_cast<int>(uniform() * 1990), spread = static_cast<int>(uniform() * 40);
        bool pair = uniform() < 0.3;
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++) {
                if (block[i] != b || block[j] != b)
                    continue;
                if (pair && i == j && uniform() < 0.7)
                    continue;
                double x = scaled(centre - spread, centre);
                a[i][j] = a[j][i] = uniform() < 0.15 ? 0.0 : x;
            }
    }
}

// The patterns in turn: mixed scales, graded, diagonal, block-diagonal (the
// last three for orders up to 8 only), or one of them alone (0 to 3, every
// order) where only is not negative.
int only = -1;

void fill(double **a, int n)
{
    static const double alone[4] = {0.0, 0.5, 0.7, 0.9};
    double p = only >= 0 ? alone[only] : n > 8 ? 0.0 : uniform();
    if (p < 0.4)
        fill_mixed(a, n);
    else if (p < 0.6)
        fill_graded(a, n);
    else if (p < 0.75)
        fill_diagonal(a, n);
    else
        fill_blocks(a, n);
}

const char *gsl_reason = nullptr;
void record_gsl_error(const char *reason, const char *, int, int) { gsl_reason = reason; }

// Checks in a frame scaled by 2^-e, e the exponent of the largest element,
// so that nothing overflows; tol is relative to the largest element, with an
// absolute allowance for results that are subnormal in the caller's frame.
struct Frame {
    int e;
    double absolute;
    double scaled(double x) const { return ldexp(x, -e); }
};

Frame frame_of(double **a, int n)
{
    double largest = 0;
    for (int i = 0; i < n * n; i++)
        largest = fmax(largest, fabs(a[0][i]));
    Frame f{largest > 0 ? ilogb(largest) : 0, 0};
    f.absolute = ldexp(64.0 * n * 0x1p-1074, -f.e);
    return f;
}

// Columns orthonormal. With s given, only the columns whose singular value
// exceeds 1e-10 of the largest are checked: the one-sided Jacobi SVD forms a
// U column as A v / s, which for a singular value at the rounding level of
// the largest (or 0) is not a unit vector, at any scale.
bool orthonormal(double **q, int n, double tol, const double *s = nullptr)
{
    auto kept = [&](int i) { return s == nullptr || s[i] > 1e-10 * s[0]; };
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            if (!kept(i) || !kept(j))
                continue;
            double dot = 0;
            for (int k = 0; k < n; k++)
                dot += q[k][i] * q[k][j];
            if (!(fabs(dot - (i == j)) <= tol))
                return false;
        }
    return true;
}

// |a - l diag(d) r^T| elementwise, in the frame.
bool reproduces(double **a, double **l, const double *d, double **r, int n, const Frame &f, double tol)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double s = 0;
            for (int k = 0; k < n; k++)
                s += l[i][k] * f.scaled(d[k]) * r[j][k];
            if (!(fabs(s - f.scaled(a[i][j])) <= tol * n + n * f.absolute))
                return false;
        }
    return true;
}

// Runs every wrapper on the matrix; returns a description of the first
// failure, or nullptr.
const char *check_all(double **a, int n)
{
    const double tol = 1e-10;
    Frame f = frame_of(a, n);
    double **c = MatAlloc(n, n), **v = MatAlloc(n, n), **w = MatAlloc(n, n);
    double *e = static_cast<double *>(malloc(sizeof(double) * n));
    const char *bad = nullptr;
    auto fail = [&](const char *what) {
        if (!bad)
            bad = what;
    };
    auto finite = [&](const double *x, int count) {
        for (int i = 0; i < count; i++)
            if (!isfinite(x[i]))
                return false;
        return true;
    };

    EigenvalsGSL(a, n, e);
    double trace = 0, sum = 0;
    for (int i = 0; i < n; i++) {
        trace += f.scaled(a[i][i]);
        sum += f.scaled(e[i]);
    }
    if (!finite(e, n) || !(fabs(trace - sum) <= tol * n + n * f.absolute))
        fail("EigenvalsGSL: trace");
    EigenGSL(a, n, e, v, 0);
    if (!finite(e, n) || !orthonormal(v, n, tol) || !reproduces(a, v, e, v, n, f, tol))
        fail("EigenGSL: A = V diag(e) V^T");
    memcpy(c[0], a[0], sizeof(double) * n * n);
    EigenGSLDest(c, n, e, v, 1);
    if (!finite(e, n) || !reproduces(a, v, e, v, n, f, tol))
        fail("EigenGSLDest");
    memcpy(c[0], a[0], sizeof(double) * n * n);
    EigenvalsGSLDest(c, n, e);
    if (!finite(e, n))
        fail("EigenvalsGSLDest");
    (void)InvSymEigenOp(w, a, n, e, v, 0.0);
    (void)MatSymLnDet(a, n);

    memcpy(c[0], a[0], sizeof(double) * n * n);
    svdGSLDest(c, n, e, v);
    bool ordered = true;
    for (int i = 0; i < n; i++)
        ordered = ordered && e[i] >= 0 && (i == 0 || e[i] <= e[i - 1]);
    if (!finite(e, n) || !ordered || !orthonormal(v, n, tol) || !orthonormal(c, n, tol) ||
        !reproduces(a, c, e, v, n, f, tol))
        fail("svdGSLDest: A = U diag(s) V^T");
    memcpy(c[0], a[0], sizeof(double) * n * n);
    (void)svdGSLJacobiDest(c, n, e, v);
    if (!finite(e, n) || !reproduces(a, c, e, v, n, f, tol))
        fail("svdGSLJacobiDest: A = U diag(s) V^T");
    PseudoinvSymGSL(a, w, n, 1e-12);
    if (!finite(w[0], n * n))
        fail("PseudoinvSymGSL: finite");
    if (n == 3) {
        double **u3 = MatAlloc(3, 3), **vt = MatAlloc(3, 3), s3[3];
        CalcGSLSVD3(a, u3, s3, vt);
        if (!finite(u3[0], 9) || !finite(vt[0], 9) || !orthonormal(u3, 3, tol, s3))
            fail("CalcGSLSVD3: U finite and orthonormal");
        memcpy(c[0], a[0], sizeof(double) * 9);
        ClosestRotMatIp(c);
        if (!finite(c[0], 9) || !orthonormal(c, 3, tol))
            fail("ClosestRotMatIp: a rotation");
        MatDestroy(&u3);
        MatDestroy(&vt);
    }
    if (gsl_reason)
        fail("a GSL error");
    free(e);
    MatDestroy(&c);
    MatDestroy(&v);
    MatDestroy(&w);
    return bad;
}

// The dump mode: the results to compare against a reference and against
// other builds of the library (tests/eigen/search/compare.py), one line each
// in hex: ascending eigenvalues, the log-determinant, the Golub-Reinsch and
// Jacobi singular values and the diagonal of the pseudo-inverse with tol 0.
void dump_all(double **a, int n, FILE *out)
{
    double **c = MatAlloc(n, n), **v = MatAlloc(n, n), **w = MatAlloc(n, n);
    double *e = static_cast<double *>(malloc(sizeof(double) * n));
    auto line = [&](const char *tag, const double *x, int count) {
        fprintf(out, "%s", tag);
        for (int i = 0; i < count; i++)
            fprintf(out, " %a", x[i]);
        fprintf(out, "\n");
    };
    EigenvalsGSL(a, n, e);
    line("E", e, n);
    double ld = MatSymLnDet(a, n);
    line("L", &ld, 1);
    memcpy(c[0], a[0], sizeof(double) * n * n);
    svdGSLDest(c, n, e, v);
    line("G", e, n);
    memcpy(c[0], a[0], sizeof(double) * n * n);
    (void)svdGSLJacobiDest(c, n, e, v);
    line("J", e, n);
    PseudoinvSymGSL(a, w, n, 0.0);
    for (int i = 0; i < n; i++)
        e[i] = w[i][i];
    line("P", e, n);
    fprintf(out, "%s\n", gsl_reason ? "X GSL error" : "X ok");
    free(e);
    MatDestroy(&c);
    MatDestroy(&v);
    MatDestroy(&w);
}

}  // namespace

int main(int argc, char **argv)
{
    long small = argc > 1 ? atol(argv[1]) : 6000;
    long large = argc > 2 ? atol(argv[2]) : 300;
    state = argc > 3 ? strtoull(argv[3], nullptr, 0) : 20261221;
    const bool dump = argc > 4 && strcmp(argv[4], "dump") == 0;
    if (argc > 5) {
        const char *names[4] = {"mixed", "graded", "diagonal", "blocks"};
        for (int p = 0; p < 4; p++)
            if (strcmp(argv[5], names[p]) == 0)
                only = p;
        if (only < 0) {
            fprintf(stderr, "unknown pattern %s (mixed, graded, diagonal or blocks)\n", argv[5]);
            return 2;
        }
    }
    long tried = 0, hung = 0, crashed = 0, wrong = 0;
    for (long t = 0; t < small + large; t++) {
        int n = t < small ? 2 + static_cast<int>(uniform() * 6) : 50;
        double **a = MatAlloc(n, n);
        fill(a, n);
        tried++;
        int pipefd[2];
        if (pipe(pipefd) != 0)
            return 2;
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            close(pipefd[0]);
            if (freopen("/dev/null", "w", stdout) == nullptr)
                _exit(3);
            gsl_set_error_handler(record_gsl_error);
            alarm(n == 50 ? 20 : 5);
            if (dump) {
                FILE *out = fdopen(pipefd[1], "w");
                dump_all(a, n, out);
                fclose(out);
                _exit(0);
            }
            const char *bad = check_all(a, n);
            if (bad && write(pipefd[1], bad, strlen(bad)) < 0)
                _exit(3);
            _exit(bad ? 1 : 0);
        }
        close(pipefd[1]);
        static char why[1 << 16];
        size_t got = 0;
        ssize_t r;
        while (got < sizeof why - 1 && (r = read(pipefd[0], why + got, sizeof why - 1 - got)) > 0)
            got += static_cast<size_t>(r);
        why[got] = 0;
        close(pipefd[0]);
        int status;
        waitpid(pid, &status, 0);
        const char *what = nullptr;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            hung++;
            what = "did not return";
        } else if (WIFSIGNALED(status)) {
            crashed++;
            what = "crashed";
        } else if (WEXITSTATUS(status) != 0) {
            wrong++;
            what = why;
        }
        if (dump) {
            printf("M %ld %d", t, n);
            for (int i = 0; i < n; i++)
                for (int j = 0; j <= i; j++)
                    printf(" %a", a[i][j]);
            printf("\n%s", what ? "" : why);
            if (what)
                printf("F %s\n", what);
        } else if (what) {
            printf("matrix %ld (n = %d): %s; lower triangle:", t, n, what);
            for (int i = 0; i < n && n <= 7; i++)
                for (int j = 0; j <= i; j++)
                    printf(" %a", a[i][j]);
            printf("\n");
        }
        MatDestroy(&a);
    }
    printf("tried %ld matrices (%ld of order 2..7, %ld of order 50): %ld did not return, %ld crashed, %ld wrong\n",
           tried, small, large, hung, crashed, wrong);
    return hung + crashed + wrong ? 1 : 0;
}
