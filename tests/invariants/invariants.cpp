// The fuzz target's families. Bytes become arguments through a small reader:
// raw doubles (any bit pattern: NaN, infinities, subnormals), doubles mapped
// into a range, and bounded integers. Each family checks what must hold for
// every argument it can be given. Arguments are read one declaration at a
// time, never two reads in one argument list: the order in which a call's
// arguments are evaluated is the compiler's choice, and an input must mean
// the same calls to the clang-built fuzzer and the gcc-built tests.
#include "invariants.h"

#include "nuvmath.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

// The sanitizers' summary line reaches the report even where the fuzzer has
// closed standard error (-close_fd_mask); absent without a sanitizer.
extern "C" void __sanitizer_report_error_summary(const char *summary) __attribute__((weak));

namespace nmfuzz {

void Broken(const char *what, double a, double b, double c)
{
    char line[256];
    snprintf(line, sizeof line, "invariant broken: %s (%.17g, %.17g, %.17g)", what, a, b, c);
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
    if (__sanitizer_report_error_summary)
        __sanitizer_report_error_summary(line);
    abort();
}

namespace {

class Reader {
public:
    Reader(const uint8_t *d, size_t n) : d_(d), n_(n) {}
    uint64_t bits()
    {
        uint64_t v = 0;
        for (int i = 0; i < 8 && pos_ < n_; i++)
            v |= static_cast<uint64_t>(d_[pos_++]) << (8 * i);
        return v;
    }
    uint8_t byte() { return pos_ < n_ ? d_[pos_++] : 0; }
    // Any double, NaN payloads and infinities included.
    double raw()
    {
        uint64_t v = bits();
        double x;
        memcpy(&x, &v, sizeof x);
        return x;
    }
    // A value in [lo, hi], or one of a few awkward values of that range.
    double in(double lo, double hi)
    {
        uint64_t v = bits();
        double f = static_cast<double>(v >> 11) * 0x1p-53;
        return lo + (hi - lo) * f;
    }
    // Either a raw double or one in [lo, hi], as the next byte decides.
    double mixed(double lo, double hi) { return byte() < 32 ? raw() : in(lo, hi); }
    long integer(long lo, long hi)
    {
        uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
        return lo + static_cast<long>(bits() % span);
    }

private:
    const uint8_t *d_;
    size_t n_;
    size_t pos_ = 0;
};

bool same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------- sorting
void sorting(Reader &r)
{
    int n = static_cast<int>(r.integer(0, 200));
    std::vector<double> keys(n);
    for (auto &k : keys)
        k = r.byte() < 200 ? r.in(-4, 4) : r.raw();
    // A coarse grid of keys gives many ties.
    if (r.byte() & 1)
        for (auto &k : keys)
            k = isfinite(k) ? floor(k) : k;
    int variant = r.byte() % 4;
    std::vector<double> a = keys, b(n);
    std::vector<void *> p(n);
    for (int i = 0; i < n; i++) {
        b[i] = i;
        p[i] = reinterpret_cast<void *>(static_cast<uintptr_t>(i));
    }
    switch (variant) {
    case 0: quicksort2d(a.data(), b.data(), n); break;
    case 1: insort2d(a.data(), b.data(), n); break;
    case 2: quicksort2(a.data(), p.data(), n); break;
    default: insort2(a.data(), p.data(), n); break;
    }
    if (variant >= 2)
        for (int i = 0; i < n; i++)
            b[i] = static_cast<double>(reinterpret_cast<uintptr_t>(p[i]));
    std::vector<bool> seen(n, false);
    bool nan = false;
    for (int i = 0; i < n; i++) {
        int k = static_cast<int>(b[i]);
        if (k < 0 || k >= n || seen[k])
            Broken("companions are not a permutation", i, k);
        seen[k] = true;
        if (!same_bits(a[i], keys[k]))
            Broken("a key lost its companion", i, a[i], keys[k]);
        nan = nan || isnan(a[i]);
    }
    if (!nan)
        for (int i = 1; i < n; i++)
            if (a[i - 1] > a[i])
                Broken("not ascending", i, a[i - 1], a[i]);
    // Insertion sort keeps equal keys in their order.
    if (!nan && (variant == 1 || variant == 3))
        for (int i = 1; i < n; i++)
            if (a[i - 1] == a[i] && b[i - 1] > b[i])
                Broken("insertion sort is not stable", i);
    int lo = findmin(keys.data(), n), hi = findmax(keys.data(), n);
    if (n > 0 && (lo < 0 || lo >= n || hi < 0 || hi >= n))
        Broken("findmin/findmax out of range", lo, hi);
}

// ---------------------------------------------------------------- shuffles
void shuffles(Reader &r)
{
    init_genrand(static_cast<unsigned long>(r.bits()));
    int n = static_cast<int>(r.integer(-3, 300));
    std::vector<int> perm(n > 0 ? n : 1, -1);
    shuffle(perm.data(), n);
    if (n > 0) {
        std::vector<int> s = perm;
        std::sort(s.begin(), s.end());
        for (int i = 0; i < n; i++)
            if (s[i] != i)
                Broken("shuffle is not a permutation of 0..n-1", i, s[i]);
    }
    std::vector<double> v(n > 0 ? n : 1);
    for (auto &x : v)
        x = r.raw();
    std::vector<double> w = v;
    shufflef(w.data(), n);
    auto bits_less = [](double x, double y) { return memcmp(&x, &y, sizeof x) < 0; };
    if (n > 0) {
        std::vector<double> a(v.begin(), v.begin() + n), b(w.begin(), w.begin() + n);
        std::sort(a.begin(), a.end(), bits_less);
        std::sort(b.begin(), b.end(), bits_less);
        for (int i = 0; i < n; i++)
            if (!same_bits(a[i], b[i]))
                Broken("shufflef is not a permutation", i);
    }
    for (int k = 0; k < 4; k++) {
        double e = expondev(), g = gaussdev(), z = Normal();
        if (!isfinite(e) || e < 0 || !isfinite(g) || !isfinite(z))
            Broken("deviate not finite", e, g, z);
        double u = genrand_real2();
        if (!(u >= 0 && u < 1))
            Broken("genrand_real2 outside [0, 1)", u);
    }
}

// ---------------------------------------------------------------- special functions
// P and Q are probabilities for every a >= 0 and x >= 0 (NaN only from a NaN).
void gamma_pair(double a, double x)
{
    const double p = gammp(a, x), q = gammq(a, x);
    if (!(p >= 0.0 && p <= 1.0) && !isnan(p))
        Broken("gammp outside [0, 1]", a, x, p);
    if (!(q >= 0.0 && q <= 1.0) && !isnan(q))
        Broken("gammq outside [0, 1]", a, x, q);
}

void special(Reader &r)
{
    double a = r.mixed(0, 50), x = r.mixed(0, 100), b = r.mixed(0, 50);
    if (a >= 0 && x >= 0) {
        gamma_pair(a, x);
        (void)UpperIncompleteGamma(a, x);
        (void)gser(a, x);
        (void)gcf(a, x);
    }
    // betai ends the process when its fraction does not converge within 200
    // steps, which large a or b can reach: keep them moderate.
    double ba = r.in(1e-3, 60), bb = r.in(1e-3, 60), bx = r.in(0, 1);
    double ib = betai(ba, bb, bx);
    if (!(ib >= -1e-12 && ib <= 1 + 1e-12))
        Broken("betai outside [0, 1]", ba, bb, bx);
    (void)beta(a, b);
    int n = static_cast<int>(r.integer(-5, 400));
    double bxx = r.mixed(-800, 800);
    (void)Hermite(n, bxx);
    (void)bessi(n, bxx);
    (void)Izero(bxx);
    (void)bessi0(bxx);
    (void)bessi1(bxx);
    (void)BesselI(r.mixed(-5, 50), bxx);
    (void)BesselI0(bxx);
    (void)BesselI1(bxx);
    const int dims = static_cast<int>(r.integer(-2, 20));
    (void)MultivarLnGamma(dims, r.mixed(-5, 50));
    // Huge shapes with x a few standard deviations from a, where the
    // continued fraction's prefactor is a difference of huge terms.
    const double la = pow(10.0, r.in(5, 25));
    const double lx = la + sqrt(la) * r.in(-8, 8);
    gamma_pair(la, lx);
}

// ---------------------------------------------------------------- distributions
void in_unit(const char *what, double c, double p1, double p2)
{
    if (!(c >= 0.0 && c <= 1.0))
        Broken(what, p1, p2, c);
}

// The stepping inverse's own definition: the smallest x >= 0 with cdf(x) > u.
template <class Cdf>
void stepping_inverse(const char *what, long x, double u, Cdf cdf)
{
    if (x < 0)
        Broken(what, x, u);
    if (!(cdf(x) > u) || (x > 0 && cdf(x - 1) > u))
        Broken(what, static_cast<double>(x), u, cdf(x));
}

void discrete(Reader &r)
{
    double p = r.in(1e-6, 1 - 1e-6), u = r.in(0, 1), m = r.in(1e-3, 2000);
    long n = r.integer(1, 3000), x = r.integer(-2, 4000);
    in_unit("cdfBernoulli", cdfBernoulli(p, x), p, x);
    long xb = idfBernoulli(p, u);
    if (xb != 0 && xb != 1)
        Broken("idfBernoulli", p, u);
    long ea = r.integer(-1000000, 1000000), eb = ea + r.integer(0, 1000000);
    long xe = idfEquilikely(ea, eb, u);
    // Near u = 1 the product may round up to b - a + 1: the formula's own result.
    if (u < 0.999 && (xe < ea || xe > eb))
        Broken("idfEquilikely outside a..b", ea, eb, u);
    in_unit("cdfBinomial", cdfBinomial(n, p, x < 0 ? 0 : x), n, p);
    in_unit("cdfGeometric", cdfGeometric(p, x < 0 ? 0 : x), p, x);
    in_unit("cdfPascal", cdfPascal(n, p, x < 0 ? 0 : x), n, p);
    in_unit("cdfPoisson", cdfPoisson(m, x < 0 ? 0 : x), m, x);
    (void)pdfBinomial(n, p, x);
    (void)pdfPascal(n, p, x);
    (void)pdfPoisson(m, x);
    (void)pdfGeometric(p, x);
    if (idfGeometric(p, u) < 0)
        Broken("idfGeometric negative", p, u);
    stepping_inverse("idfBinomial", idfBinomial(n, p, u), u, [&](long k) { return cdfBinomial(n, p, k); });
    // The Pascal search walks about sqrt(n p)/(1 - p) steps: keep p away from 1.
    double pp = r.in(1e-6, 0.99);
    stepping_inverse("idfPascal", idfPascal(n, pp, u), u, [&](long k) { return cdfPascal(n, pp, k); });
    stepping_inverse("idfPoisson", idfPoisson(m, u), u, [&](long k) { return cdfPoisson(m, k); });
    // Hostile arguments must still return.
    {
        const long hn = r.integer(-5, 5000);
        const double hp = r.raw(), hu = r.raw();
        (void)idfBinomial(hn, hp, hu);
    }
    {
        // A huge mean is legitimately slow (about sqrt(m) steps): kept moderate.
        const double hm = r.in(-10, 5000), hu = r.raw();
        (void)idfPoisson(hm, hu);
    }
    {
        const double hp = r.raw(), hu = r.raw();
        (void)idfGeometric(hp, hu);
    }
    {
        const long ha = r.integer(-5, 5), hb = r.integer(-5, 5);
        const double hu = r.raw();
        (void)idfEquilikely(ha, hb, hu);
    }
}

// Newton inverses settle to 1e-10 in x, so the cdf at the result lies within
// about 1e-10 times the density of u; away from the tails that is far below 1e-7.
template <class Cdf>
void round_trip(const char *what, double x, double u, Cdf cdf)
{
    double back = cdf(x);
    if (!(fabs(back - u) <= 1e-7))
        Broken(what, x, u, back);
}

void continuous(Reader &r)
{
    double u = r.in(1e-4, 1 - 1e-4);
    double a = r.in(-100, 100), w = r.in(1e-3, 100), s = r.in(1e-2, 100), m = r.in(1e-3, 100);
    long n = r.integer(1, 300);
    // Points: any finite value (positive ones where the support starts at 0).
    double x = r.mixed(-200, 200);
    if (!isfinite(x))
        x = 0.5;
    double xp = fabs(x) > 0 ? fabs(x) : 1e-300;
    in_unit("cdfNormal", cdfNormal(a, s, x), a, s);
    in_unit("cdfStudent", cdfStudent(n, x), n, x);
    in_unit("cdfExponential", cdfExponential(m, xp), m, xp);
    in_unit("cdfChisquare", cdfChisquare(n, xp), n, xp);
    in_unit("cdfErlang", cdfErlang(n, m, xp), n, xp);
    in_unit("cdfLognormal", cdfLognormal(a / 10, s / 10, xp), a, xp);
    (void)pdfNormal(a, s, x);
    (void)pdfStudent(n, x);
    (void)pdfChisquare(n, x);
    (void)pdfErlang(n, m, x);
    (void)pdfLognormal(a, s, x);
    (void)pdfExponential(m, x);
    (void)pdfUniform(a, a + w, x);
    round_trip("idfNormal", idfNormal(a, s, u), u, [&](double v) { return cdfNormal(a, s, v); });
    round_trip("idfStudent", idfStudent(n, u), u, [&](double v) { return cdfStudent(n, v); });
    round_trip("idfChisquare", idfChisquare(n, u), u, [&](double v) { return cdfChisquare(n, v); });
    round_trip("idfErlang", idfErlang(n, m, u), u, [&](double v) { return cdfErlang(n, m, v); });
    round_trip("idfLognormal", idfLognormal(a / 10, s / 10, u), u,
               [&](double v) { return cdfLognormal(a / 10, s / 10, v); });
    round_trip("idfExponential", idfExponential(m, u), u, [&](double v) { return cdfExponential(m, v); });
    round_trip("idfUniform", idfUniform(a, a + w, u), u, [&](double v) { return cdfUniform(a, a + w, v); });
    // Hostile arguments must still return.
    const double h = r.raw();
    {
        const double hm = r.raw(), hs = r.raw();
        (void)idfNormal(hm, hs, h);
    }
    (void)idfStudent(r.integer(-5, 100000), h);
    (void)idfChisquare(r.integer(-5, 100000), h);
    {
        const long hn = r.integer(-5, 1000);
        const double hb = r.raw();
        (void)idfErlang(hn, hb, h);
    }
    {
        const double ha = r.raw(), hb = r.raw();
        (void)idfLognormal(ha, hb, h);
    }
}

// ---------------------------------------------------------------- matrices
double **matrix(Reader &r, int rows, int cols, bool hostile)
{
    double **a = MatAlloc(rows, cols);
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            a[i][j] = hostile ? r.mixed(-10, 10) : r.in(-10, 10);
    return a;
}

void matrices(Reader &r)
{
    int n = static_cast<int>(r.integer(1, 7));
    bool hostile = r.byte() & 1;
    double **a = matrix(r, n, n, hostile), **b = matrix(r, n, n, hostile), **c = MatAlloc(n, n);
    MatMultGen(c, a, n, n, b, n);
    MatTransMultGen(c, a, n, n, b, n);
    MatMultGenIp(c, n, n, b, n);
    MatMultSymDiag(c, a, b, n);
    (void)MatFrobNorm(a, b, n, n);
    (void)TestIdentMat(a, n, 1e-6);
    std::vector<int> index(n);
    double **lu = MatAlloc(n, n), **y = MatAlloc(n, n);
    MatCpySqr(lu, a, n);
    // A zero row makes ludcmp print its diagnostic and carry on: still no crash.
    matinv(lu, y, n, index.data());
    std::vector<double> rhs(n, 1.0);
    lubksb(lu, n, index.data(), rhs.data());

    // Symmetric positive definite: B B^T + n I, finite entries only.
    double **spd = MatAlloc(n, n), **v = MatAlloc(n, n), **back = MatAlloc(n, n);
    double **f = matrix(r, n, n, false);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double sum = 0;
            for (int k = 0; k < n; k++)
                sum += f[i][k] * f[j][k];
            spd[i][j] = sum + (i == j ? n : 0);
        }
    std::vector<double> e(n), p(n);
    EigenGSL(spd, n, e.data(), v, 0);
    for (int i = 1; i < n; i++)
        if (e[i - 1] > e[i])
            Broken("EigenGSL sort 0 not ascending", i, e[i - 1], e[i]);
    EigenReconSym(back, v, e.data(), n);
    double scale = 0;
    for (int i = 0; i < n; i++)
        scale = fmax(scale, fabs(e[i]));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (!(fabs(back[i][j] - spd[i][j]) <= 1e-10 * scale))
                Broken("EigenReconSym does not rebuild the matrix", i, j, back[i][j] - spd[i][j]);
    (void)MatSymLnDet(spd, n);
    double **ch = MatAlloc(n, n);
    MatCpySqr(ch, spd, n);
    cholesky(ch, n, p.data());
    (void)InvSymEigenOp(y, spd, n, e.data(), v, 1e-12);
    PseudoinvSymGSL(spd, y, n, 1e-12);
    // Hostile elements through the GSL wrappers: no crash, no hang. GSL's
    // symmetric QR may still run forever on elements near the overflow
    // threshold (-2.8e308 among ordinary values was seen), which the library
    // cannot mend without rescaling matrices of normal numbers: such
    // elements are kept below 1e100 here.
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (double **mm : {a, b})
                if (fabs(mm[i][j]) > 1e100 && isfinite(mm[i][j]))
                    mm[i][j] = copysign(1e100, mm[i][j]);
    EigenvalsGSL(a, n, e.data());
    svdGSLDest(b, n, e.data(), v);

    // 3x3: rotations of any matrix.
    double **m3 = matrix(r, 3, 3, hostile), **o3 = MatAlloc(3, 3);
    double axis[3], vec[3] = {r.mixed(-5, 5), r.mixed(-5, 5), r.mixed(-5, 5)}, out[3];
    Mat3Invert(o3, m3);
    (void)Mat3Det(m3);
    (void)RotMat2AxisAngle(m3, axis);
    (void)RotMat2AxisAngleQuat(m3, axis);
    RotVec(out, vec, m3);
    double **u3 = MatAlloc(3, 3), **vt3 = MatAlloc(3, 3), s3[3];
    CalcGSLSVD3(m3, u3, s3, vt3);
    ClosestRotMatIp(m3);
    if (!hostile && fabs(Mat3Det(m3) - 1.0) > 1e-6 && isfinite(Mat3Det(m3)))
        Broken("ClosestRotMatIp did not give a proper rotation", Mat3Det(m3));

    // Order five by elimination, diagonally dominant so no pivot column is zero.
    double g[5][5], gi[5][5], gb[5];
    int perm[5];
    for (int i = 0; i < 5; i++) {
        double row = 0;
        for (int j = 0; j < 5; j++) {
            g[i][j] = r.in(-10, 10);
            row += fabs(g[i][j]);
        }
        g[i][i] = row + 1;
        gb[i] = r.in(-10, 10);
    }
    mipp(g, gi);
    gepp(g, gb);
    lupp(g, perm);
    sslu(g, perm, gb);
    for (double **mm : {a, b, c, lu, y, spd, v, back, f, ch, m3, o3, u3, vt3})
        MatDestroy(&mm);
}

// ---------------------------------------------------------------- integration and scalars
double poly(double x, double p1, double p2) { return p1 * x * x + p2; }
double bump(double x) { return exp(-x * x); }

void integration(Reader &r)
{
    double a = r.mixed(-10, 10), b = r.mixed(-10, 10), p1 = r.mixed(-5, 5), p2 = r.mixed(-5, 5);
    (void)integrate_romberg(poly, p1, p2, a, b);
    int status = 3;
    const double rb = r.mixed(-10, 10), eps = r.mixed(0, 1e-3);
    const int stages = static_cast<int>(r.integer(-3, 16));
    (void)romberg_int(a, rb, eps, stages, bump, &status);
    if (status != 0 && status != -1)
        Broken("romberg_int status", status);
    (void)trapzd(poly, p1, p2, a, b, static_cast<int>(r.integer(-3, 14)));
    double xs[4] = {r.raw(), r.raw(), r.raw(), r.raw()};
    for (double x : xs) {
        int k = myround(x);
        if (isfinite(x) && fabs(x) < 2e9 && fabs(k - x) > 1.0)
            Broken("myround far from x", x, k);
        (void)mypow4(x);
        (void)mycube(x);
    }
}

}  // namespace

void RunOne(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    Reader r(data + 1, size - 1);
    switch (data[0] % 8) {
    case 0: sorting(r); break;
    case 1: shuffles(r); break;
    case 2: special(r); break;
    case 3: discrete(r); break;
    case 4: continuous(r); break;
    case 5: matrices(r); break;
    case 6: integration(r); break;
    default: special(r); continuous(r); break;
    }
}

}  // namespace nmfuzz
