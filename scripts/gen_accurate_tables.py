#!/usr/bin/python3
"""Writes tests/special/accurate_reference.inc, the reference table of the
accurate functions of nuvmath_ext.h: one row per call, the function's short
name, its arguments and its value from mpmath at 50 digits
(scripts/accuracy_lib/accurate_references.py, the measurements' one
reference module), rounded to the nearest double. The grids
reach parameters of 1e15 (counts) and 1e300 (shapes, means, degrees of
freedom) around the mean, where the classic forms fail, and the far tails.
It also checks the uniform expansion behind the reference for large a
against mpmath's own incomplete gamma where both converge, and stops if
they disagree. Run: /usr/bin/python3 scripts/gen_accurate_tables.py"""
import math
import os
import signal
import sys

import mpmath as mp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "accuracy_lib"))
import accurate_references as R  # noqa: E402

mp.mp.dps = 50
rows = []


class Slow(Exception):
    pass


def _alarm(signum, frame):
    raise Slow()


signal.signal(signal.SIGALRM, _alarm)


def add(name, args, value):
    args = list(args) + [0.0] * (3 - len(args))
    v = float(value)
    rows.append('{"%s", %s, %s}' % (name, ", ".join(repr(float(a)) for a in args), repr(v)))


def guarded(fn, *args):
    signal.alarm(20)
    try:
        return fn(*args)
    except (Slow, mp.libmp.NoConvergence, ZeroDivisionError, ValueError):
        return None
    finally:
        signal.alarm(0)


def check_uniform():
    for a in (2500.0, 5000.0):
        for c in (-8, -1, 0.5, 3, 9):
            x = a + c * math.sqrt(a)
            pu, qu = R.gamma_uniform(a, x)
            pm = mp.gammainc(a, 0, x, regularized=True)
            qm = mp.gammainc(a, x, mp.inf, regularized=True)
            for u, m in ((pu, pm), (qu, qm)):
                if abs(u / m - 1) > mp.mpf(10) ** -30:
                    sys.exit("uniform expansion disagrees with mpmath at a=%g x=%g" % (a, x))


def gamma_rows():
    shapes = [1e-300, 1e-10, 0.3, 1.0, 2.5, 11.5, 12.5, 30.0, 1e3, 1e5, 1e8, 1e15, 1e100, 1e300]
    for a in shapes:
        xs = set()
        if a < 20:
            xs.update([1e-300, 1e-5, 0.1, 1.0, 1.9, 2.1, 10.0, 100.0, 700.0])
        for c in (-37, -5, -1, 0, 1, 5, 37):
            xs.add(a + c * math.sqrt(a))
        for f in (0.1, 0.6, 1.4, 3.0):
            xs.add(a * f)
        for x in sorted(xs):
            if not (x > 0) or not math.isfinite(x):
                continue
            r = guarded(R.gamma_pq, a, x)
            if r is None:
                continue
            add("gamma_p", (a, x), r[0])
            add("gamma_q", (a, x), r[1])


def normal_rows():
    for z in (-38.0, -37.5, -30.0, -20.0, -8.0, -3.0, -1.0, -0.1, 0.0, 0.3, 2.0, 9.0, 25.0, 37.0):
        c = mp.ncdf(z)
        add("normal_cdf", (0.0, 1.0, z), c)
        add("normal_sf", (0.0, 1.0, z), mp.ncdf(-z))
        add("normal_pdf", (0.0, 1.0, z), mp.npdf(z))
    for m, s, x in ((3.0, 0.7, -20.0), (1e10, 3.0, 1e10 - 100), (-2.0, 1e-3, -2.05), (0.1, 10.0, 7.0)):
        z = (mp.mpf(x) - m) / s
        add("normal_cdf", (m, s, x), mp.ncdf(z))
        add("normal_sf", (m, s, x), mp.ncdf(-z))
        add("normal_pdf", (m, s, x), mp.npdf(z) / s)
    for a, b, x in ((0.0, 1.0, 1e-10), (0.0, 1.0, 30.0), (2.0, 0.5, 1.0), (-1.0, 3.0, 1e6)):
        z = (mp.log(x) - a) / b
        add("lognormal_cdf", (a, b, x), mp.ncdf(z))
        add("lognormal_sf", (a, b, x), mp.ncdf(-z))
        add("lognormal_pdf", (a, b, x), mp.npdf(z) / (b * mp.mpf(x)))


def gamma_family_rows():
    for m in (0.5, 3.5, 100.0, 1e4, 1e6, 1e10, 1e15):
        ks = set([0.0])
        for c in (-30, -5, -1, 0, 1, 5, 30):
            ks.add(math.floor(m + c * math.sqrt(m)))
        for k in sorted(ks):
            if k < 0:
                continue
            r = guarded(R.gamma_pq, k + 1, m)
            if r is None:
                continue
            add("poisson_cdf", (m, k), r[1])
            add("poisson_sf", (m, k), r[0])
            with mp.workdps(90):
                add("poisson_pmf", (m, k), mp.exp(k * mp.log(m) - m - mp.loggamma(k + 1)))
    for n in (1.0, 3.0, 10.0, 1e3, 1e5, 1e9, 1e15, 1e300):
        for c in (-30, -3, 0, 1, 8, 30):
            x = n + c * math.sqrt(2 * n)
            if x <= 0:
                x = n * 1e-3
            r = guarded(R.gamma_pq, n / 2, x / 2)
            if r is None:
                continue
            add("chisquare_cdf", (n, x), r[0])
            add("chisquare_sf", (n, x), r[1])
            with mp.workdps(80 + int(math.log10(n))):
                k = mp.mpf(n) / 2
                add("chisquare_pdf", (n, x),
                    mp.exp((k - 1) * mp.log(mp.mpf(x) / 2) - mp.mpf(x) / 2 - mp.loggamma(k)) / 2)
    for n in (1, 5, 1000, 10 ** 12):
        for b in (0.3, 7.0):
            for c in (-20, -2, 0, 3, 20):
                x = b * (n + c * math.sqrt(n))
                if x <= 0:
                    x = b * n * 0.01
                r = guarded(R.gamma_pq, n, mp.mpf(x) / b)
                if r is None:
                    continue
                add("erlang_cdf", (n, b, x), r[0])
                add("erlang_sf", (n, b, x), r[1])
                with mp.workdps(80):
                    t = mp.mpf(x) / b
                    add("erlang_pdf", (n, b, x), mp.exp((n - 1) * mp.log(t) - t - mp.loggamma(n)) / b)
    for m, x in ((1.0, 1e-20), (1.0, 0.5), (2.5, 700.0), (1e-3, 0.3), (1e5, 3e5)):
        q = mp.mpf(x) / m
        add("exponential_cdf", (m, x), -mp.expm1(-q))
        add("exponential_sf", (m, x), mp.exp(-q))
        add("exponential_pdf", (m, x), mp.exp(-q) / m)


def betainc(a, b, x):
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    return mp.betainc(a, b, 0, x, regularized=True)


def beta_rows():
    for a, b in ((0.5, 0.5), (0.5, 30.0), (2.0, 3.0), (1e-3, 5.0), (40.0, 60.0), (600.0, 300.0), (5e3, 5e3)):
        x0 = a / (a + b)
        for x in (1e-10, 0.01, x0 * 0.7, x0, x0 * 1.1, 0.99):
            if not 0 < x < 1:
                continue
            i = guarded(betainc, a, b, x)
            if i is None:
                continue
            ic = guarded(lambda: mp.betainc(mp.mpf(b), mp.mpf(a), 0, 1 - mp.mpf(x), regularized=True))
            if ic is None:
                continue
            add("beta_i", (a, b, x), i)
            add("beta_ic", (a, b, x), ic)


def binomial_rows():
    for n, p in ((10, 0.3), (1000, 0.5), (10 ** 4, 0.01), (10 ** 5, 0.5), (50, 0.999), (10 ** 6, 1e-5)):
        mean, sd = n * p, math.sqrt(n * p * (1 - p))
        ks = set([0, n])
        for c in (-8, -1, 0, 1, 8):
            ks.add(int(mean + c * sd))
        for k in sorted(ks):
            if not 0 <= k <= n:
                continue
            mn, mpp, mk = mp.mpf(n), mp.mpf(p), mp.mpf(k)
            pmf = mp.binomial(mn, mk) * mpp ** mk * (1 - mpp) ** (mn - mk)
            add("binomial_pmf", (n, p, k), pmf)
            if k == n:
                continue
            cdf = guarded(lambda: mp.betainc(mn - mk, mk + 1, 0, 1 - mpp, regularized=True))
            sf = guarded(lambda: mp.betainc(mk + 1, mn - mk, 0, mpp, regularized=True))
            if cdf is None or sf is None:
                continue
            add("binomial_cdf", (n, p, k), cdf)
            add("binomial_sf", (n, p, k), sf)
    for n, p in ((3, 0.4), (100, 0.9), (20, 0.01)):
        mean = n * p / (1 - p)
        for k in sorted(set([0, int(mean / 2), int(mean), int(mean * 2) + 1])):
            mn, mpp, mk = mp.mpf(n), mp.mpf(p), mp.mpf(k)
            add("pascal_pmf", (n, p, k), mp.binomial(mn + mk - 1, mk) * mpp ** mk * (1 - mpp) ** mn)
            add("pascal_cdf", (n, p, k), mp.betainc(mn, mk + 1, 0, 1 - mpp, regularized=True))
            add("pascal_sf", (n, p, k), mp.betainc(mk + 1, mn, 0, mpp, regularized=True))


def student_rows():
    for n in (1.0, 3.0, 30.0, 0.5, 1e3, 1e6):
        for x in (-1e10, -40.0, -5.0, -1.0, 0.0, 0.5, 2.5, 30.0):
            mn, mx = mp.mpf(n), mp.mpf(x)
            w = mn / (mn + mx * mx)
            t = guarded(lambda: mp.betainc(mn / 2, mp.mpf(1) / 2, 0, w, regularized=True) / 2)
            if t is None:
                continue
            if x == 0:
                t = mp.mpf(1) / 2
            add("student_cdf", (n, x), t if x <= 0 else 1 - t)
            add("student_sf", (n, x), t if x >= 0 else 1 - t)
            add("student_pdf", (n, x), mp.gamma((mn + 1) / 2) / (mp.sqrt(mn * mp.pi) * mp.gamma(mn / 2)) *
                (1 + mx * mx / mn) ** (-(mn + 1) / 2))


def hard_rows():
    """Regions that once missed the target, from the random draws of
    the accurate forms' measurements: far tails where the beta and gamma exponents
    reach hundreds, a parameter of 1 with the mode at an end of [0, 1], counts
    beyond 2^53, the lognormal with a small b, subnormal densities, Student
    tails beyond |x| = 1e140 at small n, and binomial/Student near the mean at
    n = 1e15 (references by quadrature)."""
    for a, b, x in ((1.254, 1.729e5, 1.8094952773037584e-159), (0.9, 3.0, 1e-300), (0.027, 846.0, 1.5e-3),
                    (3.049e14, 1.564e12, 0.99489819123752621), (1.0, 94929.0, 4.9e-10), (2e4, 1.0, 0.99),
                    (1735714183289609.0, 1e300, 1.735714183289609e-285),
                    (5704699.566136779, 1.8771760408048032e+164, 3.0472079379111725e-158),
                    (2.0854702852748435e+35, 2.7142905965065577e+89, 7.683297757281254e-55),
                    (1.000000000000006, 2.8793048285076457e+163, 3.0235433660826607e-163),
                    (19130.793561035138, 1.0000000000000027, 0.9999999999999999),
                    (2.3389897671905e-311, 85.07616682743108, 0.00979229096693679),
                    (1.3172909197119997e-291, 15.862924390951388, 0.054096361376499424),
                    (26.428229962334697, 2.8845670323027034e-305, 0.9690073726156077)):
        r = guarded(R.beta_tails, a, b, x)
        if r is not None:
            add("beta_i", (a, b, x), r[0])
            add("beta_ic", (a, b, x), r[1])
    for a, x in ((0.9, 1e-300), (0.5, 1e-200), (3.0, 1e-250), (1e3, 1e-280)):
        r = R.gamma_tails(a, x)
        add("gamma_p", (a, x), r[0])
    cases = ((223143, 0.5, 103192), (98876400, 0.0112096, 1074437), (94929, 4.90145e-10, 0),
             (8389, 1 - 2 ** -40, 8388), (11473000000000, 5.44639e-06, 62768802),
             (10 ** 15, 0.5, 5 * 10 ** 14 - 10 ** 8), (10 ** 15, 0.5, 5 * 10 ** 14 + 3 * 10 ** 7),
             (10 ** 15, 0.3, 3 * 10 ** 14 + 10 ** 8), (10 ** 15, 1e-6, 10 ** 9 - 10 ** 5))
    for n, p, k in cases:
        mq = 1 - mp.mpf(p)
        r = guarded(R.beta_tails, float(n - k), k + 1.0, mq, mp.mpf(p))
        if r is None:
            continue
        add("binomial_cdf", (n, p, k), r[0])
        add("binomial_sf", (n, p, k), r[1])
        with mp.workdps(90):
            add("binomial_pmf", (n, p, k), mp.exp(mp.loggamma(n + 1) - mp.loggamma(k + 1) - mp.loggamma(n - k + 1)
                                                  + k * mp.log(mp.mpf(p)) + (n - k) * mp.log(mq)))
    for n, p, k in ((16196, 2.79406e-12, 0), (1.25905e14, 0.99704, 42411357041257072.0), (7, 0.6, 3),
                    (16777218, 1.7516230804060213e-46, 7)):
        mq = 1 - mp.mpf(p)
        r = guarded(R.beta_tails, n, mp.mpf(k) + 1, mq, mp.mpf(p))
        if r is None:
            continue
        add("pascal_cdf", (n, p, k), r[0])
        add("pascal_sf", (n, p, k), r[1])
        with mp.workdps(90):
            mk = mp.mpf(k)
            add("pascal_pmf", (n, p, k), mp.exp(mp.loggamma(n + mk) - mp.loggamma(mk + 1) - mp.loggamma(n)
                                                + mk * mp.log(mp.mpf(p)) + n * mp.log(mq)))
    for m, k in ((1.04647e17, 104646582129721200.0), (6.11645e19, 61164535350302335000.0), (3.3e23, 3.3e23 + 2e12)):
        r = R.gamma_tails(mp.mpf(k) + 1, m)
        add("poisson_cdf", (m, k), r[1])
        add("poisson_sf", (m, k), r[0])
    for a, b, x in ((-3.21337, 0.00176598, 0.0384448688188362), (0.0, 1e-3, math.exp(0.037)),
                    (300.0, 1e-4, math.exp(300 - 37.5e-4)), (-700.0, 0.5, math.exp(-718.0))):
        z = (mp.log(x) - a) / b
        add("lognormal_cdf", (a, b, x), mp.ncdf(z))
        add("lognormal_sf", (a, b, x), mp.ncdf(-z))
        add("lognormal_pdf", (a, b, x), mp.npdf(z) / (b * mp.mpf(x)))
    for n, b, x in ((72585000000, 0.0332627, 2414038742.536768), (30, 1e-300, 5e-300)):
        add("erlang_pdf", (n, b, x), R.gamma_density(float(n), mp.mpf(x) / b) / b)
    for m, s, x in ((255.985, 0.000272601, 255.99565984772028), (0.0, 1e-10, 3.9e-9)):
        add("normal_pdf", (m, s, x), mp.npdf((mp.mpf(x) - m) / s) / s)
    for n, x in ((0.01, -1e200), (0.5, 1e300), (2.0, -3e141), (1.36221e8, 35.822862522847061), (23350.0, -32.28),
                 (1e15, -3.0), (1e15, 0.5), (6.73457e13, -28.283768676337331)):
        r = R.student_tails(n, x)
        add("student_cdf", (n, x), r[0])
        add("student_sf", (n, x), r[1])
        add("student_pdf", (n, x), R.student_density(n, x))

def discrete_inverse_rows():
    """The discrete inverses' exact answers, the smallest k with cdf(k) >= u
    (idf) or sf(k) <= q (isf), at u and q near 1/2 and near 1 and at exact
    ties: the median 1/2 of a symmetric binomial, dyadic tails of small
    counts and of the geometric at p = 1/2 (from exact rationals; there the
    answer is the k whose tail equals u). Other rows only where u lies further
    than 1e-12 (relative, on the smaller tail) from both boundary tails, so
    that the answer is decided by the tails' accuracy alone."""
    from fractions import Fraction

    def smallest(tails, w, upper, lo, hi):
        # tails(k) -> (cdf, sf) as mpf; the smallest k in [lo, hi] with the
        # test, by bisection (hi passes).
        test = (lambda k: tails(k)[1] <= w) if upper else (lambda k: tails(k)[0] >= w)
        step = 1
        while not test(hi):
            lo, hi, step = hi, hi + step, step * 2
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if test(mid):
                hi = mid
            else:
                lo = mid
        return hi if not test(lo) else lo

    def clear(tails, w, upper, k, lo):
        # u (q) further than 1e-12 of the smaller tail from the tails at k and k - 1.
        small_upper = upper if w <= 0.5 else not upper
        t = w if w <= 0.5 else 1 - mp.mpf(w)
        for j in (k, k - 1):
            if j < lo:
                continue
            v = tails(j)[1 if small_upper else 0]
            if abs(v - t) <= mp.mpf(1e-12) * t:
                return False
        return True

    def rows(name, params, tails, lo, hi0, ws):
        for upper in (False, True):
            for w in ws:
                mw = mp.mpf(w)
                k = smallest(tails, mw, upper, lo, hi0)
                if clear(tails, w, upper, k, lo):
                    add(name + ("_isf" if upper else "_idf"), tuple(params) + (w,), k)

    near = (0.5, 0.49999999999, 0.50000000001, 1 - 1e-6, 1 - 1e-12, 1 - 2.0 ** -52, 1e-9)
    for n, p in ((1000, 0.3), (10 ** 6, 0.5), (57, 0.999)):
        mq = 1 - mp.mpf(p)
        tails = lambda k, n=n, mq=mq, p=p: ((mp.mpf(1), mp.mpf(0)) if k >= n else
                                            R.beta_tails(float(n - k), k + 1.0, mq, mp.mpf(p)))
        rows("binomial", (n, p), tails, 0, int(n * p), near)
    for n, p in ((7, 0.6), (1000, 0.01)):
        mq = 1 - mp.mpf(p)
        tails = lambda k, n=n, mq=mq, p=p: R.beta_tails(float(n), k + 1.0, mq, mp.mpf(p))
        rows("pascal", (n, p), tails, 0, int(n * p / (1 - p)) + 1, near)
    for m in (10.0, 1e4, 1e6):
        tails = lambda k, m=m: R.gamma_tails(k + 1.0, m)[::-1]
        rows("poisson", (m,), tails, 0, int(m), near)
    for p in (0.9, 0.99999999996837718):
        mp_p = mp.mpf(p)
        tails = lambda k, mp_p=mp_p: (1 - mp_p ** (k + 1), mp_p ** (k + 1))
        rows("geometric", (p,), tails, 0, 1, near + (0.99999999,))
    for a, b in ((-3, 17), (-50, 999999999999950)):
        cnt = mp.mpf(b - a + 1)
        tails = lambda k, a=a, b=b, cnt=cnt: ((k + 1) / cnt, (b - a - k) / cnt)
        for upper in (False, True):
            for w in near + (0.99999999,):
                k = smallest(tails, mp.mpf(w), upper, 0, (b - a) // 2)
                if clear(tails, w, upper, k, 0):
                    add("equilikely" + ("_isf" if upper else "_idf"), (a, b, w), a + k)
    # Exact ties, from rationals: the answer is the k whose tail equals u.
    half = Fraction(1, 2)
    for n in (1, 3, 11, 101, 1000001):
        add("binomial_idf", (n, 0.5, 0.5), (n - 1) // 2)
        add("binomial_isf", (n, 0.5, 0.5), (n - 1) // 2)
    for n, p in ((10, 0.5), (6, 0.25), (3, 0.75)):
        fp, c = Fraction(p), Fraction(0)
        for k in range(n):
            c += math.comb(n, k) * fp ** k * (1 - fp) ** (n - k)
            add("binomial_idf", (n, p, float(c)), k)
            add("binomial_isf", (n, p, float(1 - c)), k)
    for n, p in ((1, 0.5), (3, 0.5), (2, 0.25)):
        fp, c = Fraction(p), Fraction(0)
        for k in range(6):
            c += math.comb(n + k - 1, k) * fp ** k * (1 - fp) ** n
            add("pascal_idf", (n, p, float(c)), k)
            add("pascal_isf", (n, p, float(1 - c)), k)
    for k in (0, 1, 5, 39, 51, 60):
        t = half ** (k + 1)
        if float(1 - t) == 1 - t:
            add("geometric_idf", (0.5, float(1 - t)), k)
        add("geometric_isf", (0.5, float(t)), k)
    for a, b in ((1, 4), (-7, 8)):
        cnt = b - a + 1
        for j in (0, cnt // 2 - 1, cnt - 2):
            add("equilikely_idf", (a, b, (j + 1) / cnt), a + j)
            add("equilikely_isf", (a, b, (cnt - 1 - j) / cnt), a + j)
    # The Bernoulli and equilikely inverses are exact to the last unit: 1 - 0.3
    # (as doubles) lies above 0.7 and below the double after it; an equilikely
    # count of 2^63 + 1.
    add("bernoulli_idf", (0.3, 0.7), 0)
    add("bernoulli_idf", (0.3, math.nextafter(0.7, 1)), 1)
    a, b = -2 ** 62, 2 ** 62
    for w in (0.3, 0.5, math.nextafter(0.5, 1), 0.9):
        fw = Fraction(w)
        add("equilikely_idf", (a, b, w), float(a + max(0, math.ceil(fw * (b - a + 1)) - 1)))
        add("equilikely_isf", (a, b, w), float(max(a, b - math.floor(fw * (b - a + 1)))))
    add("bernoulli_idf", (0.25, 0.75), 0)
    add("bernoulli_isf", (0.25, 0.25), 0)
    add("bernoulli_idf", (0.25, 0.75 + 1e-12), 1)
    add("bernoulli_isf", (0.25, 0.25 - 1e-12), 1)


def geometric_rows():
    """The geometric tails and mass in the far upper tail, where an exponent
    (k + 1) ln p rounded in double would cost |e| units (1.3e-13 at e = -700;
    the points from 0.3285972226227972 on missed 1e-13 that way)."""
    for p, k in ((0.5, 1000), (0.5, 1021), (0.9, 6500), (1e-300, 1), (0.999999, 700000000), (1 - 2.0 ** -40, 2 ** 49),
                 (0.3, 10), (1 - 1e-15, 2 ** 54), (0.3285972226227972, 623), (0.1293099846572826, 315),
                 (0.9999990262188491, 683794266), (0.9999999999997606, 2753213453290119), (0.11242128346761926, 308)):
        mpp = mp.mpf(p)
        add("geometric_sf", (p, k), mpp ** (k + 1))
        add("geometric_cdf", (p, k), 1 - mpp ** (k + 1))
        add("geometric_pmf", (p, k), (1 - mpp) * mpp ** k)


def main():
    check_uniform()
    gamma_rows()
    normal_rows()
    gamma_family_rows()
    beta_rows()
    binomial_rows()
    student_rows()
    hard_rows()
    discrete_inverse_rows()
    geometric_rows()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "special", "accurate_reference.inc")
    with open(out, "w") as f:
        f.write("// Generated by scripts/gen_accurate_tables.py from mpmath at 50 digits: function,\n")
        f.write("// arguments (unused ones 0), value rounded to the nearest double.\n")
        for r in rows:
            f.write(r + ",\n")
    print(len(rows), "rows")


if __name__ == "__main__":
    main()
