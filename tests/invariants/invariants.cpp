// The fuzz target's families. Bytes become arguments through a small reader:
// raw doubles (any bit pattern: NaN, infinities, subnormals), doubles mapped
// into a range, and bounded integers. Each family checks what must hold for
// every argument it can be given. Arguments are read one declaration at a
// time, never two reads in one argument list: the order in which a call's
// arguments are evaluated is the compiler's choice, and an input must mean
// the same calls to the clang-built fuzzer and the gcc-built tests.
#include "invariants.h"
#include "reader.h"

#include "nuvmath.h"
#include "nuvmath_ext.h"

#include <limits.h>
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

// The checks at arguments from the whole double range, each appended to its
// family (after the family's earlier reads, so that committed inputs keep
// their meaning).
void generator_ranges(Reader &r);
void generator_relations(Reader &r, nuvmath_mt19937 &g);
void integration_relations(Reader &r);
void special_wide(Reader &r);
void scalars_wide(Reader &r);
void discrete_wide(Reader &r);
void continuous_wide(Reader &r);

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
    generator_ranges(r);
}


// Every draw of the process-wide and of a host-held generator inside its
// stated range, from any seed.
void generator_ranges(Reader &r)
{
    const double r1 = genrand_real1(), r3 = genrand_real3(), r53 = genrand_res53();
    if (!(r1 >= 0 && r1 <= 1) || !(r3 > 0 && r3 < 1) || !(r53 >= 0 && r53 < 1))
        Broken("genrand_real1/real3/res53 outside their ranges", r1, r3, r53);
    if (genrand_int31() < 0)
        Broken("genrand_int31 negative");
    nuvmath_mt19937 g = {};
    const unsigned long words[3] = {static_cast<unsigned long>(r.bits()), static_cast<unsigned long>(r.bits()),
                                    static_cast<unsigned long>(r.bits())};
    nuvmath_mt_seed_array(&g, words, r.byte() % 4);
    const uint32_t range = static_cast<uint32_t>(r.bits());
    for (int k = 0; k < 4; k++) {
        const double a = nuvmath_mt_real1(&g), b = nuvmath_mt_real2(&g), c = nuvmath_mt_real3(&g);
        if (!(a >= 0 && a <= 1) || !(b >= 0 && b < 1) || !(c > 0 && c < 1))
            Broken("nuvmath_mt_real1/2/3 outside their ranges", a, b, c);
        const double d = nuvmath_mt_res53(&g), e = nuvmath_mt_expondev(&g);
        if (!(d >= 0 && d < 1) || !(e >= 0 && e < HUGE_VAL))
            Broken("nuvmath_mt_res53 or expondev outside its range", d, e);
        const double n1 = nuvmath_mt_gaussdev(&g), n2 = nuvmath_mt_normal(&g);
        if (!(fabs(n1) < HUGE_VAL && fabs(n2) < HUGE_VAL))
            Broken("nuvmath_mt_gaussdev or normal not finite", n1, n2);
        const uint32_t q = nuvmath_mt_bounded(&g, range);
        if (range != 0 && q >= range)
            Broken("nuvmath_mt_bounded not below its range", q, range);
        if (nuvmath_mt_int31(&g) < 0)
            Broken("nuvmath_mt_int31 negative");
    }
    generator_relations(r, g);
}

// The host-held generator's bulk draws, skips, saved states and shuffles
// against its single draws: the same bits, and the generator left where the
// single draws leave it.
void generator_relations(Reader &r, nuvmath_mt19937 &g)
{
    constexpr int kMax = 48;
    nuvmath_mt19937 h = g;
    const size_t n = r.byte() % (kMax + 1);
    const int kind = r.byte() % 9;
    const uint32_t range = static_cast<uint32_t>(r.bits());
    double bulk[kMax], one[kMax];
    uint32_t wbulk[kMax], wone[kMax];
    for (int i = 0; i < kMax; i++) {
        bulk[i] = one[i] = 0;
        wbulk[i] = wone[i] = 0;
    }
    switch (kind) {
    case 0:
        nuvmath_mt_fill_int32(&g, wbulk, n);
        for (size_t i = 0; i < n; i++)
            wone[i] = static_cast<uint32_t>(nuvmath_mt_int32(&h));
        break;
    case 1:
        nuvmath_mt_fill_real2(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_real2(&h);
        break;
    case 2:
        nuvmath_mt_fill_real1(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_real1(&h);
        break;
    case 3:
        nuvmath_mt_fill_real3(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_real3(&h);
        break;
    case 4:
        nuvmath_mt_fill_res53(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_res53(&h);
        break;
    case 5:
        nuvmath_mt_fill_expondev(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_expondev(&h);
        break;
    case 6:
        nuvmath_mt_fill_gaussdev(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_gaussdev(&h);
        break;
    case 7:
        nuvmath_mt_fill_normal(&g, bulk, n);
        for (size_t i = 0; i < n; i++)
            one[i] = nuvmath_mt_normal(&h);
        break;
    default:
        nuvmath_mt_fill_bounded(&g, range, wbulk, n);
        for (size_t i = 0; i < n; i++)
            wone[i] = nuvmath_mt_bounded(&h, range);
        break;
    }
    for (int i = 0; i < kMax; i++)
        if (!same_bits(bulk[i], one[i]) || wbulk[i] != wone[i])
            Broken("a bulk draw equals the single draw", kind, i, static_cast<double>(n));
    if (nuvmath_mt_int32(&g) != nuvmath_mt_int32(&h))
        Broken("a bulk draw leaves the generator where the single draws do", kind, static_cast<double>(n));
    {
        // Past a block's end and into the next.
        const uint64_t k = r.bits() % 2000;
        nuvmath_mt19937 d = g;
        nuvmath_mt_discard(&d, k);
        for (uint64_t i = 0; i < k; i++)
            (void)nuvmath_mt_int32(&g);
        if (nuvmath_mt_int32(&d) != nuvmath_mt_int32(&g))
            Broken("nuvmath_mt_discard(k) = k draws", static_cast<double>(k));
    }
    {
        static uint32_t key[624];
        int pos = -1;
        nuvmath_mt_get_state(&g, key, &pos);
        if (pos < 0 || pos > 624)
            Broken("nuvmath_mt_get_state position in 0 .. 624", pos);
        nuvmath_mt19937 s = {};
        if (nuvmath_mt_set_state(&s, key, pos) != nuvmath_mt_state_ok)
            Broken("nuvmath_mt_set_state takes what nuvmath_mt_get_state gives", pos);
        if (nuvmath_mt_int32(&s) != nuvmath_mt_int32(&g))
            Broken("a saved state goes on as its generator", pos);
        const int bad = 625 + r.byte();
        if (nuvmath_mt_set_state(&s, key, bad) != nuvmath_mt_state_bad_position)
            Broken("nuvmath_mt_set_state refuses a position beyond 624", bad);
    }
    {
        int perm[40];
        const int m = r.byte() % 41;
        nuvmath_mt_shuffle(&g, perm, m);
        bool seen[40] = {};
        for (int i = 0; i < m; i++) {
            if (perm[i] < 0 || perm[i] >= m || seen[perm[i]])
                Broken("nuvmath_mt_shuffle is a permutation of 0 .. n - 1", m, i);
            seen[perm[i]] = true;
        }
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
    special_wide(r);
}


// Every special function at arguments from anywhere in the double range.
void special_wide(Reader &r)
{
    const double a = r.byte() < 16 ? 0.0 : r.wide(), x = r.byte() < 16 ? 0.0 : r.wide();
    const double p = gammp(a, x), q = gammq(a, x);
    probability("gammp in [0, 1]", p, a, x);
    probability("gammq in [0, 1]", q, a, x);
    // P + Q = 1 wherever neither is held at a fixed value: gammp is 1 for a
    // below 2^-52, 0 for x below 2^-52 and a step beyond a = 1e7.
    if (a >= 0x1p-52 && x >= 0x1p-52 && a <= 1e7 && !(fabs(p + q - 1) <= 1e-7))
        Broken("gammp + gammq = 1", a, x, p + q);
    exactly("gammp(a, inf) = 1", gammp(a, INFINITY), 1.0, a, INFINITY);
    exactly("gammq(a, inf) = 0", gammq(a, INFINITY), 0.0, a, INFINITY);
    non_negative("UpperIncompleteGamma >= 0", UpperIncompleteGamma(a, x), a, x);
    exactly("UpperIncompleteGamma(a, inf) = 0", UpperIncompleteGamma(a, INFINITY), 0.0, a, INFINITY);
    if (a > 0) {
        not_nan("gser not NaN", gser(a, x < a + 1 ? x : a / 2), a, x);
        // From a = 2^53 on x + 1 - a rounds and the fraction near x = a may
        // give NaN, as its header says.
        if (a < 0x1p53)
            not_nan("gcf not NaN", gcf(a, x >= a + 1 ? x : a + 1 + x), a, x);
        if (x > 0)
            non_negative("beta >= 0", beta(a, x), a, x);
        not_nan("InGamma not NaN", InGamma(a, x), a, x);
        const double ig = InGamma(a, x);
        exactly("InGammaP = InGamma", InGammaP(a, x), ig, a, x);
        exactly("InGammaQ = 1 - InGamma", InGammaQ(a, x), 1 - ig, a, x);
        exactly("InGamma(a, inf) = 1", InGamma(a, INFINITY), 1.0, a, INFINITY);
    }
    // betai ends the process where its fraction fails (a or b beyond about
    // 3e4): the shapes stay below 1e4 here, from the smallest subnormal up.
    // InBeta carries the Lanczos error of its prefactor (1e-10) and is not
    // kept in [0, 1] itself (the cdfs built on it are); beyond shapes of
    // 1e300 its logarithms overflow (NaN, as its header says).
    {
        const double ba = fmin(r.wide(), 1e4), bb = fmin(r.wide(), 1e4), bx = r.wide_unit();
        probability("betai in [0, 1]", betai(ba, bb, bx), ba, bb, bx);
        // Where one shape is tiny against the other, or both are large, the
        // 300 steps may be too few and the value leave [0, 1]; on shapes in
        // [1e-3, 300] the fraction settles.
        const double ia = fmax(fmin(ba, 300.0), 1e-3), ibb = fmax(fmin(bb, 300.0), 1e-3);
        const double ib = InBeta(ia, ibb, bx);
        if (!(ib >= -1e-9 && ib <= 1 + 1e-9))
            Broken("InBeta in [0, 1] within 1e-9", ia, ibb, bx);
        const double ha = fmin(r.wide(), 1e300), hb = fmin(r.wide(), 1e300), hx = r.wide_unit();
        not_nan("InBeta not NaN", InBeta(ha, hb, hx), ha, hb, hx);
    }
    {
        const int n = static_cast<int>(r.integer(0, 400));
        const double hx = r.wide() * (r.byte() & 1 ? -1 : 1);
        not_nan("Hermite not NaN", Hermite(n, hx), n, hx);
        const double bi = bessi(n, hx), i0 = Izero(hx);
        not_nan("bessi not NaN", bi, n, hx);
        if (hx > 0)
            non_negative("bessi >= 0 for x > 0", bi, n, hx);
        if (!(i0 >= 1.0))
            Broken("Izero >= 1", hx, i0);
        if (!(bessi0(hx) >= 1.0))
            Broken("bessi0 >= 1", hx, bessi0(hx));
        not_nan("bessi1 not NaN", bessi1(hx), hx, 0);
        // The power series overflow into NaN from x of about 73 (documented).
        const double sx = fmin(fabs(hx), 60.0), nu = fmin(r.wide(), 50.0);
        non_negative("BesselI >= 0", BesselI(nu, sx), nu, sx);
        non_negative("BesselI0 >= 0", BesselI0(sx), sx, 0);
        non_negative("BesselI1 >= 0", BesselI1(sx), sx, 0);
    }
    {
        const int dims = static_cast<int>(r.integer(1, 12));
        const double ma = (dims - 1) * 0.5 + r.wide();
        if (isfinite(ma) && ma > (dims - 1) * 0.5)
            not_nan("MultivarLnGamma not NaN", MultivarLnGamma(dims, ma), dims, ma);
    }
    {
        const long n = r.wide_count(0);
        const long m = static_cast<long>(static_cast<uint64_t>(r.wide_count(0)) % (static_cast<uint64_t>(n) + 1));
        const double lf = LogFactorial(n), lc = LogChoose(n, m);
        if (!(lf >= -1e-13))
            Broken("LogFactorial >= 0", n, lf);
        // Below n = 2^24 the formula's rounding may leave a value just below 0.
        if (!(lc >= (n < (1L << 24) ? -1e-7 : 0.0)))
            Broken("LogChoose >= 0", n, m, lc);
    }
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
    discrete_wide(r);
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
    continuous_wide(r);
}


// The discrete distributions at parameters from anywhere in their domains:
// every pmf and cdf a probability, every quantile inside the support.
void discrete_wide(Reader &r)
{
    const double p = r.wide_unit(), u = r.wide_unit(), m = r.wide();
    const long n = r.wide_count(1), x = r.wide_count(0);
    const long xb = static_cast<long>(static_cast<uint64_t>(x) % (static_cast<uint64_t>(n) + 1));
    probability("pdfBernoulli in [0, 1]", pdfBernoulli(p, x & 1), p, x & 1);
    probability("cdfBernoulli in [0, 1]", cdfBernoulli(p, x & 1), p, x & 1);
    probability("pdfBinomial in [0, 1]", pdfBinomial(n, p, xb), n, p, xb);
    probability("cdfBinomial in [0, 1]", cdfBinomial(n, p, xb), n, p, xb);
    probability("pdfPascal in [0, 1]", pdfPascal(n, p, x), n, p, x);
    probability("cdfPascal in [0, 1]", cdfPascal(n, p, x), n, p, x);
    probability("pdfGeometric in [0, 1]", pdfGeometric(p, x), p, x);
    probability("cdfGeometric in [0, 1]", cdfGeometric(p, x), p, x);
    probability("pdfPoisson in [0, 1]", pdfPoisson(m, x), m, x);
    probability("cdfPoisson in [0, 1]", cdfPoisson(m, x), m, x);
    {
        const long ea = r.wide_count(0) - r.wide_count(0), span = r.wide_count(0);
        const long eb = span <= LONG_MAX - (ea > 0 ? ea : 0) ? ea + span : LONG_MAX;
        if (eb >= ea) {
            probability("pdfEquilikely in [0, 1]", pdfEquilikely(ea, eb, ea), ea, eb);
            probability("cdfEquilikely in [0, 1]", cdfEquilikely(ea, eb, ea), ea, eb);
            const long xe = idfEquilikely(ea, eb, u);
            // (b - a + 1) u may round up to b - a + 1 within an ulp of u = 1.
            if (xe < ea || (xe > eb && xe - 1 > eb))
                Broken("idfEquilikely inside a .. b", ea, eb, u);
        }
    }
    const long qb = idfBinomial(n, p, u);
    if (qb < 0 || qb > n)
        Broken("idfBinomial inside 0 .. n", n, p, u);
    if (idfPascal(n, p, u) < 0)
        Broken("idfPascal >= 0", n, p, u);
    if (idfPoisson(m, u) < 0)
        Broken("idfPoisson >= 0", m, u);
    if (idfGeometric(p, u) < 0)
        Broken("idfGeometric >= 0", p, u);
    const long qe = idfBernoulli(p, u);
    if (qe != 0 && qe != 1)
        Broken("idfBernoulli 0 or 1", p, u);
}

// The continuous distributions at parameters from anywhere in their
// domains: densities >= 0, cdfs in [0, 1] with their limits at the ends,
// quantiles inside the support and no NaN.
void continuous_wide(Reader &r)
{
    const double sign = r.byte() & 1 ? -1.0 : 1.0;
    const double m = r.wide(), s = r.wide(), xp = r.wide(), u = r.wide_unit();
    const double xm = sign * r.wide(), loc = (r.byte() & 1 ? -1.0 : 1.0) * r.wide();
    const long n = r.wide_count(1);
    {
        const double a = loc, b = loc + fabs(xm);
        if (b > a && b < HUGE_VAL) {
            non_negative("pdfUniform >= 0", pdfUniform(a, b, a), a, b);
            probability("cdfUniform in [0, 1] on [a, b]", cdfUniform(a, b, b), a, b);
            const double q = idfUniform(a, b, u);
            if (!(q >= a && q <= b))
                Broken("idfUniform inside [a, b]", a, b, u);
        }
    }
    non_negative("pdfExponential >= 0", pdfExponential(m, xp), m, xp);
    probability("cdfExponential in [0, 1]", cdfExponential(m, xp), m, xp);
    non_negative("idfExponential >= 0", idfExponential(m, u), m, u);
    non_negative("pdfErlang >= 0", pdfErlang(n, s, xp), n, s, xp);
    probability("cdfErlang in [0, 1]", cdfErlang(n, s, xp), n, s, xp);
    exactly("cdfErlang(+inf) = 1", cdfErlang(n, s, INFINITY), 1.0, n, s);
    non_negative("pdfChisquare >= 0", pdfChisquare(n, xp), n, xp);
    probability("cdfChisquare in [0, 1]", cdfChisquare(n, xp), n, xp);
    exactly("cdfChisquare(+inf) = 1", cdfChisquare(n, INFINITY), 1.0, n, 0);
    non_negative("pdfStudent >= 0", pdfStudent(n, xm), n, xm);
    probability("cdfStudent in [0, 1]", cdfStudent(n, xm), n, xm);
    exactly("cdfStudent(+inf) = 1", cdfStudent(n, INFINITY), 1.0, n, 0);
    exactly("cdfStudent(-inf) = 0", cdfStudent(n, -INFINITY), 0.0, n, 0);
    exactly("pdfStudent(inf) = 0", pdfStudent(n, INFINITY), 0.0, n, 0);
    non_negative("pdfNormal >= 0", pdfNormal(loc, s, xm), loc, s, xm);
    probability("cdfNormal in [0, 1]", cdfNormal(loc, s, xm), loc, s, xm);
    exactly("cdfNormal(+inf) = 1", cdfNormal(loc, s, INFINITY), 1.0, loc, s);
    exactly("cdfNormal(-inf) = 0", cdfNormal(loc, s, -INFINITY), 0.0, loc, s);
    exactly("pdfNormal(inf) = 0", pdfNormal(loc, s, INFINITY), 0.0, loc, s);
    const double la = loc > 1e300 || loc < -1e300 ? loc * 1e-10 : loc;
    non_negative("pdfLognormal >= 0", pdfLognormal(la, s, xp), la, s, xp);
    probability("cdfLognormal in [0, 1]", cdfLognormal(la, s, xp), la, s, xp);
    exactly("cdfLognormal(+inf) = 1", cdfLognormal(la, s, INFINITY), 1.0, la, s);
    exactly("cdfLognormal(0) = 0", cdfLognormal(la, s, 0.0), 0.0, la, s);
    // Quantiles: inside the support (+inf allowed where the quantile is
    // beyond DBL_MAX), never NaN for u in (0, 1).
    non_negative("idfErlang >= 0", idfErlang(n % 100000 + 1, s, u), n % 100000 + 1, s, u);
    non_negative("idfChisquare >= 0", idfChisquare(n % 100000 + 1, u), n % 100000 + 1, u);
    not_nan("idfStudent not NaN", idfStudent(n, u), n, u);
    not_nan("idfNormal not NaN", idfNormal(loc, s, u), loc, s, u);
    non_negative("idfLognormal >= 0", idfLognormal(la, s, u), la, s, u);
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
    scalars_wide(r);
}

// The small scalar routines and the 2x2 determinant at values from anywhere
// in the double range.
void scalars_wide(Reader &r)
{
    const double x = (r.byte() & 1 ? -1 : 1) * r.wide(), y = (r.byte() & 1 ? -1 : 1) * r.wide();
    const double mx = mymaxdbl(x, y), mn = mymindbl(x, y);
    if (!(mx >= x && mx >= y && (same_bits(mx, x) || same_bits(mx, y))))
        Broken("mymaxdbl is the larger argument", x, y, mx);
    if (!(mn <= x && mn <= y && (same_bits(mn, x) || same_bits(mn, y))))
        Broken("mymindbl is the smaller argument", x, y, mn);
    const int i = static_cast<int>(r.integer(INT_MIN, INT_MAX)), j = static_cast<int>(r.integer(INT_MIN, INT_MAX));
    if (mymaxint(i, j) != (i > j ? i : j) || myminint(i, j) != (i < j ? i : j))
        Broken("mymaxint/myminint", i, j);
    non_negative("mysquare >= 0", mysquare(x), x, 0);
    non_negative("mypow4 >= 0", mypow4(x), x, 0);
    const double c3 = mycube(x);
    if (!(x > 0 ? c3 >= 0 : c3 <= 0))
        Broken("mycube keeps the sign", x, c3);
    const int k = myround(x);
    if (fabs(x) < 2e9 && !(fabs(k - x) <= 1.0))
        Broken("myround far from x", x, k);
    const double a = (r.byte() & 1 ? -1 : 1) * r.wide(), b = (r.byte() & 1 ? -1 : 1) * r.wide();
    not_nan("Mat2DetVals not NaN", Mat2DetVals(x, y, a, b), x, y, a);
    double v[4] = {x, y, a, b};
    const double lo = VecSmallest(v, 4), hi = VecBiggest(v, 4);
    if (!(lo == fmin(fmin(x, y), fmin(a, b)) && hi == fmax(fmax(x, y), fmax(a, b))))
        Broken("VecSmallest/VecBiggest", lo, hi);
    integration_relations(r);
}

// The re-entrant integration forms against the classic ones: the same bits
// stage by stage, a status of 0 or -1, NULL refused with NaN and -1.
struct PolyData {
    double p1, p2;
};
double poly_data(double x, void *data)
{
    const PolyData *d = static_cast<const PolyData *>(data);
    return poly(x, d->p1, d->p2);
}

void integration_relations(Reader &r)
{
    const double a = r.in(-10, 10), b = r.in(-10, 10), p1 = r.in(-5, 5), p2 = r.in(-5, 5);
    PolyData data = {p1, p2};
    double est = 0, est_data = 0;
    for (int n = 1; n <= 6; n++) {
        const double t = trapzd(poly, p1, p2, a, b, n), tr = nuvmath_trapzd_r(poly, p1, p2, a, b, n, &est);
        const double td = nuvmath_trapzd_data(poly_data, &data, a, b, n, &est_data);
        if (!same_bits(t, tr) || !same_bits(t, td))
            Broken("nuvmath_trapzd_r and _data = trapzd", n, t, tr);
    }
    int status = 7, status_data = 7;
    const double q = integrate_qsimp(poly, p1, p2, a, b), qr = nuvmath_qsimp_r(poly, p1, p2, a, b, &status);
    const double qd = nuvmath_qsimp_data(poly_data, &data, a, b, &status_data);
    if (!same_bits(q, qr) || !same_bits(q, qd) || (status != 0 && status != -1) || status != status_data)
        Broken("nuvmath_qsimp_r and _data = integrate_qsimp", q, qr, status);
    status = 7;
    const double rd = nuvmath_romberg_data(poly_data, &data, a, b - a, 1e-8, 5, &status);
    if (!same_bits(rd, integrate_romberg(poly, p1, p2, a, b)) || (status != 0 && status != -1))
        Broken("nuvmath_romberg_data = integrate_romberg", a, b, rd);
    status = 7;
    if (!isnan(nuvmath_qsimp_data(nullptr, &data, a, b, &status)) || status != -1)
        Broken("nuvmath_qsimp_data refuses a NULL integrand", status);
}

}  // namespace

void RunOne(const uint8_t *data, size_t size)
{
    if (size < 1)
        return;
    Reader r(data + 1, size - 1);
    // The accurate forms' groups come after every read of the classic
    // checks (the mixed family's continuous part included), so that the
    // committed inputs keep their meaning.
    switch (data[0] % 8) {
    case 0: sorting(r); break;
    case 1: shuffles(r); break;
    case 2: special(r); AccurateSpecial(r); break;
    case 3: discrete(r); AccurateDiscrete(r); break;
    case 4: continuous(r); AccurateContinuous(r); break;
    case 5: matrices(r); break;
    case 6: integration(r); break;
    default: special(r); continuous(r); AccurateSpecial(r); AccurateContinuous(r); break;
    }
}

}  // namespace nmfuzz
