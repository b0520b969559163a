#!/usr/bin/python3
"""Accuracy report of nuvmath's special functions and distributions.

Every measured function of the built libnuvmath.so is called through ctypes
over a stated grid of arguments and compared with a reference value that
mpmath computes at 40 significant digits from the same (exact) double
arguments. GSL's equivalent, where it has one, is called on the same points
and measured against the same reference, so that the two columns of the
report can be read side by side.

Writes docs/accuracy.md and one plot per family (docs/accuracy-*.png).
Run through scripts/accuracy, which installs what is missing and builds the
library first; this file needs Debian's /usr/bin/python3 with python3-mpmath
and python3-matplotlib.

Error measures (the `kind` column of the report):
  rel  relative error |y - y*|/|y*|; the absolute error |y - y*| where
       |y*| < 1e-300 (zero, or below the normal double range);
  log  for logarithms (ln n!, ln C(n, m), ln Gamma_p): the absolute error
       where |y*| < 1 and the relative error elsewhere; an absolute error of
       a logarithm is the relative error of the quantity itself;
  int  for discrete quantiles: |x - x*|, the distance in integers from the
       exact quantile (the smallest x with cdf(x) > u).
A result that is NaN or infinite where the reference is finite is counted
as "not finite" and left out of the maximum and median.
"""

import argparse
import ctypes
import ctypes.util
import math
import multiprocessing
import os
import platform
import re
import select
import signal
import statistics
import struct
import sys
import tempfile
import time

import mpmath as mp

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DPS = 40
TINY = 1e-300          # below this |reference| the error is absolute
PLOT_FLOOR = 1e-19     # exact results are drawn here on the log axis
PLOT_CLIP = 1e2        # larger finite errors are drawn here
PLOT_TOP = 1e3         # NaN/Inf results are drawn here

# --------------------------------------------------------------------------
# Loading the library and GSL
# --------------------------------------------------------------------------

CTYPE = {
    "double": ctypes.c_double,
    "long": ctypes.c_long,
    "int": ctypes.c_int,
    "unsigned long": ctypes.c_ulong,
    "unsigned int": ctypes.c_uint,
}

LIBC = None
LIB = None
GSL = None
SIGS = {}


def header_signatures(path):
    """Return/argument C types of every NUVMATH_API declaration."""
    sigs = {}
    text = open(path).read()
    pat = re.compile(r"^NUVMATH_API\s+([\w\s\*]+?)\s*\b(\w+)\s*\(([^)]*)\)\s*;", re.M)
    for m in pat.finditer(text):
        ret, name, args = m.group(1).strip(), m.group(2), m.group(3).strip()
        types = []
        if args and args != "void":
            for a in args.split(","):
                words = a.replace("*", " * ").split()
                types.append(" ".join(words[:-1]))
        sigs[name] = (ret, types)
    return sigs


def load(libpath, header):
    global LIBC, LIB, GSL, SIGS
    LIBC = ctypes.CDLL(None)
    LIBC.fflush.argtypes = [ctypes.c_void_p]
    # The library leaves libm and GSL to its host: load them globally first.
    for name, fallback in (("m", "libm.so.6"), ("gslcblas", "libgslcblas.so.0"),
                           ("gsl", "libgsl.so.27")):
        lib = ctypes.CDLL(ctypes.util.find_library(name) or fallback,
                          mode=ctypes.RTLD_GLOBAL)
        if name == "gsl":
            GSL = lib
    GSL.gsl_set_error_handler_off.restype = ctypes.c_void_p
    GSL.gsl_set_error_handler_off()
    LIB = ctypes.CDLL(os.path.abspath(libpath), mode=ctypes.RTLD_GLOBAL)
    SIGS = header_signatures(header)


def ours(name):
    """Our exported function, typed from its declaration in the header."""
    if name not in SIGS:
        raise KeyError("%s is not declared in include/nuvmath.h" % name)
    ret, args = SIGS[name]
    f = getattr(LIB, name)
    f.restype = CTYPE[ret]
    f.argtypes = [CTYPE[t] for t in args]
    return f


D, L, I, U = ctypes.c_double, ctypes.c_long, ctypes.c_int, ctypes.c_uint
GSL_SIGS = {
    "gsl_sf_gamma_inc_P": (D, [D, D]), "gsl_sf_gamma_inc_Q": (D, [D, D]),
    "gsl_sf_gamma_inc": (D, [D, D]), "gsl_sf_beta_inc": (D, [D, D, D]),
    "gsl_sf_beta": (D, [D, D]), "gsl_sf_bessel_I0": (D, [D]),
    "gsl_sf_bessel_I1": (D, [D]), "gsl_sf_bessel_In": (D, [I, D]),
    "gsl_sf_bessel_Inu": (D, [D, D]), "gsl_sf_lngamma": (D, [D]),
    "gsl_sf_lnfact": (D, [U]), "gsl_sf_lnchoose": (D, [U, U]),
    "gsl_sf_hermite_prob": (D, [I, D]),
    "gsl_ran_bernoulli_pdf": (D, [U, D]),
    "gsl_ran_binomial_pdf": (D, [U, D, U]), "gsl_cdf_binomial_P": (D, [U, D, U]),
    "gsl_ran_geometric_pdf": (D, [U, D]), "gsl_cdf_geometric_P": (D, [U, D]),
    "gsl_ran_pascal_pdf": (D, [U, D, U]), "gsl_cdf_pascal_P": (D, [U, D, U]),
    "gsl_ran_poisson_pdf": (D, [U, D]), "gsl_cdf_poisson_P": (D, [U, D]),
    "gsl_ran_flat_pdf": (D, [D, D, D]), "gsl_cdf_flat_P": (D, [D, D, D]),
    "gsl_cdf_flat_Pinv": (D, [D, D, D]),
    "gsl_ran_exponential_pdf": (D, [D, D]), "gsl_cdf_exponential_P": (D, [D, D]),
    "gsl_cdf_exponential_Pinv": (D, [D, D]),
    "gsl_ran_gamma_pdf": (D, [D, D, D]), "gsl_cdf_gamma_P": (D, [D, D, D]),
    "gsl_cdf_gamma_Pinv": (D, [D, D, D]),
    "gsl_ran_gaussian_pdf": (D, [D, D]), "gsl_cdf_gaussian_P": (D, [D, D]),
    "gsl_cdf_gaussian_Pinv": (D, [D, D]),
    "gsl_ran_lognormal_pdf": (D, [D, D, D]), "gsl_cdf_lognormal_P": (D, [D, D, D]),
    "gsl_cdf_lognormal_Pinv": (D, [D, D, D]),
    "gsl_ran_chisq_pdf": (D, [D, D]), "gsl_cdf_chisq_P": (D, [D, D]),
    "gsl_cdf_chisq_Pinv": (D, [D, D]),
    "gsl_ran_tdist_pdf": (D, [D, D]), "gsl_cdf_tdist_P": (D, [D, D]),
    "gsl_cdf_tdist_Pinv": (D, [D, D]),
}


def gsl(name):
    try:
        f = getattr(GSL, name)
    except AttributeError:
        return None
    f.restype, f.argtypes = GSL_SIGS[name]
    return f


# --------------------------------------------------------------------------
# Reference values (mpmath, 40 digits)
# --------------------------------------------------------------------------

def M(v):
    return mp.mpf(v)


def ref_P(a, x):
    """Regularised lower incomplete gamma P(a, x)."""
    a, x = M(a), M(x)
    if x == 0:
        return M(0)
    try:
        return mp.gammainc(a, 0, x, regularized=True)
    except mp.libmp.NoConvergence:
        return mp.exp(a * mp.log(x) - x - mp.loggamma(a + 1)) * \
            mp.hyp1f1(1, a + 1, x, maxterms=10**7)


def ref_Q(a, x):
    a, x = M(a), M(x)
    if x < a + 1:
        return 1 - ref_P(a, x)
    return mp.gammainc(a, x, mp.inf, regularized=True)


def ref_upper_gamma(a, x):
    return ref_Q(a, x) * mp.gamma(M(a))


def _ibeta_series(a, b, x):
    return x**a * (1 - x)**b / (a * mp.beta(a, b)) * \
        mp.hyp2f1(a + b, 1, a + 1, x, maxterms=10**6)


def ref_Ibeta(a, b, x):
    """Regularised incomplete beta I_x(a, b), from the side that converges."""
    a, b, x = M(a), M(b), M(x)
    if x == 0:
        return M(0)
    if x == 1:
        return M(1)
    if x > (a + 1) / (a + b + 2):
        return 1 - _ibeta_series(b, a, 1 - x)
    return _ibeta_series(a, b, x)


def ref_betacf(a, b, x):
    a, b, x = M(a), M(b), M(x)
    return ref_Ibeta(a, b, x) * a * mp.beta(a, b) / (x**a * (1 - x)**b)


def ref_hermite(n, x):
    x = M(x)
    return mp.hermite(n, x / mp.sqrt(2)) * mp.power(2, -M(n) / 2)


def ref_mvlngamma(p, a):
    a = M(a)
    s = M(p) * (p - 1) / 4 * mp.log(mp.pi)
    for j in range(1, p + 1):
        s += mp.loggamma(a + M(1 - j) / 2)
    return s


def ref_lnchoose(n, m):
    return mp.loggamma(n + 1) - mp.loggamma(m + 1) - mp.loggamma(n - m + 1)


# Discrete distributions: probability tables, one per parameter set and
# process, built by the exact recurrences of the probabilities.
_TABLES = {}


def dist_table(kind, params):
    key = (kind,) + tuple(params)
    if key in _TABLES:
        return _TABLES[key]
    if kind == "binomial":
        n, p = params
        p = M(p)
        last, pm = n, [(1 - p)**n]
        for k in range(n):
            pm.append(pm[-1] * (n - k) / (k + 1) * p / (1 - p))
    elif kind == "pascal":
        n, p = params
        p = M(p)
        mean, sd = n * p / (1 - p), mp.sqrt(n * p) / (1 - p)
        last, pm = int(mean + 15 * sd + 30), [(1 - p)**n]
        for x in range(last):
            pm.append(pm[-1] * (n + x) / (x + 1) * p)
    elif kind == "poisson":
        (m,) = params
        m = M(m)
        last, pm = int(m + 15 * mp.sqrt(m) + 30), [mp.exp(-m)]
        for x in range(last):
            pm.append(pm[-1] * m / (x + 1))
    else:
        raise ValueError(kind)
    cdf, s = [], M(0)
    for v in pm:
        s += v
        cdf.append(s)
    _TABLES[key] = (pm, cdf)
    return pm, cdf


def table_quantile(cdf, u):
    u = M(u)
    for x, c in enumerate(cdf):
        if c > u:
            return M(x)
    raise ValueError("quantile beyond the table")


def ref_normal_quantile(u):
    return mp.sqrt(2) * mp.erfinv(2 * M(u) - 1)


def ref_student_cdf(n, x):
    n, x = M(n), M(x)
    if x == 0:
        return M(0.5)
    tail = ref_Ibeta(n / 2, M(0.5), n / (n + x * x)) / 2
    return tail if x < 0 else 1 - tail


def ref_student_pdf(n, x):
    n, x = M(n), M(x)
    return mp.exp(mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2)) / \
        mp.sqrt(n * mp.pi) * (1 + x * x / n) ** (-(n + 1) / 2)


def ref_gamma_pdf(k, scale, x):
    k, scale, x = M(k), M(scale), M(x)
    return mp.exp((k - 1) * mp.log(x) - x / scale - k * mp.log(scale) - mp.loggamma(k))


def invert(F, f, u, starts, positive):
    """The root of F(x) = u at 40 digits, by Newton's method from the first
    start that converges (the starts are double estimates), with a bracketed
    bisection when none does."""
    u = M(u)
    for x0 in starts:
        if x0 is None or not math.isfinite(x0) or (positive and x0 <= 0):
            continue
        x = M(x0)
        for _ in range(60):
            d = f(x)
            if d == 0:
                break
            xn = x - (F(x) - u) / d
            if positive and xn <= 0:
                xn = x / 2
            if abs(xn - x) <= abs(xn) * M(10)**(-(DPS - 4)) or xn == x:
                return xn
            x = xn
    lo, hi = (M(0), M(1)) if positive else (M(-1), M(1))
    while F(hi) < u:
        hi *= 2
    while not positive and F(lo) > u:
        lo *= 2
    for _ in range(400):
        mid = (lo + hi) / 2
        if F(mid) < u:
            lo = mid
        else:
            hi = mid
        if hi - lo <= abs(mid) * M(10)**(-(DPS - 4)):
            break
    return (lo + hi) / 2


# --------------------------------------------------------------------------
# Grids
# --------------------------------------------------------------------------

def logspace(lo, hi, n):
    """n points from lo to hi (both > 0), evenly spaced in the logarithm."""
    a, b = math.log10(lo), math.log10(hi)
    return [10 ** (a + (b - a) * i / (n - 1)) for i in range(n)]


def linspace(lo, hi, n):
    return [lo + (hi - lo) * i / (n - 1) for i in range(n)]


def ints_between(lo, hi, n):
    lo, hi = int(lo), int(hi)
    if hi - lo + 1 <= n:
        return list(range(lo, hi + 1))
    return sorted({lo + round((hi - lo) * i / (n - 1)) for i in range(n)})


# Probabilities for every quantile: both tails down to 1e-10 and the body.
U_TAIL = logspace(1e-10, 1e-2, 10)
U_GRID = sorted(set(U_TAIL + linspace(0.01, 0.99, 23) + [1 - t for t in U_TAIL[:-1]]))
U_TEXT = ("u: 42 points, 10 log-spaced in [1e-10, 0.01], 23 even in [0.01, 0.99] "
          "and 1 - u for the first 9")

GAMMA_RANGES = [(0.1, 1e-4, 40), (0.5, 1e-3, 40), (1, 1e-3, 40), (2.5, 1e-2, 50),
                (5, 0.05, 60), (10, 0.3, 80), (30, 3, 150), (100, 20, 300),
                (300, 100, 700)]
GAMMA_PTS = [(a, x) for a, lo, hi in GAMMA_RANGES for x in logspace(lo, hi, 33)]
GAMMA_TEXT = ("a in {0.1, 0.5, 1, 2.5, 5, 10, 30, 100, 300}; x: 33 log-spaced per a, "
              "over [1e-4, 40], [1e-3, 40], [1e-3, 40], [0.01, 50], [0.05, 60], "
              "[0.3, 80], [3, 150], [20, 300], [100, 700]")

BETA_AB = [(0.5, 0.5), (0.5, 5), (1, 1), (2, 3), (5, 0.5), (10, 10), (30, 5),
           (50, 80), (200, 300)]
BETA_X = sorted(set(logspace(1e-4, 0.5, 17) + [1 - t for t in logspace(1e-4, 0.5, 17)]))
BETA_PTS = [(a, b, x) for a, b in BETA_AB for x in BETA_X]
BETA_TEXT = ("(a, b) in {(0.5, 0.5), (0.5, 5), (1, 1), (2, 3), (5, 0.5), (10, 10), (30, 5), "
             "(50, 80), (200, 300)}; x: 17 log-spaced in [1e-4, 0.5] and their mirrors 1 - x")

BESSEL_X = sorted([-x for x in logspace(1e-3, 700, 150)] + logspace(1e-3, 700, 150))
BESSEL_TEXT = "x: 150 log-spaced |x| in [1e-3, 700], both signs"


class Case:
    """One function over one grid: how to call ours, GSL's and the reference."""

    def __init__(self, family, name, grid, points, ref, peer=None, peer_text="",
                 kind="rel", xi=-1, xscale="log", xlabel="x", fn=None, label=None,
                 integer=False):
        self.family, self.name, self.grid, self.points = family, name, grid, points
        self.ref, self.peer, self.peer_text = ref, peer, peer_text
        self.kind, self.xi, self.xscale, self.xlabel = kind, xi, xscale, xlabel
        self.fn = fn or name
        self.label = label or name
        self.integer = integer


def build_cases():
    C = []
    sp, su, dd, dc = ("special", "support", "distributions-discrete",
                      "distributions-continuous")
    g = gsl

    # ---- special functions ------------------------------------------------
    P, Q = g("gsl_sf_gamma_inc_P"), g("gsl_sf_gamma_inc_Q")
    C.append(Case(sp, "gammp", GAMMA_TEXT, GAMMA_PTS, ref_P, P, "gsl_sf_gamma_inc_P"))
    big = 2e7
    C.append(Case(sp, "gammp", "a = 2e7; x = a + z sqrt(a), z: 21 even in [-5, 5]",
                  [(big, big + z * math.sqrt(big)) for z in linspace(-5, 5, 21)],
                  ref_P, P, "gsl_sf_gamma_inc_P", xscale="linear", label="gammp (a = 2e7)"))
    C.append(Case(sp, "gammq", GAMMA_TEXT, GAMMA_PTS, ref_Q, Q, "gsl_sf_gamma_inc_Q"))
    C.append(Case(sp, "gser", "the gammp grid where x < a + 1",
                  [p for p in GAMMA_PTS if p[1] < p[0] + 1], ref_P, P, "gsl_sf_gamma_inc_P"))
    C.append(Case(sp, "gcf", "the gammp grid where x >= a + 1",
                  [p for p in GAMMA_PTS if p[1] >= p[0] + 1], ref_Q, Q, "gsl_sf_gamma_inc_Q"))
    C.append(Case(sp, "UpperIncompleteGamma", "the gammp grid without a = 300 "
                  "(Gamma(300) is beyond the double range)",
                  [p for p in GAMMA_PTS if p[0] < 300], ref_upper_gamma,
                  g("gsl_sf_gamma_inc"), "gsl_sf_gamma_inc"))
    Ib = g("gsl_sf_beta_inc")
    C.append(Case(sp, "betai", BETA_TEXT, BETA_PTS, ref_Ibeta, Ib, "gsl_sf_beta_inc",
                  xscale="logit"))
    C.append(Case(sp, "betacf", "the betai grid where x < (a + 1)/(a + b + 2)",
                  [p for p in BETA_PTS if p[2] < (p[0] + 1) / (p[1] + p[0] + 2)],
                  ref_betacf, xscale="logit"))
    ab = logspace(1e-2, 300, 18)
    C.append(Case(sp, "beta", "a, b: 18 log-spaced in [0.01, 300] each (all pairs)",
                  [(a, b) for a in ab for b in ab],
                  lambda a, b: mp.beta(M(a), M(b)), g("gsl_sf_beta"), "gsl_sf_beta",
                  xi=0, xlabel="a"))
    C.append(Case(sp, "MultivarLnGamma", "p in {1, 2, 3, 5, 10}; a = (p - 1)/2 + t, "
                  "t: 60 log-spaced in [0.01, 300]",
                  [(p, (p - 1) / 2 + t) for p in (1, 2, 3, 5, 10) for t in logspace(1e-2, 300, 60)],
                  ref_mvlngamma, kind="log", xlabel="a"))
    C.append(Case(sp, "Hermite", "n in {2, 3, 5, 8, 12, 20, 30}; x: 43 even in [-8, 8]",
                  [(n, x) for n in (2, 3, 5, 8, 12, 20, 30) for x in linspace(-8, 8, 43)],
                  ref_hermite, g("gsl_sf_hermite_prob"), "gsl_sf_hermite_prob",
                  xscale="linear"))
    Inu = g("gsl_sf_bessel_Inu")
    C.append(Case(sp, "BesselI", "nu in {0, 0.5, 1, 2.5, 5, 10}; x: 50 log-spaced in [0.01, 300]",
                  [(nu, x) for nu in (0, 0.5, 1, 2.5, 5, 10) for x in logspace(1e-2, 300, 50)],
                  lambda nu, x: mp.besseli(M(nu), M(x)), Inu, "gsl_sf_bessel_Inu"))
    I0, I1 = g("gsl_sf_bessel_I0"), g("gsl_sf_bessel_I1")
    for name, order, peer, pname in (("BesselI0", 0, I0, "gsl_sf_bessel_I0"),
                                     ("Izero", 0, I0, "gsl_sf_bessel_I0"),
                                     ("bessi0", 0, I0, "gsl_sf_bessel_I0"),
                                     ("BesselI1", 1, I1, "gsl_sf_bessel_I1"),
                                     ("bessi1", 1, I1, "gsl_sf_bessel_I1")):
        C.append(Case(sp, name, BESSEL_TEXT, [(x,) for x in BESSEL_X],
                      (lambda o: lambda x: mp.besseli(o, M(x)))(order), peer, pname,
                      xscale="symlog"))
    In = g("gsl_sf_bessel_In")
    C.append(Case(sp, "bessi", "n in {2, 3, 5, 10, 20, 50}; x: 50 log-spaced in [0.01, 700]",
                  [(n, x) for n in (2, 3, 5, 10, 20, 50) for x in logspace(1e-2, 700, 50)],
                  lambda n, x: mp.besseli(n, M(x)), In, "gsl_sf_bessel_In"))

    # ---- distribution support ---------------------------------------------
    nf = sorted(set(list(range(0, 151)) + [int(round(v)) for v in logspace(151, 1e7, 150)]))
    C.append(Case(su, "LogFactorial", "n: 0 ... 150 and 150 log-spaced integers in [151, 1e7]",
                  [(n,) for n in nf], lambda n: mp.loggamma(n + 1),
                  g("gsl_sf_lnfact"), "gsl_sf_lnfact", kind="log", xscale="symlog", xlabel="n"))
    nm = []
    for n in (1, 2, 5, 10, 20, 50, 100, 500, 1000, 100000):
        nm += [(n, m) for m in ints_between(1, n, 30)]
    C.append(Case(su, "LogChoose", "n in {1, 2, 5, 10, 20, 50, 100, 500, 1000, 1e5}; "
                  "m: up to 30 integers spread over 1 ... n", nm, ref_lnchoose,
                  g("gsl_sf_lnchoose"), "gsl_sf_lnchoose", kind="log", xi=1, xlabel="m"))
    for name, ref, peer, pname in (("InGamma", ref_P, P, "gsl_sf_gamma_inc_P"),
                                   ("InGammaP", ref_P, P, "gsl_sf_gamma_inc_P"),
                                   ("InGammaQ", ref_Q, Q, "gsl_sf_gamma_inc_Q")):
        C.append(Case(su, name, "the gammp grid", GAMMA_PTS, ref, peer, pname))
    C.append(Case(su, "InBeta", "the betai grid", BETA_PTS, ref_Ibeta, Ib, "gsl_sf_beta_inc",
                  xscale="logit"))

    # ---- discrete distributions -------------------------------------------
    bern_p = (0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99)
    bern_text = "p in {0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99}"
    bernpdf = g("gsl_ran_bernoulli_pdf")
    C.append(Case(dd, "pdfBernoulli", bern_text + "; x in {0, 1}",
                  [(p, x) for p in bern_p for x in (0, 1)],
                  lambda p, x: 1 - M(p) if x == 0 else M(p),
                  lambda p, x: bernpdf(x, p), "gsl_ran_bernoulli_pdf", xi=0, xscale="linear",
                  xlabel="p"))
    C.append(Case(dd, "cdfBernoulli", bern_text + "; x in {0, 1}",
                  [(p, x) for p in bern_p for x in (0, 1)],
                  lambda p, x: 1 - M(p) if x == 0 else M(1), xi=0, xscale="linear", xlabel="p"))
    C.append(Case(dd, "idfBernoulli", bern_text + "; " + U_TEXT,
                  [(p, u) for p in bern_p for u in U_GRID],
                  lambda p, u: M(0) if M(u) < 1 - M(p) else M(1),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    eq_ab = ((0, 1), (1, 6), (-10, 10), (0, 99), (5, 1004))
    eq_text = "(a, b) in {(0, 1), (1, 6), (-10, 10), (0, 99), (5, 1004)}"
    eq_x = [(a, b, x) for a, b in eq_ab for x in ints_between(a, b, 60)]
    C.append(Case(dd, "pdfEquilikely", eq_text + "; x: up to 60 integers spread over a ... b",
                  eq_x, lambda a, b, x: 1 / M(b - a + 1), xscale="linear"))
    C.append(Case(dd, "cdfEquilikely", eq_text + "; x: up to 60 integers spread over a ... b",
                  eq_x, lambda a, b, x: M(x - a + 1) / M(b - a + 1), xscale="linear"))
    C.append(Case(dd, "idfEquilikely", eq_text + "; " + U_TEXT,
                  [(a, b, u) for a, b in eq_ab for u in U_GRID],
                  lambda a, b, u: a + mp.floor(M(u) * (b - a + 1)),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    bin_np = ((5, 0.3), (20, 0.5), (50, 0.1), (100, 0.7), (1000, 0.02), (1000, 0.5))
    bin_text = "(n, p) in {(5, 0.3), (20, 0.5), (50, 0.1), (100, 0.7), (1000, 0.02), (1000, 0.5)}"
    bin_x = []
    for n, p in bin_np:
        mu, sd = n * p, math.sqrt(n * p * (1 - p))
        bin_x += [(n, p, x) for x in sorted(set(ints_between(max(0, mu - 10 * sd),
                                                             min(n, mu + 10 * sd), 50) + [0, n]))]
    bx_text = "; x: every integer of 0 ... n, or 50 spread over mean +- 10 sd, and 0 and n"
    bpdf, bcdf = g("gsl_ran_binomial_pdf"), g("gsl_cdf_binomial_P")
    C.append(Case(dd, "pdfBinomial", bin_text + bx_text, bin_x,
                  lambda n, p, x: dist_table("binomial", (n, p))[0][x],
                  lambda n, p, x: bpdf(x, p, n), "gsl_ran_binomial_pdf", xscale="symlog"))
    C.append(Case(dd, "cdfBinomial", bin_text + bx_text, bin_x,
                  lambda n, p, x: dist_table("binomial", (n, p))[1][x],
                  lambda n, p, x: bcdf(x, p, n), "gsl_cdf_binomial_P", xscale="symlog"))
    C.append(Case(dd, "idfBinomial", bin_text + "; " + U_TEXT,
                  [(n, p, u) for n, p in bin_np for u in U_GRID],
                  lambda n, p, u: table_quantile(dist_table("binomial", (n, p))[1], u),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    geo_p = (0.05, 0.2, 0.5, 0.8, 0.95, 0.999)
    geo_text = "p in {0.05, 0.2, 0.5, 0.8, 0.95, 0.999}"
    gpdf, gcdf = g("gsl_ran_geometric_pdf"), g("gsl_cdf_geometric_P")
    geo_pts = [(p, x) for p in geo_p for x in range(50)]
    C.append(Case(dd, "pdfGeometric", geo_text + "; x: 0 ... 49", geo_pts,
                  lambda p, x: (1 - M(p)) * M(p)**x,
                  lambda p, x: gpdf(x + 1, 1 - p), "gsl_ran_geometric_pdf(x + 1, 1 - p)",
                  xscale="linear"))
    C.append(Case(dd, "cdfGeometric", geo_text + "; x: 0 ... 49", geo_pts,
                  lambda p, x: 1 - M(p)**(x + 1),
                  lambda p, x: gcdf(x + 1, 1 - p), "gsl_cdf_geometric_P(x + 1, 1 - p)",
                  xscale="linear"))
    C.append(Case(dd, "idfGeometric", geo_text + "; " + U_TEXT,
                  [(p, u) for p in geo_p for u in U_GRID],
                  lambda p, u: mp.floor(mp.log(1 - M(u)) / mp.log(M(p))),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    pas_np = ((1, 0.5), (3, 0.2), (5, 0.7), (10, 0.5), (50, 0.3), (20, 0.9))
    pas_text = "(n, p) in {(1, 0.5), (3, 0.2), (5, 0.7), (10, 0.5), (50, 0.3), (20, 0.9)}"
    pas_x = []
    for n, p in pas_np:
        mu, sd = n * p / (1 - p), math.sqrt(n * p) / (1 - p)
        pas_x += [(n, p, x) for x in ints_between(0, mu + 10 * sd, 50)]
    px_text = "; x: up to 50 integers spread over 0 ... mean + 10 sd"
    ppdf, pcdf = g("gsl_ran_pascal_pdf"), g("gsl_cdf_pascal_P")
    C.append(Case(dd, "pdfPascal", pas_text + px_text, pas_x,
                  lambda n, p, x: dist_table("pascal", (n, p))[0][x],
                  lambda n, p, x: ppdf(x, 1 - p, n), "gsl_ran_pascal_pdf(x, 1 - p, n)",
                  xscale="symlog"))
    C.append(Case(dd, "cdfPascal", pas_text + px_text, pas_x,
                  lambda n, p, x: dist_table("pascal", (n, p))[1][x],
                  lambda n, p, x: pcdf(x, 1 - p, n), "gsl_cdf_pascal_P(x, 1 - p, n)",
                  xscale="symlog"))
    C.append(Case(dd, "idfPascal", pas_text + "; " + U_TEXT,
                  [(n, p, u) for n, p in pas_np for u in U_GRID],
                  lambda n, p, u: table_quantile(dist_table("pascal", (n, p))[1], u),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    poi_m = (0.1, 1, 4.5, 20, 100, 1000)
    poi_text = "m in {0.1, 1, 4.5, 20, 100, 1000}"
    poi_x = []
    for m in poi_m:
        poi_x += [(m, x) for x in ints_between(max(0, m - 10 * math.sqrt(m)),
                                               m + 10 * math.sqrt(m) + 10, 50)]
    qx_text = "; x: up to 50 integers spread over max(0, m - 10 sqrt(m)) ... m + 10 sqrt(m) + 10"
    qpdf, qcdf = g("gsl_ran_poisson_pdf"), g("gsl_cdf_poisson_P")
    C.append(Case(dd, "pdfPoisson", poi_text + qx_text, poi_x,
                  lambda m, x: dist_table("poisson", (m,))[0][x],
                  lambda m, x: qpdf(x, m), "gsl_ran_poisson_pdf", xscale="symlog"))
    C.append(Case(dd, "cdfPoisson", poi_text + qx_text, poi_x,
                  lambda m, x: dist_table("poisson", (m,))[1][x],
                  lambda m, x: qcdf(x, m), "gsl_cdf_poisson_P", xscale="symlog"))
    C.append(Case(dd, "idfPoisson", poi_text + "; " + U_TEXT,
                  [(m, u) for m in poi_m for u in U_GRID],
                  lambda m, u: table_quantile(dist_table("poisson", (m,))[1], u),
                  kind="int", xscale="logit", xlabel="u", integer=True))

    # ---- continuous distributions -----------------------------------------
    uni_ab = ((0, 1), (-3, 5), (1000, 1001), (-1e-3, 1e-3))
    uni_text = "(a, b) in {(0, 1), (-3, 5), (1000, 1001), (-1e-3, 1e-3)}"
    upts = [(a, b, x) for a, b in uni_ab for x in linspace(a, b, 75)[1:-1]]
    fpdf, fcdf, finv = g("gsl_ran_flat_pdf"), g("gsl_cdf_flat_P"), g("gsl_cdf_flat_Pinv")
    C.append(Case(dc, "pdfUniform", uni_text + "; x: 73 even inside (a, b)", upts,
                  lambda a, b, x: 1 / (M(b) - M(a)),
                  lambda a, b, x: fpdf(x, a, b), "gsl_ran_flat_pdf", xscale="symlog"))
    C.append(Case(dc, "cdfUniform", uni_text + "; x: 73 even inside (a, b)", upts,
                  lambda a, b, x: (M(x) - M(a)) / (M(b) - M(a)),
                  lambda a, b, x: fcdf(x, a, b), "gsl_cdf_flat_P", xscale="symlog"))
    C.append(Case(dc, "idfUniform", uni_text + "; " + U_TEXT,
                  [(a, b, u) for a, b in uni_ab for u in U_GRID],
                  lambda a, b, u: (M(b) - M(a)) * M(u) + M(a),
                  lambda a, b, u: finv(u, a, b), "gsl_cdf_flat_Pinv", xscale="logit", xlabel="u"))

    exp_m = (0.01, 1, 3, 100, 1e4)
    exp_text = "m in {0.01, 1, 3, 100, 1e4}"
    epts = [(m, m * t) for m in exp_m for t in logspace(1e-4, 40, 60)]
    epdf, ecdf, einv = (g("gsl_ran_exponential_pdf"), g("gsl_cdf_exponential_P"),
                        g("gsl_cdf_exponential_Pinv"))
    C.append(Case(dc, "pdfExponential", exp_text + "; x = m t, t: 60 log-spaced in [1e-4, 40]",
                  epts, lambda m, x: mp.exp(-M(x) / M(m)) / M(m),
                  lambda m, x: epdf(x, m), "gsl_ran_exponential_pdf"))
    C.append(Case(dc, "cdfExponential", exp_text + "; x = m t, t: 60 log-spaced in [1e-4, 40]",
                  epts, lambda m, x: -mp.expm1(-M(x) / M(m)),
                  lambda m, x: ecdf(x, m), "gsl_cdf_exponential_P"))
    C.append(Case(dc, "idfExponential", exp_text + "; " + U_TEXT,
                  [(m, u) for m in exp_m for u in U_GRID],
                  lambda m, u: -M(m) * mp.log(1 - M(u)),
                  lambda m, u: einv(u, m), "gsl_cdf_exponential_Pinv", xscale="logit", xlabel="u"))

    erl_nb = ((1, 1.0), (2, 0.5), (5, 2.0), (10, 1.0), (30, 3.0), (100, 0.1))
    erl_text = "(n, b) in {(1, 1), (2, 0.5), (5, 2), (10, 1), (30, 3), (100, 0.1)}"
    erpts = [(n, b, n * b * t) for n, b in erl_nb for t in logspace(0.1, 4, 50)]
    gpdf_, gcdf_, ginv = g("gsl_ran_gamma_pdf"), g("gsl_cdf_gamma_P"), g("gsl_cdf_gamma_Pinv")
    C.append(Case(dc, "pdfErlang", erl_text + "; x = n b t, t: 50 log-spaced in [0.1, 4]",
                  erpts, lambda n, b, x: ref_gamma_pdf(n, b, x),
                  lambda n, b, x: gpdf_(x, n, b), "gsl_ran_gamma_pdf"))
    C.append(Case(dc, "cdfErlang", erl_text + "; x = n b t, t: 50 log-spaced in [0.1, 4]",
                  erpts, lambda n, b, x: ref_P(n, M(x) / M(b)),
                  lambda n, b, x: gcdf_(x, n, b), "gsl_cdf_gamma_P"))
    C.append(Case(dc, "idfErlang", erl_text + "; " + U_TEXT,
                  [(n, b, u) for n, b in erl_nb for u in U_GRID],
                  None, lambda n, b, u: ginv(u, n, b), "gsl_cdf_gamma_Pinv",
                  xscale="logit", xlabel="u", label="idfErlang"))
    CASE_INVERT["idfErlang"] = (lambda n, b: (lambda x: ref_P(n, x / M(b)),
                                              lambda x: ref_gamma_pdf(n, b, x)), True)

    nor_ms = ((0.0, 1.0), (5.0, 2.0), (-3.0, 0.1), (100.0, 30.0))
    nor_text = "(m, s) in {(0, 1), (5, 2), (-3, 0.1), (100, 30)}"
    npts = [(m, s, m + s * z) for m, s in nor_ms for z in linspace(-12, 12, 75)]
    npdf, ncdf, ninv = (g("gsl_ran_gaussian_pdf"), g("gsl_cdf_gaussian_P"),
                        g("gsl_cdf_gaussian_Pinv"))
    C.append(Case(dc, "pdfNormal", nor_text + "; x = m + s z, z: 75 even in [-12, 12]", npts,
                  lambda m, s, x: mp.npdf(M(x), M(m), M(s)),
                  lambda m, s, x: npdf(x - m, s), "gsl_ran_gaussian_pdf(x - m, s)",
                  xscale="symlog"))
    C.append(Case(dc, "cdfNormal", nor_text + "; x = m + s z, z: 75 even in [-12, 12]", npts,
                  lambda m, s, x: mp.ncdf(M(x), M(m), M(s)),
                  lambda m, s, x: ncdf(x - m, s), "gsl_cdf_gaussian_P(x - m, s)",
                  xscale="symlog"))
    C.append(Case(dc, "idfNormal", nor_text + "; " + U_TEXT,
                  [(m, s, u) for m, s in nor_ms for u in U_GRID],
                  lambda m, s, u: M(m) + M(s) * ref_normal_quantile(u),
                  lambda m, s, u: ninv(u, s) + m, "gsl_cdf_gaussian_Pinv(u, s) + m",
                  xscale="logit", xlabel="u"))

    ln_ab = ((0.0, 1.0), (1.0, 0.5), (-2.0, 2.0), (3.0, 0.1))
    ln_text = "(a, b) in {(0, 1), (1, 0.5), (-2, 2), (3, 0.1)}"
    lpts = [(a, b, math.exp(a + b * z)) for a, b in ln_ab for z in linspace(-8, 8, 75)]
    lpdf, lcdf, linv = (g("gsl_ran_lognormal_pdf"), g("gsl_cdf_lognormal_P"),
                        g("gsl_cdf_lognormal_Pinv"))
    C.append(Case(dc, "pdfLognormal", ln_text + "; x = exp(a + b z), z: 75 even in [-8, 8]", lpts,
                  lambda a, b, x: mp.npdf((mp.log(M(x)) - M(a)) / M(b)) / (M(b) * M(x)),
                  lambda a, b, x: lpdf(x, a, b), "gsl_ran_lognormal_pdf"))
    C.append(Case(dc, "cdfLognormal", ln_text + "; x = exp(a + b z), z: 75 even in [-8, 8]", lpts,
                  lambda a, b, x: mp.ncdf((mp.log(M(x)) - M(a)) / M(b)),
                  lambda a, b, x: lcdf(x, a, b), "gsl_cdf_lognormal_P"))
    C.append(Case(dc, "idfLognormal", ln_text + "; " + U_TEXT,
                  [(a, b, u) for a, b in ln_ab for u in U_GRID],
                  lambda a, b, u: mp.exp(M(a) + M(b) * ref_normal_quantile(u)),
                  lambda a, b, u: linv(u, a, b), "gsl_cdf_lognormal_Pinv",
                  xscale="logit", xlabel="u"))

    dfs = (1, 2, 3, 5, 10, 30, 100)
    df_text = "n in {1, 2, 3, 5, 10, 30, 100}"
    cpts = [(n, n * t) for n in dfs for t in logspace(1e-2, 5, 43)]
    cpdf, ccdf, cinv = g("gsl_ran_chisq_pdf"), g("gsl_cdf_chisq_P"), g("gsl_cdf_chisq_Pinv")
    C.append(Case(dc, "pdfChisquare", df_text + "; x = n t, t: 43 log-spaced in [0.01, 5]", cpts,
                  lambda n, x: ref_gamma_pdf(M(n) / 2, 2, x),
                  lambda n, x: cpdf(x, n), "gsl_ran_chisq_pdf"))
    C.append(Case(dc, "cdfChisquare", df_text + "; x = n t, t: 43 log-spaced in [0.01, 5]", cpts,
                  lambda n, x: ref_P(M(n) / 2, M(x) / 2),
                  lambda n, x: ccdf(x, n), "gsl_cdf_chisq_P"))
    C.append(Case(dc, "idfChisquare", df_text + "; " + U_TEXT,
                  [(n, u) for n in dfs for u in U_GRID], None,
                  lambda n, u: cinv(u, n), "gsl_cdf_chisq_Pinv", xscale="logit", xlabel="u"))
    CASE_INVERT["idfChisquare"] = (lambda n: (lambda x: ref_P(M(n) / 2, x / 2),
                                              lambda x: ref_gamma_pdf(M(n) / 2, 2, x)), True)

    tx = sorted([-x for x in logspace(1e-3, 100, 21)] + [0.0] + logspace(1e-3, 100, 21))
    tpts = [(n, x) for n in dfs for x in tx]
    tpdf, tcdf, tinv = g("gsl_ran_tdist_pdf"), g("gsl_cdf_tdist_P"), g("gsl_cdf_tdist_Pinv")
    t_text = df_text + "; x: 0 and 21 log-spaced |x| in [1e-3, 100], both signs"
    C.append(Case(dc, "pdfStudent", t_text, tpts, ref_student_pdf,
                  lambda n, x: tpdf(x, n), "gsl_ran_tdist_pdf", xscale="symlog"))
    C.append(Case(dc, "cdfStudent", t_text, tpts, ref_student_cdf,
                  lambda n, x: tcdf(x, n), "gsl_cdf_tdist_P", xscale="symlog"))
    C.append(Case(dc, "idfStudent", df_text + "; " + U_TEXT,
                  [(n, u) for n in dfs for u in U_GRID], None,
                  lambda n, u: tinv(u, n), "gsl_cdf_tdist_Pinv", xscale="logit", xlabel="u"))
    CASE_INVERT["idfStudent"] = (lambda n: (lambda x: ref_student_cdf(n, x),
                                            lambda x: ref_student_pdf(n, x)), False)
    return C


# Quantiles without a closed form: (parameters -> (cdf, pdf), positive support).
CASE_INVERT = {}
CASES = []
STARTS = {}   # case index -> per-point double estimates used as Newton starts


# --------------------------------------------------------------------------
# Running our functions: in a forked child, one batch per function, so that
# a call that ends the process or does not return is recorded, not fatal.
# --------------------------------------------------------------------------

def run_guarded(fn, points, integer, timeout):
    n = len(points)
    vals, printed, status = [None] * n, [False] * n, ["ok"] * n
    text = []
    fmt = "<q?" if integer else "<d?"
    size = struct.calcsize(fmt)
    i = 0
    while i < n:
        sys.stdout.flush()
        sys.stderr.flush()
        LIBC.fflush(None)
        r, w = os.pipe()
        fd, tmp = tempfile.mkstemp(prefix="nuvmath-accuracy-")
        pid = os.fork()
        if pid == 0:
            try:
                os.close(r)
                os.dup2(fd, 1)
                os.dup2(fd, 2)
                pos = 0
                for j in range(i, n):
                    v = fn(*points[j])
                    LIBC.fflush(None)
                    now = os.lseek(1, 0, os.SEEK_CUR)
                    os.write(w, struct.pack(fmt, v, now != pos))
                    pos = now
            finally:
                os._exit(0)
        os.close(w)
        buf, got = b"", 0
        while True:
            ready, _, _ = select.select([r], [], [], timeout)
            if not ready:
                os.kill(pid, signal.SIGKILL)
                break
            chunk = os.read(r, 65536)
            if not chunk:
                break
            buf += chunk
            while len(buf) >= size:
                v, pr = struct.unpack(fmt, buf[:size])
                buf = buf[size:]
                vals[i + got], printed[i + got] = (float(v), pr)
                got += 1
        os.close(r)
        _, st = os.waitpid(pid, 0)
        with open(tmp, errors="replace") as f:
            text.append(f.read())
        os.close(fd)
        os.unlink(tmp)
        i += got
        if i < n:   # the call at point i did not come back
            if os.WIFEXITED(st):
                status[i] = "exit %d" % os.WEXITSTATUS(st)
            elif os.WIFSIGNALED(st) and os.WTERMSIG(st) == signal.SIGKILL:
                status[i] = "no return within %gs" % timeout
            else:
                status[i] = "signal %d" % os.WTERMSIG(st)
            i += 1
    return vals, printed, status, "".join(text)


def ref_chunk(task):
    ci, lo, hi = task
    mp.mp.dps = DPS
    case = CASES[ci]
    out = []
    for k in range(lo, hi):
        p = case.points[k]
        if case.ref is not None:
            out.append(case.ref(*p))
        else:
            make, positive = CASE_INVERT[case.fn]
            F, f = make(*p[:-1])
            out.append(invert(F, f, p[-1], STARTS[ci][k], positive))
    return ci, lo, out


def error_of(kind, v, ref):
    if v is None or not math.isfinite(v):
        return None
    d = abs(M(v) - ref)
    if kind == "int":
        return float(d)
    if kind == "log":
        return float(d / max(abs(ref), M(1)))
    return float(d / abs(ref)) if abs(ref) >= TINY else float(d)


def summarise(errs):
    fin = [e for e in errs if e is not None]
    return {
        "n": len(errs),
        "max": max(fin) if fin else None,
        "median": statistics.median(fin) if fin else None,
        "nonfinite": len(errs) - len(fin),
    }


# --------------------------------------------------------------------------
# Report
# --------------------------------------------------------------------------

FAMILIES = [
    ("special", "Special functions",
     "Incomplete gamma and beta functions with their series and continued fractions, the "
     "beta function, modified Bessel functions of the first kind, probabilists' Hermite "
     "polynomials and the multivariate log-gamma function."),
    ("support", "Distribution support functions",
     "The log-factorial, log-binomial and incomplete gamma and beta functions on which the "
     "distributions rest (the internal Lanczos log-gamma and log-beta are reached through "
     "LogFactorial, LogChoose and the densities)."),
    ("distributions-discrete", "Discrete distributions",
     "pdf, cdf and idf of the Bernoulli, equilikely, binomial, geometric, Pascal and Poisson "
     "distributions. GSL has no discrete quantile functions, nor the equilikely distribution "
     "or a Bernoulli cdf."),
    ("distributions-continuous", "Continuous distributions",
     "pdf, cdf and idf of the uniform, exponential, Erlang, normal, lognormal, chi-square and "
     "Student's t distributions."),
]

# Why a function shows the errors it shows: the known limits of its method.
_GAMMA_TOL = ("The series and the continued fraction stop at a relative change of 1e-8, "
              "so errors of a few 1e-8 are the method's; they grow with a, where more terms "
              "follow the stopping one.")
_BESSEL_SERIES = ("The 200-term series stops at the first term below 2^-23 in absolute value, "
                  "and those terms are taken before any factor (x/2)^nu: where the terms are "
                  "small the sum stops early (relative errors near 1e-9 around |x| = 1 ... 3 "
                  "for orders 0 and 1, percent-level for order 10). For large |x| "
                  "pow(x^2/4, k), tgamma and the factorial overflow within the 200 terms and the "
                  "result is NaN.")
_LANCZOS = ("The six-term Lanczos series of ln Gamma is off by about 1e-10 in absolute terms for "
            "arguments from a few hundred up; exp() of a sum of such logarithms carries a "
            "relative error of that size.")
_LANCZOS_LOG = ("The six-term Lanczos series of ln Gamma is off by about 1e-10 in absolute "
                "terms for arguments from a few hundred up (a relative error of 1e-13 or less).")
_ONE_MINUS = ("Computed as 1 minus a value near 1 in the lower tail, so the error there is "
              "absolute (the incomplete function's ~1e-10 and the rounding of 1e-16), not "
              "relative: small values lose their digits and those below ~1e-16 come out 0 "
              "(relative error 1).")
_NEWTON = ("Newton's method stops at an absolute step of 1e-10 on a cdf that is accurate to about "
           "1e-10; near u = 1 the cdf resolves u only to its rounding (1e-16), which divided by the "
           "density gives errors near 1e-8 at u = 1 - 1e-10.")
_NORMAL_CDF = ("Phi(z) = 0.5 (1 +- P(1/2, z^2/2)): below the median it is 0.5 (1 - t) with t near 1, "
               "so the lower tail has an absolute error of ~1e-16 and is 0 below z = -8.3 "
               "(relative error 1); the upper side carries InGamma's ~1e-10 tolerance.")
EXPLAIN = {
    "gammp": [_GAMMA_TOL],
    "gammp (a = 2e7)": ["Above a = 1e7 gammp returns the step 0 / 0.5 / 1 at x = a instead of "
                        "evaluating P(a, x); within a few sqrt(a) of a that is off by up to 1 "
                        "(the relative error is 1 below x = a, where the true P is small but not "
                        "0)."],
    "gammq": [_GAMMA_TOL + " The small values of Q on this grid lie on the continued-fraction "
              "side, where Q is computed directly, so its relative accuracy holds there."],
    "gser": [_GAMMA_TOL],
    "gcf": [_GAMMA_TOL],
    "UpperIncompleteGamma": ["tgamma(a) times gammq(a, x): gammq's 1e-8 tolerance; tgamma "
                             "overflows above a = 171.6."],
    "betai": ["The continued fraction runs to a relative change of 1e-15, so betai is close to "
              "GSL's; the prefactor exp(lgamma sums + a ln x + b ln(1 - x)) loses a few digits "
              "for large a, b."],
    "betacf": ["The bare continued fraction, to a relative change of 1e-15; GSL has no separate "
               "equivalent."],
    "beta": ["exp(lgamma(a) + lgamma(b) - lgamma(a + b)): the rounding of the logarithms becomes "
             "a relative error of the result, growing with |lgamma|."],
    "MultivarLnGamma": ["A sum of gsl_sf_lngamma values (so no separate GSL column): rounding "
                        "only."],
    "Hermite": ["The three-term recurrence, as GSL's: the larger relative errors sit next to the "
                "polynomial's zeros (for example the largest zero of He_20, 7.619), where the "
                "value is small against the size of the terms."],
    "BesselI": [_BESSEL_SERIES],
    "BesselI0": [_BESSEL_SERIES],
    "BesselI1": [_BESSEL_SERIES],
    "Izero": ["The series to a relative term of 1e-21: rounding only, up to |x| = 700 (the sum "
              "overflows above |x| = 714)."],
    "bessi0": ["The Abramowitz-Stegun polynomials 9.8.1-9.8.4 are good to about 2e-7 "
               "absolute on a factor near 0.4, so relative errors near 5e-7 are the method's."],
    "bessi1": ["The Abramowitz-Stegun polynomials 9.8.1-9.8.4 are good to about 2e-7 "
               "absolute on a factor near 0.4, so relative errors near 5e-7 are the method's."],
    "bessi": ["Miller's downward recurrence starts at j = 2 (n + trunc(sqrt(40 n))), "
              "independent of x: once x grows past that start the recurrence has not "
              "converged and the error grows steadily, to order 1 at x = 700 for small n; "
              "below it the results are near rounding."],
    "LogFactorial": [_LANCZOS_LOG + " About 1e-14 off 0 at n = 0 and 1."],
    "LogChoose": [_LANCZOS_LOG + " At m = n the exact value is 0 and the difference of large "
                  "Lanczos logarithms is left (absolute error)."],
    "InGamma": ["The series stops at a relative term of 1e-10 and the continued fraction at an "
                "absolute change of 1e-10; with the Lanczos prefactor that gives ~1e-10."],
    "InGammaP": ["The same value as InGamma."],
    "InGammaQ": ["1 - InGamma: " + _ONE_MINUS],
    "InBeta": ["The continued fraction stops at an absolute change of 1e-10 with a Lanczos "
               "prefactor: ~1e-10."],
    "pdfBernoulli": ["1 - p and p: rounding of 1 - p only."],
    "cdfBernoulli": ["1 - p and 1: rounding of 1 - p only."],
    "idfBernoulli": ["The test u < 1 - p uses 1 - p rounded to double: a u between the rounded "
                     "and the exact 1 - p (for p = 0.01, u = 0.99) takes the other value."],
    "pdfEquilikely": ["A correctly rounded quotient."],
    "cdfEquilikely": ["A correctly rounded quotient."],
    "idfEquilikely": ["a + trunc((b - a + 1) u): the product is rounded before it is truncated, "
                      "so a u just below k/(b - a + 1) can give a + k (100 * 0.99 rounds to 99)."],
    "pdfBinomial": [_LANCZOS],
    "cdfBinomial": ["1 - InBeta(x + 1, n - x, p): " + _ONE_MINUS],
    "idfBinomial": ["A search over the computed cdf: exact unless u lies within the cdf's "
                    "error of a cdf value."],
    "pdfGeometric": ["(1 - p) exp(x ln p): rounding, growing with x ln p."],
    "cdfGeometric": ["1 - exp((x + 1) ln p): the values stay away from 0 on this grid."],
    "idfGeometric": ["trunc(ln(1 - u)/ln p): exact unless the quotient lies within rounding "
                     "of an integer."],
    "pdfPascal": [_LANCZOS],
    "cdfPascal": ["1 - InBeta(x + 1, n, p): " + _ONE_MINUS],
    "idfPascal": ["A search over the computed cdf. u = cdf(k) exactly gives k + 1; at "
                  "(1, 0.5, 0.5) the exact cdf(0) is 0.5, and the computed one lies above it, "
                  "so the search returns 0."],
    "pdfPoisson": [_LANCZOS],
    "cdfPoisson": ["1 - InGamma(x + 1, m): " + _ONE_MINUS],
    "idfPoisson": ["A search over the computed cdf: exact unless u lies within the cdf's "
                   "error of a cdf value."],
    "pdfUniform": ["Rounding only."],
    "cdfUniform": ["Rounding only."],
    "idfUniform": ["Rounding only."],
    "pdfExponential": ["Rounding only."],
    "cdfExponential": ["1 - exp(-x/m): for small x/m the rounding of exp near 1 is left "
                       "(GSL uses expm1)."],
    "idfExponential": ["-m ln(1 - u): 1 - u is rounded before the logarithm, so small u carry "
                       "relative errors of about 1e-16/u (GSL uses log1p)."],
    "pdfErlang": [_LANCZOS],
    "cdfErlang": ["InGamma(n, x/b): its 1e-10 tolerances."],
    "idfErlang": [_NEWTON + " GSL's inverse shows the same there."],
    "pdfNormal": ["exp(-z^2/2)/2.506628274631: rounding of z^2/2 amplified by exp, as in GSL."],
    "cdfNormal": [_NORMAL_CDF],
    "idfNormal": [_NEWTON + " In the lower tail the cdf's absolute error of ~1e-16 gives the "
                  "same order."],
    "pdfLognormal": ["As pdfNormal."],
    "cdfLognormal": [_NORMAL_CDF],
    "idfLognormal": ["exp of the normal quantile: its error times |b z|."],
    "pdfChisquare": [_LANCZOS],
    "cdfChisquare": ["InGamma(n/2, x/2): its 1e-10 tolerances."],
    "idfChisquare": [_NEWTON + " GSL's inverse shows the same there. The stopping rule is absolute: when a Newton step lands at or "
                     "below 0 the iterate is halved, and the halving stops as soon as it moves "
                     "by less than 1e-10, so quantiles below ~1e-10 (n = 1 with u up to ~1e-5) come "
                     "out near 1e-10 instead, relative errors of orders of magnitude."],
    "pdfStudent": ["The Lanczos log-beta in the normalisation: ~1e-12."],
    "cdfStudent": ["0.5 (1 - s) below 0, with s = InBeta(1/2, n/2, x^2/(x^2 + n)) near 1: "
                   "the lower tail has an absolute error (InBeta's 1e-10 and rounding), so "
                   "small cdf values lose their digits and reach 0."],
    "idfStudent": ["Newton on that cdf, whose error in both tails is absolute (InBeta's 1e-10 "
                   "tolerance): where u or 1 - u is not far above it (n = 1 at 1e-8 and below) "
                   "the root found is that of the computed cdf and is far off; elsewhere as "
                   "idfErlang."],
}


def fmt_err(v):
    if v is None:
        return "—"
    if v == 0:
        return "0"
    return "%.1e" % v


def fmt_args(p):
    return "(" + ", ".join(("%.12g" % a) if isinstance(a, float) else str(a) for a in p) + ")"


def plot_family(fam, title, results, path):
    rs = [r for r in results if r["case"].family == fam]
    ncol = 4
    nrow = (len(rs) + ncol - 1) // ncol
    fig, axes = plt.subplots(nrow, ncol, figsize=(4.3 * ncol, 3.1 * nrow), squeeze=False)
    for ax in axes.flat[len(rs):]:
        ax.set_visible(False)
    for ax, r in zip(axes.flat, rs):
        c = r["case"]
        xs = [p[c.xi] for p in c.points]
        for key, colour, marker, lab in (("ours_err", "tab:blue", "o", "nuvmath"),
                                         ("peer_err", "tab:orange", "x", "GSL")):
            errs = r.get(key)
            if errs is None:
                continue
            fx = [x for x, e in zip(xs, errs) if e is not None]
            fy = [min(max(e, PLOT_FLOOR), PLOT_CLIP) for e in errs if e is not None]
            ax.scatter(fx, fy, s=7 if marker == "o" else 9, c=colour, marker=marker,
                       alpha=0.55, linewidths=0.7, label=lab)
            bad = [x for x, e in zip(xs, errs) if e is None]
            if bad:
                ax.scatter(bad, [PLOT_TOP] * len(bad), s=14, c=colour, marker="^",
                           label=lab + ": NaN/Inf/not run")
        ax.set_yscale("log")
        ax.set_ylim(PLOT_FLOOR / 3, PLOT_TOP * 5)
        if c.kind != "int":
            ax.axhline(1.1e-16, color="grey", lw=0.6, ls=":")
        if c.xscale == "symlog":
            ax.set_xscale("symlog", linthresh=1e-3 if min(abs(x) for x in xs if x) < 1 else 1)
            if min(xs) >= 0:
                ax.set_xlim(left=0)
        elif c.xscale == "logit":
            ax.set_xscale("logit")
        elif c.xscale == "log":
            ax.set_xscale("log")
        ax.set_title(c.label, fontsize=9)
        ax.set_xlabel(c.xlabel, fontsize=8)
        ax.set_ylabel({"rel": "relative error", "log": "error (abs < 1 < rel)",
                       "int": "|x - x*| (integers)"}[c.kind], fontsize=7)
        ax.tick_params(labelsize=7)
    handles = {}
    for ax in axes.flat:
        for h, l in zip(*ax.get_legend_handles_labels()):
            handles.setdefault(l, h)
    fig.legend(list(handles.values()), list(handles.keys()), loc="upper right", fontsize=8)
    fig.suptitle("nuvmath accuracy: %s (errors against mpmath at %d digits; exact results "
                 "drawn at %g, errors above %g at %g; dotted line 1.1e-16)"
                 % (title, DPS, PLOT_FLOOR, PLOT_CLIP, PLOT_CLIP),
                 fontsize=10)
    fig.tight_layout(rect=(0, 0, 0.93, 0.97))
    fig.savefig(path, dpi=90)
    plt.close(fig)


def notes_for(r):
    c = r["case"]
    out = []
    errs, vals, pts = r["ours_err"], r["ours"], c.points
    bad = [(p, v, s) for p, v, e, s in zip(pts, vals, errs, r["status"]) if e is None]
    if bad:
        ex = "; ".join("%s -> %s" % (fmt_args(p), s if s != "ok" else repr(v)) for p, v, s in bad[:3])
        xs = [abs(p[c.xi]) for p, _, _ in bad]
        out.append("%d point(s) not finite or not run (the smallest |%s| %.6g), e.g. %s." %
                   (len(bad), c.xlabel, min(xs), ex))
    if c.kind != "int":
        far = [e for e in errs if e is not None and e > 1e-6]
        if far:
            out.append("%d of %d errors above 1e-6." % (len(far), len(errs)))
    fin = [(e, p, v, rf) for e, p, v, rf in zip(errs, pts, vals, r["ref"]) if e is not None]
    if fin:
        e, p, v, rf = max(fin, key=lambda t: t[0])
        limit = 0 if c.kind == "int" else 1e-12
        if e > limit:
            out.append("Worst at %s: %s, reference %s (error %s)." %
                       (fmt_args(p), ("%d" % v) if c.kind == "int" else "%.17g" % v,
                        mp.nstr(rf, 17), fmt_err(e)))
    if c.kind == "int":
        miss = sum(1 for e in errs if e not in (None, 0.0))
        out.append("%d of %d quantiles differ from the exact one." % (miss, len(errs)))
    np_ = sum(r["printed"])
    if r["text"].strip():
        msgs = sorted(set(re.findall(r"WARNING\d+|ERROR\d+|ERROR: [^\n]*", r["text"])))
        msgs = ['"%s"' % m.strip() if m.startswith("ERROR: ") else m for m in msgs]
        out.append("printed a message at %d point(s) (and at any that did not return): %s." %
                   (np_, ", ".join(msgs) or "?"))
    if r["peer_err"] is not None:
        pb = [(p, v) for p, v, e in zip(pts, r["peer"], r["peer_err"]) if e is None]
        if pb:
            out.append("GSL: %d point(s) NaN/Inf (with its error handler off), e.g. %s." % (
                len(pb), "; ".join("%s -> %r" % (fmt_args(p), v) for p, v in pb[:3])))
    return out


def write_report(results, outdir, meta):
    lines = []
    A = lines.append
    A("# Accuracy of the special functions and distributions")
    A("")
    A("Generated by `scripts/accuracy` (%s). Every value is measured against mpmath %s at "
      "%d significant digits, computed from the same double arguments; GSL %s is called on the "
      "same points and measured the same way. The numbers document what the library's methods "
      "give, tolerances and iteration limits included; they are not targets." %
      (meta["when"], meta["mpmath"], DPS, meta["gsl"]))
    A("")
    A("Error measures (column *kind*):")
    A("")
    A("- **rel**: relative error |y − y\\*|/|y\\*|, and the absolute error |y − y\\*| where "
      "|y\\*| < 1e-300 (a zero or a value below the normal double range).")
    A("- **log**: for logarithms (ln n!, ln C(n, m), ln Γ_p) the absolute error where "
      "|y\\*| < 1 and the relative error elsewhere (the absolute error of a logarithm is the "
      "relative error of the quantity).")
    A("- **int**: for discrete quantiles, |x − x\\*| in integers, x\\* being the exact "
      "quantile (the smallest x with cdf(x) > u); the *mismatch* count is given in the notes.")
    A("")
    A("A correctly rounded result has a relative error of at most 1.1e-16. Results that are "
      "NaN or infinite where the reference is finite, and calls that end the process, are "
      "counted under *not finite* and left out of the maximum and median. *N* is the number "
      "of points of the grid. A dash marks a function GSL has no equivalent for.")
    A("")
    A("Run time %.0f s on %s (%s)." % (meta["seconds"], meta["machine"], meta["python"]))
    A("")
    A("## Summary")
    A("")
    if meta["missing"]:
        A("- Not measured (not declared in the header or not exported by this build): %s." %
          ", ".join("`%s`" % m for m in meta["missing"]))
    A("- The incomplete gamma family `gammp`, `gammq`, `gser`, `gcf` and `UpperIncompleteGamma` "
      "is as good as its stopping tolerance of 1e-8; `betai` and `betacf` (tolerance 1e-15) "
      "are close to GSL. `gammp` returns a step for a > 1e7.")
    A("- The power series `BesselI`, `BesselI0` and `BesselI1` stop at an absolute term of 2^-23 "
      "and overflow to NaN for large |x|; `Izero` is good to rounding; `bessi0` and `bessi1` "
      "carry the 5e-7 of their polynomial approximations, and `bessi` loses accuracy once x "
      "outgrows the start of its recurrence.")
    A("- The distribution support rests on a six-term Lanczos log-gamma (about 1e-10 absolute "
      "in the logarithm) and on incomplete gamma and beta functions stopped at 1e-10: pdfs and "
      "cdfs are good to about 1e-10 relative in the body of each distribution.")
    A("- Lower tails computed as 1 minus a value near 1 (the binomial, Pascal and Poisson cdfs, "
      "`InGammaQ`, and the normal, lognormal and Student cdfs below the median) are accurate "
      "in absolute, not relative terms: values below about 1e-16 come out 0.")
    A("- The Newton inverses settle to about 1e-11 relative or better in the body; `idfChisquare` does "
      "not resolve quantiles below about 1e-10 (absolute stopping rule), and `idfStudent` "
      "inherits the lost lower tail of its cdf for few degrees of freedom.")
    far = ["`%s`" % r["case"].label for r in results
           if r["ours_sum"]["nonfinite"] or (r["case"].kind != "int" and
                                             (r["ours_sum"]["max"] or 0) > 1e-6)]
    A("- Functions with a NaN/Inf result or an error above 1e-6 somewhere on their grid: %s." %
      (", ".join(far) or "none"))
    msgs = [r for r in results if any(r["printed"]) or any(s != "ok" for s in r["status"])]
    if msgs:
        A("- Calls that printed a message or did not return: %s (see the notes)." %
          ", ".join("`%s`" % r["case"].label for r in msgs))
    else:
        A("- No call on these grids printed a warning or error message, and none ended the "
          "process (every call runs in a forked child, so one that ended it would be recorded).")
    A("")
    for fam, title, blurb in FAMILIES:
        rs = [r for r in results if r["case"].family == fam]
        if not rs:
            continue
        A("## %s" % title)
        A("")
        A(blurb)
        A("")
        A("![%s](accuracy-%s.png)" % (title, fam))
        A("")
        A("| function | kind | N | max ours | median ours | max GSL | median GSL | "
          "not finite (ours/GSL) | GSL equivalent | grid |")
        A("|---|---|---:|---:|---:|---:|---:|---:|---|---|")
        for r in rs:
            c, so, sg = r["case"], r["ours_sum"], r["peer_sum"]
            A("| `%s` | %s | %d | %s | %s | %s | %s | %d/%s | %s | %s |" % (
                c.label, c.kind, so["n"], fmt_err(so["max"]), fmt_err(so["median"]),
                fmt_err(sg["max"]) if sg else "—", fmt_err(sg["median"]) if sg else "—",
                so["nonfinite"], str(sg["nonfinite"]) if sg else "—",
                ("`%s`" % c.peer_text) if c.peer_text else "—", c.grid.replace("|", "\\|")))
        A("")
        A("Notes:")
        A("")
        for r in rs:
            c = r["case"]
            items = list(EXPLAIN.get(c.label, [])) + notes_for(r)
            if items:
                A("- `%s`: %s" % (c.label, " ".join(items)))
        A("")
    with open(os.path.join(outdir, "accuracy.md"), "w") as f:
        f.write("\n".join(lines))


# --------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lib", default=os.path.join(ROOT, "build", "lib", "libnuvmath.so"))
    ap.add_argument("--header", default=os.path.join(ROOT, "include", "nuvmath.h"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--timeout", type=float, default=30.0,
                    help="seconds one call may take before it is recorded as not returning")
    ap.add_argument("--only", default="", help="comma-separated function names to measure")
    args = ap.parse_args()
    t0 = time.time()
    mp.mp.dps = DPS
    load(args.lib, args.header)
    CASES.extend(build_cases())
    if args.only:
        keep = set(args.only.split(","))
        CASES[:] = [c for c in CASES if c.fn in keep or c.label in keep]

    missing = sorted({c.fn for c in CASES if c.fn not in SIGS or not hasattr(LIB, c.fn)})
    for name in missing:
        print("not measured: %s is not declared in the header or not exported" % name,
              file=sys.stderr)
    CASES[:] = [c for c in CASES if c.fn not in missing]
    results = []
    for ci, c in enumerate(CASES):
        f = ours(c.fn)
        vals, printed, status, text = run_guarded(f, c.points, c.integer, args.timeout)
        peer = [float(c.peer(*p)) for p in c.points] if c.peer else None
        results.append({"case": c, "ours": vals, "printed": printed, "status": status,
                        "text": text, "peer": peer})
        STARTS[ci] = [(pv, ov) for pv, ov in zip(peer or [None] * len(vals), vals)]
        print("ran %-22s %4d points" % (c.label, len(c.points)), file=sys.stderr)

    tasks = [(ci, lo, min(lo + 8, len(c.points)))
             for ci, c in enumerate(CASES) for lo in range(0, len(c.points), 8)]
    refs = {ci: [None] * len(c.points) for ci, c in enumerate(CASES)}
    with multiprocessing.get_context("fork").Pool(args.jobs) as pool:
        for ci, lo, out in pool.imap_unordered(ref_chunk, tasks):
            refs[ci][lo:lo + len(out)] = out
    print("references done after %.0f s" % (time.time() - t0), file=sys.stderr)

    for ci, r in enumerate(results):
        c = r["case"]
        r["ref"] = refs[ci]
        r["ours_err"] = [error_of(c.kind, v, rf) for v, rf in zip(r["ours"], refs[ci])]
        r["ours_sum"] = summarise(r["ours_err"])
        if r["peer"] is not None:
            r["peer_err"] = [error_of(c.kind, v, rf) for v, rf in zip(r["peer"], refs[ci])]
            r["peer_sum"] = summarise(r["peer_err"])
        else:
            r["peer_err"], r["peer_sum"] = None, None

    os.makedirs(args.out, exist_ok=True)
    for fam, title, _ in FAMILIES:
        if any(r["case"].family == fam for r in results):
            plot_family(fam, title, results, os.path.join(args.out, "accuracy-%s.png" % fam))
    gver = ctypes.c_char_p.in_dll(GSL, "gsl_version").value.decode()
    meta = {"missing": missing, "when": time.strftime("%Y-%m-%d"), "mpmath": mp.__version__, "gsl": gver,
            "seconds": time.time() - t0, "machine": platform.machine(),
            "python": "Python " + platform.python_version()}
    write_report(results, args.out, meta)
    for r in results:
        so, sg = r["ours_sum"], r["peer_sum"]
        print("%-22s max %-8s med %-8s | GSL max %-8s med %-8s | nonfinite %d" % (
            r["case"].label, fmt_err(so["max"]), fmt_err(so["median"]),
            fmt_err(sg["max"]) if sg else "-", fmt_err(sg["median"]) if sg else "-",
            so["nonfinite"]))
    print("wrote %s/accuracy.md in %.0f s" % (args.out, time.time() - t0), file=sys.stderr)


if __name__ == "__main__":
    main()
