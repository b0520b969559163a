#!/usr/bin/python3
"""Measures every accurate function of nuvmath_ext.h (the incomplete gamma
and beta ratios, their inverses, and pmf/pdf, cdf, sf, idf, isf of the
thirteen distributions) against mpmath at 50 digits, over a fixed-seed random
draw of parameters across their whole range: counts up to 1e15, shapes,
means and degrees of freedom up to 1e300, points near the mean (within 40
standard deviations), in the far tails and at tiny shapes.

References (scripts/accurate_reference.py): mpmath's gammainc and betainc for
moderate parameters; for large ones the quadrature of the density away from
the mode at 50 + log10(parameter) + 20 digits (gamma_quad, beta_quad,
student_quad), and beyond 1e40 the uniform expansion of the incomplete gamma
in mpmath, or the normal limit of the t distribution.

Error measures:
- values: relative error where the reference is a normal double; where it is
  subnormal, the error in units of the smallest subnormal times 2^-52 (so a
  few units count as a few 1e-16); a probability outside [0, 1] or a NaN
  counts as 1;
- continuous inverses: the relative error of x against the root of the
  reference, |T(x) - u| / (|x| T'(x)) (absolute where the root is 0);
- discrete inverses: 0 when the smallest k with cdf(k) >= u (sf(k) <= q) by
  the reference is returned; otherwise the relative distance of u from the
  reference cdf at the boundary (below 1e-13: decided within the cdf's
  accuracy; 1 when the answer is wrong by more than that).

Usage:
  /usr/bin/python3 scripts/accurate_measure.py [--lib build/lib/libnuvmath.so]
      [--draws 200] [--seed 25] [--only gamma,beta_i,...] [--jobs 4]
      [--json out.jsonl] [--limit 1e-13]
--only takes families (gamma, gamma_inv, beta, beta_inv, poisson, binomial,
pascal, chisquare, erlang, exponential, normal, lognormal, student, uniform,
bernoulli, equilikely, geometric) or function names (their family is run).
From Python: measure(lib, draws, seed, families) returns the records, each a
dict {"function", "param" (the main parameter), "case" (text), "err"}.
Prints a markdown table: function | draws | worst (where) | above limit."""
import argparse
import ctypes
import json
import math
import multiprocessing
import os
import random
import signal
import sys
import zlib

import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import accurate_reference as R  # noqa: E402

mp.mp.dps = 50
D, L = ctypes.c_double, ctypes.c_long
TINY = 4.9406564584124654e-324
NORMAL_MIN = 2.2250738585072014e-308


class Slow(Exception):
    pass


def _alarm(s, f):
    raise Slow()


# ---------------------------------------------------------------- references

def ref_gamma(a, x):
    """(P(a, x), Q(a, x)) for doubles a, x (or mpf x)."""
    x = mp.mpf(x)
    if x == 0:
        return mp.mpf(0), mp.mpf(1)
    if a >= 1000 and a <= 1e40:
        return R.gamma_quad(a, x)
    return R.gamma_pq(a, x)


def ref_beta(a, b, x):
    """(I_x(a, b), 1 - I_x(a, b)) for doubles a, b and x (double or mpf)."""
    x = mp.mpf(x)
    if x == 0:
        return mp.mpf(0), mp.mpf(1)
    if x == 1:
        return mp.mpf(1), mp.mpf(0)
    ma, mb = mp.mpf(a), mp.mpf(b)
    if a + b <= 2000:
        i = mp.betainc(ma, mb, 0, x, regularized=True)
        ic = mp.betainc(mb, ma, 0, 1 - x, regularized=True) if x > 1e-30 else 1 - i
        return i, ic
    if a >= 1 and b >= 1:
        return R.beta_quad(a, b, x)
    # One parameter below 1 and the other large: the density falls away from
    # the end of the small parameter; the tail on the other side by
    # quadrature, the near one by the hypergeometric series where it is
    # small (x within a few 1/b of that end) and as the complement beyond.
    flip = b < 1
    if flip:
        a, b, x = b, a, 1 - x
        ma, mb = mb, ma
    with mp.workdps(50 + R._extra_digits(a, b)):
        lb = mp.loggamma(ma) + mp.loggamma(mb) - mp.loggamma(ma + mb)
        logf = lambda t: (ma - 1) * mp.log(t) + (mb - 1) * mp.log1p(-t) - lb  # noqa: E731
        dlogf = lambda t: (ma - 1) / t - (mb - 1) / (1 - t)  # noqa: E731
        if x * mb < 5:
            # (the quadrature's stopping rule assumes a density falling
            # faster than a power of t, which x^(a-1) near 0 is not)
            i = mp.betainc(ma, mb, 0, x, regularized=True)
            ic = 1 - i
        else:
            ic = R.density_tail(logf, dlogf, x, mp.mpf(1), 1 / mb)
            i = 1 - ic
        i, ic = +i, +ic
    return (ic, i) if flip else (i, ic)


def ref_student_far(n, x):
    """P(T > |x|) with n degrees of freedom."""
    mx = mp.mpf(x)
    if n > 1e40:
        return mp.ncdf(-abs(mx))
    if n <= 2000:
        mn = mp.mpf(n)
        return mp.betainc(mn / 2, mp.mpf(0.5), 0, mn / (mn + mx * mx), regularized=True) / 2
    return R.student_quad(n, x)


def ref_student(n, x):
    """(cdf, sf) at x."""
    if x == 0:
        return mp.mpf(0.5), mp.mpf(0.5)
    far = ref_student_far(n, x)
    return (far, 1 - far) if x < 0 else (1 - far, far)


def hp(*params):
    """Working digits for logarithms of parameters this large."""
    return 50 + R._extra_digits(*[abs(float(p)) for p in params])


# --------------------------------------------------------------- error measures

def rel(got, want, prob=True):
    want = mp.mpf(want)
    if got != got or (prob and (got < 0 or got > 1.0000000000000002)):
        return 1.0
    if math.isinf(got):
        return 0.0 if (mp.isinf(want) and (want > 0) == (got > 0)) or abs(want) > 1.8e308 else 1.0
    if abs(want) < NORMAL_MIN:
        return float(abs(mp.mpf(got) - want) / mp.mpf(TINY) * mp.mpf(2.0) ** -52)
    return min(1.0, float(abs((mp.mpf(got) - want) / want)))


def root_err(x, tail, dens, u, upper=False):
    """Relative error of x against the root of tail(t) = u, from the reference
    tail and density at x (upper: tail falls with t). A root returned as 0 is
    right when the tail at the smallest subnormal is already beyond u; a
    subnormal x is measured in units of the smallest subnormal times 2^-52."""
    if x != x:
        return 1.0
    if math.isinf(x):
        # right when the tail at the largest double on that side is still
        # short of u (the root lies beyond it)
        t = tail(math.copysign(1.7976931348623157e308, x))
        return 0.0 if (t >= u if upper == (x > 0) else t <= u) else 1.0
    if x == 0:
        t = tail(TINY)
        return 0.0 if (t <= u if upper else t >= u) else 1.0
    t = tail(x)
    f = dens(x)
    if t == u:
        return 0.0
    if f == 0:
        return 1.0
    scale = abs(mp.mpf(x)) if x != 0 else 1
    lin = min(1.0, float(abs((t - u) / (f * scale))))
    if abs(x) < NORMAL_MIN:
        lin = min(1.0, lin * abs(x) / TINY * 2.0 ** -52)
    if lin > 4e-16 and x != 0:
        # Where the tail changes by much within one unit of x the linear
        # estimate fails: a root between the neighbouring doubles is within
        # one unit.
        lo, hi = math.nextafter(x, -math.inf), math.nextafter(x, math.inf)
        tl, th = tail(lo), tail(hi)
        if min(tl, th) <= u <= max(tl, th):
            return min(lin, (hi - x) / abs(x))
    return lin


def discrete_err(k, cdf_at, u, upper, lowest=0):
    """0 when k is the smallest integer with cdf(k) >= u (upper: sf(k) <= u)
    by the reference; else the relative distance of u from the reference at
    the boundary that was decided wrongly."""
    if k != k or k < lowest:
        return 1.0
    if math.isinf(k):
        return 0.0
    ok = (lambda v: v <= u) if upper else (lambda v: v >= u)

    def dist(v):
        if u < NORMAL_MIN:
            return min(1.0, float(abs(v - u) / TINY * mp.mpf(2) ** -52))
        return min(1.0, float(abs(v - u) / u)) if u > 0 else 1.0
    here_v = cdf_at(k)
    if not ok(here_v):
        return dist(here_v)
    if k == lowest:
        return 0.0
    # Beyond 2^53 the integer below k is the double below it.
    below = cdf_at(k - 1 if k - 1 != k else math.nextafter(k, -math.inf))
    if ok(below):
        return dist(below)
    return 0.0


# -------------------------------------------------------------------- draws

def lu(lo, hi):
    return 10 ** random.uniform(math.log10(lo), math.log10(hi))


def point_near(mean, sd, lo=0.0):
    r = random.random()
    if r < 0.65:
        x = mean + random.uniform(-40, 40) * sd
    elif r < 0.9:
        x = mean * 10 ** random.uniform(-3, 1)
    elif r < 0.95:
        x = lu(1e-300, 1) * max(mean, 1)
    else:
        x = mean * lu(1, 1e3)
    return x if x > lo else mean * 1e-3


def probability():
    r = random.random()
    if r < 0.4:
        return random.random()
    if r < 0.7:
        return 10 ** random.uniform(-300, 0)
    if r < 0.9:
        return 1 - 10 ** random.uniform(-16, -1)
    return 10 ** random.uniform(-20, 0)


def shape(lo=1e-3):
    r = random.random()
    if r < 0.3:
        return lu(lo, 20)
    if r < 0.6:
        return lu(20, 1e6)
    if r < 0.85:
        return lu(1e6, 1e15)
    return lu(1e15, 1e300)


# ---------------------------------------------------------------- families

class Ctx:
    def __init__(self, lib_path, draws):
        # The library's GSL wrappers take GSL from the host.
        ctypes.CDLL("libgslcblas.so.0", mode=ctypes.RTLD_GLOBAL)
        ctypes.CDLL("libgsl.so.27", mode=ctypes.RTLD_GLOBAL)
        self.lib = ctypes.CDLL(lib_path)
        self.draws = draws
        self.records = []

    def f(self, name, *args):
        g = getattr(self.lib, "nuvmath_" + name)
        g.restype = D
        g.argtypes = list(args)
        return g

    def add(self, name, param, case, e):
        self.records.append({"function": name, "param": float(param), "case": case, "err": float(e)})

    def guard(self, seconds, fn, *a):
        signal.alarm(seconds)
        try:
            return fn(*a)
        except (Slow, mp.libmp.NoConvergence, ZeroDivisionError, ValueError):
            return None
        finally:
            signal.alarm(0)


def fam_gamma(c):
    P, Q = c.f("gamma_p", D, D), c.f("gamma_q", D, D)
    for _ in range(c.draws):
        a = shape(1e-10 if random.random() < 0.1 else 1e-3)
        x = point_near(a, math.sqrt(a))
        r = c.guard(60, ref_gamma, a, x)
        if r is None:
            continue
        case = "a=%.4g x=%.17g" % (a, x)
        c.add("gamma_p", a, case, rel(P(a, x), r[0]))
        c.add("gamma_q", a, case, rel(Q(a, x), r[1]))


def gamma_dens(a, x):
    with mp.workdps(hp(a, x)):
        a, x = mp.mpf(a), mp.mpf(x)
        v = mp.exp((a - 1) * mp.log(x) - x - mp.loggamma(a)) if x > 0 else mp.mpf(0)
    return +v


def fam_gamma_inv(c):
    Pi, Qi = c.f("gamma_p_inv", D, D), c.f("gamma_q_inv", D, D)
    for _ in range(c.draws):
        a = shape(1e-10 if random.random() < 0.2 else 1e-3)
        u = probability()
        for name, g, upper in (("gamma_p_inv", Pi, False), ("gamma_q_inv", Qi, True)):
            x = g(a, u)
            case = "a=%.4g u=%.17g x=%.6g" % (a, u, x)
            if x == 0:
                r = c.guard(60, ref_gamma, a, TINY)
                if r is None:
                    continue
                e = 0.0 if (r[1] <= u if upper else r[0] >= u) else 1.0
            else:
                e = c.guard(120, root_err, x, lambda t: ref_gamma(a, t)[1 if upper else 0],
                            lambda t: gamma_dens(a, t), u, upper)
                if e is None:
                    continue
            c.add(name, a, case, e)


def fam_beta(c):
    I, IC = c.f("beta_i", D, D, D), c.f("beta_ic", D, D, D)
    for _ in range(c.draws):
        a, b = shape(), shape()
        if random.random() < 0.3:
            b = a * lu(1e-3, 1e3) if random.random() < 0.5 else b
        if a + b > 1e30:   # the quadrature reference needs log10(a + b) more digits
            continue
        m = a / (a + b)
        sd = math.sqrt(a * b / (a + b) ** 3)
        r = random.random()
        if r < 0.6:
            x = m + random.uniform(-40, 40) * sd
        elif r < 0.75:
            x = random.random()
        elif r < 0.87:
            x = 10 ** random.uniform(-300, 0)
        else:
            x = 1 - 10 ** random.uniform(-16, 0)
        x = min(max(x, 1e-300), 0.9999999999999999)
        ref = c.guard(60, ref_beta, a, b, x)
        if ref is None:
            continue
        case = "a=%.4g b=%.4g x=%.17g" % (a, b, x)
        c.add("beta_i", max(a, b), case, rel(I(a, b, x), ref[0]))
        c.add("beta_ic", max(a, b), case, rel(IC(a, b, x), ref[1]))


def beta_dens(a, b, x):
    with mp.workdps(hp(a, b)):
        ma, mb, mx = mp.mpf(a), mp.mpf(b), mp.mpf(x)
        if mx <= 0 or mx >= 1:
            return mp.mpf(0)
        v = mp.exp((ma - 1) * mp.log(mx) + (mb - 1) * mp.log1p(-mx) - mp.loggamma(ma) - mp.loggamma(mb)
                   + mp.loggamma(ma + mb))
    return +v


def fam_beta_inv(c):
    Ii, ICi = c.f("beta_i_inv", D, D, D), c.f("beta_ic_inv", D, D, D)
    for _ in range(c.draws):
        a, b = shape(), shape()
        if a + b > 1e30:
            continue
        u = probability()
        for name, g, upper in (("beta_i_inv", Ii, False), ("beta_ic_inv", ICi, True)):
            x = g(a, b, u)
            case = "a=%.4g b=%.4g u=%.17g x=%.17g" % (a, b, u, x)
            if x == 0 or x == 1:
                edge = TINY if x == 0 else 0.99999999999999989
                r = c.guard(60, ref_beta, a, b, edge)
                if r is None:
                    continue
                t = r[1] if upper else r[0]
                if x == 0:
                    e = 0.0 if (t <= u if upper else t >= u) else 1.0
                else:
                    e = 0.0 if (t >= u if upper else t <= u) else 1.0
            else:
                e = c.guard(120, root_err, x, lambda t: ref_beta(a, b, t)[1 if upper else 0],
                            lambda t: beta_dens(a, b, t), u, upper)
                if e is None:
                    continue
            c.add(name, max(a, b), case, e)


def discrete(c, dist, params, param, k_draw, ref_tails, ref_pmf, top):
    """pmf, cdf, sf, idf, isf of one discrete distribution at one parameter
    set: ref_tails(k) -> (cdf, sf) by the reference."""
    fn = {s: getattr(c, "_" + dist + s) for s in ("pmf", "cdf", "sf", "idf", "isf")}
    k = k_draw
    pstr = " ".join("%s=%.6g" % kv for kv in params.items())
    case = "%s k=%.17g" % (pstr, k)
    args = tuple(params.values())
    r = c.guard(60, ref_tails, k)
    if r is not None:
        c.add(dist + "_cdf", param, case, rel(fn["cdf"](*args, k), r[0]))
        c.add(dist + "_sf", param, case, rel(fn["sf"](*args, k), r[1]))
        # Inverses at the reference boundary itself, one unit either side,
        # and at a random probability.
        targets = []
        for which, t in ((False, r[0]), (True, r[1])):
            v = float(t)
            if v > 0:
                targets.append((which, random.choice([v, math.nextafter(v, 0), math.nextafter(v, 2)])))
        targets.append((random.random() < 0.5, probability()))
        for upper, u in targets:
            if not 0 < u < 1:
                continue
            kk = fn["isf" if upper else "idf"](*args, u)
            cc = "%s u=%.17g -> %.17g" % (pstr, u, kk)

            def at(j, upper=upper):
                if j > top:
                    return mp.mpf(0) if upper else mp.mpf(1)
                t = ref_tails(j)
                return t[1] if upper else t[0]
            e = c.guard(120, discrete_err, kk, at, mp.mpf(u), upper)
            if e is not None:
                c.add(dist + ("_isf" if upper else "_idf"), param, cc, e)
    pm = c.guard(60, ref_pmf, k)
    if pm is not None:
        c.add(dist + "_pmf", param, case, rel(fn["pmf"](*args, k), pm))


def bind_discrete(c, dist, *types):
    for s in ("pmf", "cdf", "sf", "idf", "isf"):
        setattr(c, "_" + dist + s, c.f(dist + "_" + s, *types))


def fam_poisson(c):
    bind_discrete(c, "poisson", D, D)
    for _ in range(c.draws):
        m = shape(1e-3) if random.random() < 0.9 else lu(1e-10, 1e-3)
        if m > 1e30 and random.random() < 0.7:
            m = lu(1e15, 1e30)
        k = math.floor(point_near(m, math.sqrt(m), -1))
        if m < 30 and random.random() < 0.5:
            k = random.randint(0, 60)
        tails = lambda j: ref_gamma(mp.mpf(j) + 1, m)[::-1]  # noqa: E731

        def pmf(j):
            with mp.workdps(hp(m, j)):
                v = mp.exp(j * mp.log(mp.mpf(m)) - m - mp.loggamma(mp.mpf(j) + 1))
            return +v
        discrete(c, "poisson", {"m": m}, m, float(k), tails, pmf, math.inf)


def fam_binomial(c):
    bind_discrete(c, "binomial", L, D, D)
    for _ in range(c.draws):
        n = int(lu(1, 1e15))
        r = random.random()
        p = 0.5 if r < 0.25 else (random.random() if r < 0.55 else
                                  (10 ** random.uniform(-12, 0) if r < 0.85 else 1 - 10 ** random.uniform(-12, -1)))
        sd = math.sqrt(n * p * (1 - p))
        k = math.floor(n * p + random.uniform(-40, 40) * sd) if random.random() < 0.8 else random.randint(0, n)
        if not 0 <= k <= n:
            continue
        mq = 1 - mp.mpf(p)

        def tails(j, n=n, mq=mq):
            if j >= n:
                return mp.mpf(1), mp.mpf(0)
            return ref_beta(float(n - j), j + 1.0, mq)

        def pmf(j, n=n, p=p):
            with mp.workdps(hp(n)):
                mp_p = mp.mpf(p)
                v = mp.exp(mp.loggamma(n + 1) - mp.loggamma(j + 1) - mp.loggamma(n - j + 1)
                           + j * mp.log(mp_p) + (n - j) * mp.log1p(-mp_p))
            return +v
        if n - k > 1e30:
            continue
        discrete(c, "binomial", {"n": n, "p": p}, n, float(k), tails, pmf, n)


def fam_pascal(c):
    bind_discrete(c, "pascal", L, D, D)
    for _ in range(c.draws):
        n = int(lu(1, 1e15))
        r = random.random()
        p = random.random() if r < 0.4 else (10 ** random.uniform(-12, 0) if r < 0.8 else
                                             1 - 10 ** random.uniform(-6, -1))
        q = 1 - p
        mean = n * p / q
        sd = math.sqrt(n * p) / q
        k = math.floor(mean + random.uniform(-40, 40) * sd) if random.random() < 0.8 else math.floor(mean * lu(1e-3, 10))
        if k < 0 or k > 1e18:
            continue
        mq = 1 - mp.mpf(p)

        def tails(j, n=n, mq=mq):
            return ref_beta(float(n), mp.mpf(j) + 1, mq)

        def pmf(j, n=n, p=p):
            with mp.workdps(hp(n, j)):
                mp_p = mp.mpf(p)
                mj = mp.mpf(j)
                v = mp.exp(mp.loggamma(n + mj) - mp.loggamma(mj + 1) - mp.loggamma(n)
                           + j * mp.log(mp_p) + n * mp.log1p(-mp_p))
            return +v
        discrete(c, "pascal", {"n": n, "p": p}, n, float(k), tails, pmf, math.inf)


def fam_geometric(c):
    bind_discrete(c, "geometric", D, D)
    for _ in range(c.draws):
        p = random.random() if random.random() < 0.5 else (1 - 10 ** random.uniform(-15, 0)
                                                           if random.random() < 0.5 else 10 ** random.uniform(-15, 0))
        if not p < 1:
            continue
        mean = p / (1 - p)
        k = math.floor(mean * lu(1e-3, 50)) if random.random() < 0.9 else random.randint(0, 10)
        mp_p = mp.mpf(p)
        tails = lambda j: (1 - mp_p ** (j + 1), mp_p ** (j + 1))  # noqa: E731
        pmf = lambda j: (1 - mp_p) * mp_p ** j  # noqa: E731
        discrete(c, "geometric", {"p": p}, p, float(k), tails, pmf, math.inf)


def fam_bernoulli(c):
    bind_discrete(c, "bernoulli", D, D)
    for _ in range(c.draws):
        p = probability()
        mp_p = mp.mpf(p)
        k = random.choice([0, 1])
        tails = lambda j: (1 - mp_p, mp_p) if j == 0 else (mp.mpf(1), mp.mpf(0))  # noqa: E731
        pmf = lambda j: 1 - mp_p if j == 0 else mp_p  # noqa: E731
        discrete(c, "bernoulli", {"p": p}, p, float(k), tails, pmf, 1)


def fam_equilikely(c):
    bind_discrete(c, "equilikely", L, L, D)
    for _ in range(c.draws):
        a = random.randint(-2 ** 62, 2 ** 62) if random.random() < 0.3 else random.randint(-1000, 1000)
        b = a + int(lu(1, 2 ** 62 - abs(a) if abs(a) < 2 ** 61 else 1e6))
        k = int(float(random.randint(a, b)))   # the variate the library sees
        if not a <= k <= b:
            continue
        cnt = mp.mpf(b - a + 1)
        pmf = lambda j, cnt=cnt: 1 / cnt  # noqa: E731
        fn_cdf, fn_sf = c.f("equilikely_cdf", L, L, D), c.f("equilikely_sf", L, L, D)
        case = "a=%d b=%d k=%d" % (a, b, k)
        cdf_ref, sf_ref = (mp.mpf(k) - a + 1) / cnt, (b - mp.mpf(k)) / cnt
        c.add("equilikely_cdf", b - a, case, rel(fn_cdf(a, b, float(k)), cdf_ref))
        c.add("equilikely_sf", b - a, case, rel(fn_sf(a, b, float(k)), sf_ref))
        c.add("equilikely_pmf", b - a, case, rel(c.f("equilikely_pmf", L, L, D)(a, b, float(k)), pmf(k)))
        for upper in (False, True):
            u = probability()
            kk = c.f("equilikely_isf" if upper else "equilikely_idf", L, L, D)(a, b, u)
            # The smallest integer k >= a with (k - a + 1)/cnt >= u, or
            # (b - k)/cnt <= q, returned as a double (the nearest one to a
            # count beyond 2^53): judged as the other discrete inverses, at
            # the integer that double stands for.
            def at(j, a=a, b=b, cnt=cnt, upper=upper):
                j = min(max(int(j), a), b)
                return (b - mp.mpf(j)) / cnt if upper else (mp.mpf(j) - a + 1) / cnt
            if upper:
                want = max(a, b - int(mp.floor(mp.mpf(u) * cnt)))
            else:
                want = a + max(0, int(mp.ceil(mp.mpf(u) * cnt)) - 1)
            e = 0.0 if kk == float(want) else discrete_err(kk, at, mp.mpf(u), upper, lowest=float(a))
            c.add("equilikely_isf" if upper else "equilikely_idf", b - a, "a=%d b=%d u=%.17g -> %.17g" % (a, b, u, kk), e)


def continuous(c, dist, args, param, x, ref_cdf_sf, ref_pdf, inv_tail, inv_dens):
    """pdf, cdf, sf at x and the inverses at a random probability."""
    pstr = " ".join("%s=%.6g" % kv for kv in args.items())
    vals = tuple(args.values())
    types = [D] * (len(vals) + 1) if dist != "erlang" else [L, D, D]
    case = "%s x=%.17g" % (pstr, x)
    r = c.guard(60, ref_cdf_sf, x)
    if r is not None:
        c.add(dist + "_cdf", param, case, rel(c.f(dist + "_cdf", *types)(*vals, x), r[0]))
        c.add(dist + "_sf", param, case, rel(c.f(dist + "_sf", *types)(*vals, x), r[1]))
    pd = c.guard(60, ref_pdf, x)
    if pd is not None:
        c.add(dist + "_pdf", param, case, rel(c.f(dist + "_pdf", *types)(*vals, x), pd, prob=False))
    for upper in (False, True):
        u = probability()
        xi = c.f(dist + ("_isf" if upper else "_idf"), *types)(*vals, u)
        cc = "%s u=%.17g -> %.17g" % (pstr, u, xi)
        e = c.guard(120, root_err, xi, lambda t: inv_tail(t)[1 if upper else 0], inv_dens, mp.mpf(u), upper)
        if e is not None:
            c.add(dist + ("_isf" if upper else "_idf"), param, cc, e)


def fam_chisquare(c):
    for i in range(c.draws):
        n = float(math.floor(lu(1, 1e15))) if i % 3 == 0 else 2 * shape(1e-3)
        x = point_near(n, math.sqrt(2 * n))
        tails = lambda t, n=n: ref_gamma(n / 2, mp.mpf(t) / 2)  # noqa: E731
        dens = lambda t, n=n: gamma_dens(n / 2, mp.mpf(t) / 2) / 2  # noqa: E731
        continuous(c, "chisquare", {"n": n}, n, x, tails, dens, tails, dens)


def fam_erlang(c):
    for _ in range(c.draws):
        n = int(lu(1, 1e15))
        b = lu(1e-3, 1e3)
        x = point_near(n * b, math.sqrt(n) * b)
        tails = lambda t, n=n, b=b: ref_gamma(float(n), mp.mpf(t) / b)  # noqa: E731
        dens = lambda t, n=n, b=b: gamma_dens(float(n), mp.mpf(t) / b) / b  # noqa: E731
        continuous(c, "erlang", {"n": n, "b": b}, n, x, tails, dens, tails, dens)


def fam_exponential(c):
    for _ in range(c.draws):
        m = lu(1e-100, 1e100)
        x = m * lu(1e-20, 700)
        tails = lambda t, m=m: (-mp.expm1(-mp.mpf(t) / m), mp.exp(-mp.mpf(t) / m))  # noqa: E731
        dens = lambda t, m=m: mp.exp(-mp.mpf(t) / m) / m  # noqa: E731
        continuous(c, "exponential", {"m": m}, m, x, tails, dens, tails, dens)


def fam_normal(c):
    for _ in range(c.draws):
        m = random.choice([0.0, random.uniform(-1e3, 1e3), random.uniform(-1e10, 1e10)])
        s = lu(1e-5, 1e5)
        x = m + s * random.uniform(-38.5, 38.5)
        z = lambda t, m=m, s=s: (mp.mpf(t) - m) / s  # noqa: E731
        tails = lambda t: (mp.ncdf(z(t)), mp.ncdf(-z(t)))  # noqa: E731
        dens = lambda t, s=s: mp.npdf(z(t)) / s  # noqa: E731
        continuous(c, "normal", {"m": m, "s": s}, s, x, tails, dens, tails, dens)


def fam_lognormal(c):
    for _ in range(c.draws):
        a = random.choice([0.0, random.uniform(-5, 5), random.uniform(-300, 300)])
        b = lu(1e-3, 20)
        zz = random.uniform(-38.5, 38.5)
        lx = a + b * zz
        if abs(lx) > 700:
            continue
        x = math.exp(lx)
        z = lambda t, a=a, b=b: (mp.log(mp.mpf(t)) - a) / b if t > 0 else -mp.inf  # noqa: E731
        tails = lambda t: (mp.ncdf(z(t)), mp.ncdf(-z(t)))  # noqa: E731
        dens = lambda t, b=b: mp.npdf(z(t)) / (b * mp.mpf(t)) if t > 0 else mp.mpf(0)  # noqa: E731
        continuous(c, "lognormal", {"a": a, "b": b}, b, x, tails, dens, tails, dens)


def student_dens(n, t):
    with mp.workdps(hp(n)):
        mn, mt = mp.mpf(n), mp.mpf(t)
        if n > 1e40:
            return +mp.npdf(mt)
        v = mp.exp(-(mn + 1) / 2 * mp.log1p(mt * mt / mn) - mp.log(mn) / 2 - mp.loggamma(mn / 2)
                   - mp.loggamma(mp.mpf(0.5)) + mp.loggamma((mn + 1) / 2))
    return +v


def fam_student(c):
    for i in range(c.draws):
        n = float(math.floor(lu(1, 1e15))) if i % 3 == 0 else shape(1e-2)
        x = random.uniform(-40, 40) if random.random() < 0.75 else random.choice([-1, 1]) * lu(1e-5, 1e10)
        tails = lambda t, n=n: ref_student(n, t)  # noqa: E731
        dens = lambda t, n=n: student_dens(n, t)  # noqa: E731
        continuous(c, "student", {"n": n}, n, x, tails, dens, tails, dens)


def fam_uniform(c):
    for _ in range(c.draws):
        a = random.uniform(-1e3, 1e3) * lu(1e-10, 1e10)
        b = a + lu(1e-10, 1e10) * max(1.0, abs(a)) * random.choice([1e-8, 1, 10])
        if not a < b:
            continue
        x = random.uniform(a, b)
        tails = lambda t, a=a, b=b: ((mp.mpf(t) - a) / (mp.mpf(b) - a), (b - mp.mpf(t)) / (mp.mpf(b) - a))  # noqa: E731
        dens = lambda t, a=a, b=b: 1 / (mp.mpf(b) - a)  # noqa: E731
        continuous(c, "uniform", {"a": a, "b": b}, b - a, x, tails, dens, tails, dens)


FAMILIES = {
    "gamma": (fam_gamma, ["gamma_p", "gamma_q"]),
    "gamma_inv": (fam_gamma_inv, ["gamma_p_inv", "gamma_q_inv"]),
    "beta": (fam_beta, ["beta_i", "beta_ic"]),
    "beta_inv": (fam_beta_inv, ["beta_i_inv", "beta_ic_inv"]),
}
for _d, _fam, _disc in (("poisson", fam_poisson, 1), ("binomial", fam_binomial, 1), ("pascal", fam_pascal, 1),
                        ("geometric", fam_geometric, 1), ("bernoulli", fam_bernoulli, 1),
                        ("equilikely", fam_equilikely, 1), ("chisquare", fam_chisquare, 0),
                        ("erlang", fam_erlang, 0), ("exponential", fam_exponential, 0), ("normal", fam_normal, 0),
                        ("lognormal", fam_lognormal, 0), ("student", fam_student, 0), ("uniform", fam_uniform, 0)):
    FAMILIES[_d] = (_fam, [_d + s for s in (("_pmf" if _disc else "_pdf"), "_cdf", "_sf", "_idf", "_isf")])


def _run(job):
    lib, draws, seed, fam = job
    signal.signal(signal.SIGALRM, _alarm)
    mp.mp.dps = 50
    random.seed(seed * 1000003 + zlib.crc32(fam.encode()))
    c = Ctx(lib, draws)
    FAMILIES[fam][0](c)
    return c.records


def measure(lib, draws=200, seed=25, families=None, jobs=1):
    fams = families or list(FAMILIES)
    work = [(lib, draws, seed, f) for f in fams]
    if jobs > 1:
        with multiprocessing.Pool(jobs) as pool:
            parts = pool.map(_run, work, chunksize=1)
    else:
        parts = [_run(w) for w in work]
    return [r for p in parts for r in p]


def table(records, limit=1e-13):
    lines = ["| function | draws | worst relative error (where) | above %.0e |" % limit, "|---|---|---|---|"]
    order = [f for fam in FAMILIES.values() for f in fam[1]]
    for name in order:
        rr = [r for r in records if r["function"] == name]
        if not rr:
            continue
        w = max(rr, key=lambda r: r["err"])
        over = sum(1 for r in rr if r["err"] > limit)
        lines.append("| %s | %d | %.1e (%s) | %d |" % (name, len(rr), w["err"], w["case"], over))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lib", default=os.path.join(here, "..", "build", "lib", "libnuvmath.so"))
    ap.add_argument("--draws", type=int, default=200)
    ap.add_argument("--seed", type=int, default=25)
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--json", default="")
    ap.add_argument("--limit", type=float, default=1e-13)
    ap.add_argument("--all-above", action="store_true", help="also list every case above the limit")
    o = ap.parse_args()
    fams = []
    for w in filter(None, o.only.split(",")):
        hit = [f for f, (_, names) in FAMILIES.items() if w == f or w in names]
        if not hit:
            sys.exit("unknown family or function: " + w)
        fams += [h for h in hit if h not in fams]
    recs = measure(os.path.abspath(o.lib), o.draws, o.seed, fams or None, o.jobs)
    print(table(recs, o.limit))
    if o.all_above:
        for r in sorted(recs, key=lambda r: -r["err"]):
            if r["err"] > o.limit:
                print("%s %.2e %s" % (r["function"], r["err"], r["case"]))
    if o.json:
        with open(o.json, "w") as fh:
            for r in recs:
                fh.write(json.dumps(r) + "\n")


if __name__ == "__main__":
    main()
