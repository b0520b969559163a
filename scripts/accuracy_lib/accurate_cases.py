"""What the accuracy report measures of the accurate forms (nuvmath_ext.h):
one Family per incomplete ratio and per distribution, with its functions,
its points, its reference and the four implementations compared on the
same points: the classic form of nuvmath.h (where one exists; the classic
interface has no upper tail, so a classic host takes 1 - cdf, and for the
upper quantile idf(1 - q), and that is what is measured), the accurate form,
scipy and GSL (through ctypes, where GSL has the function).

Points are the parameter grids of each family (from the smallest parameter
to 1e15 for counts and to 1e300 for shapes, means and degrees of freedom;
x over the body and both tails) and draws from a random generator seeded by
the family's name: the same points on every run.

A family's reference is ref(params, x) -> (density or probability, lower
tail P(X <= x), upper tail P(X > x)) in mpmath (accurate_references).
An implementation is a function (lib, params, x) -> float, or None where it
does not apply at that point (a classic integer parameter that is not an
integer, a GSL unsigned int argument beyond 2^32 - 1).
"""

import math
import random
from fractions import Fraction
import zlib

import mpmath as mp

import accurate_references as AR

M = mp.mpf
IMPLS = ("classic", "accurate", "scipy", "GSL")
KINDS_DIST = ("pdf", "cdf", "sf", "idf", "isf")
INVERSES = ("idf", "isf")
BIG = 2.0 ** 62          # the classic long arguments and variates stay below this
UINT = 2.0 ** 32 - 1     # GSL's unsigned int arguments

try:
    import scipy.special as sps
    import scipy.stats as st
except ImportError:     # the report then has no scipy column
    sps = st = None


def logu(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def logspace(lo, hi, n):
    a, b = math.log10(lo), math.log10(hi)
    return [10 ** (a + (b - a) * i / (n - 1)) for i in range(n)]


# Positions of x on the grids: standard deviations from the mean, and
# multiples of the mean (the far tails of skewed distributions).
Z_GRID = (-37, -20, -8, -3, -1, -0.3, 0, 0.3, 1, 3, 8, 20, 37)
R_GRID = (1e-3, 0.1, 0.5, 2, 10, 100)
U_GRID = (1e-300, 1e-100, 1e-20, 1e-3, 0.3, 0.5, 0.95, 1 - 1e-8)
U_GRID_QUICK = (1e-300, 1e-20, 0.3, 0.95, 1 - 1e-8)
REPORT_DRAWS = (16, 60)  # draws per family in the report: --quick, full


def grid_positions(mean, sd):
    """x over the body and the tails at fixed places."""
    return [mean + z * sd for z in Z_GRID] + [mean * r for r in R_GRID]


# ---- the draws: one generator for the report and scripts/accurate_measure.py ------------
# Each family draws its parameters with draw_params(rng) and a point with
# draw_x(rng, params) from these laws, across the whole range: counts up to
# 1e15, shapes, means and degrees of freedom up to 1e300, points near the
# mean (within 40 standard deviations), at multiples of the mean, in the
# far tails; probabilities with draw_u.

def draw_u(rng):
    """A probability: uniform, log-uniform down to 1e-300 or 1e-20, or
    within 1e-16 ... 0.1 of 1."""
    r = rng.random()
    if r < 0.4:
        return rng.random()
    if r < 0.7:
        return 10 ** rng.uniform(-300, 0)
    if r < 0.9:
        return 1 - 10 ** rng.uniform(-16, -1)
    return 10 ** rng.uniform(-20, 0)


def draw_shape(rng, lo=1e-3):
    """A shape, mean or degrees of freedom: below 20, to 1e6, to 1e15, to 1e300."""
    r = rng.random()
    if r < 0.3:
        return logu(rng, lo, 20)
    if r < 0.6:
        return logu(rng, 20, 1e6)
    if r < 0.85:
        return logu(rng, 1e6, 1e15)
    return logu(rng, 1e15, 1e300)


def draw_near(rng, mean, sd, lo=0.0):
    """A point within 40 deviations of the mean (65 %), at 1e-3 ... 10 times
    the mean (25 %), far below (5 %) or far above (5 %)."""
    r = rng.random()
    if r < 0.65:
        x = mean + rng.uniform(-40, 40) * sd
    elif r < 0.9:
        x = mean * 10 ** rng.uniform(-3, 1)
    elif r < 0.95:
        x = logu(rng, 1e-300, 1) * max(mean, 1)
    else:
        x = mean * logu(rng, 1, 1e3)
    return x if x > lo else mean * 1e-3


def draw_count(rng):
    return int(logu(rng, 1, 1e15))


def draw_p_binomial(rng):
    r = rng.random()
    if r < 0.25:
        return 0.5
    if r < 0.55:
        return rng.random()
    return 10 ** rng.uniform(-12, 0) if r < 0.85 else 1 - 10 ** rng.uniform(-12, -1)


def _draw_gamma(rng):
    a = draw_shape(rng, 1e-10 if rng.random() < 0.15 else 1e-3)
    return (a,), draw_near(rng, a, math.sqrt(a))


def _draw_beta(rng):
    a, b = draw_shape(rng), draw_shape(rng)
    if rng.random() < 0.15:
        b = a * logu(rng, 1e-3, 1e3)
    m, sd = _beta_ms((a, b))
    r = rng.random()
    if r < 0.6:
        x = m + rng.uniform(-40, 40) * sd
    elif r < 0.75:
        x = rng.random()
    elif r < 0.87:
        x = 10 ** rng.uniform(-300, 0)
    else:
        x = 1 - 10 ** rng.uniform(-16, 0)
    return (a, b), min(max(x, 1e-300), 0.9999999999999999)


def _draw_poisson(rng):
    m = draw_shape(rng) if rng.random() < 0.9 else logu(rng, 1e-10, 1e-3)
    if m > 1e30 and rng.random() < 0.7:
        m = logu(rng, 1e15, 1e30)
    k = math.floor(draw_near(rng, m, math.sqrt(m), -1))
    if m < 30 and rng.random() < 0.5:
        k = rng.randint(0, 60)
    return (m,), float(k)


def _draw_binomial(rng):
    n = draw_count(rng)
    p = draw_p_binomial(rng)
    sd = math.sqrt(n * p * (1 - p))
    k = math.floor(n * p + rng.uniform(-40, 40) * sd) if rng.random() < 0.8 else rng.randint(0, n)
    return (n, p), (float(k) if 0 <= k <= n else None)


def _draw_pascal(rng):
    n = draw_count(rng)
    r = rng.random()
    p = rng.random() if r < 0.4 else (10 ** rng.uniform(-12, 0) if r < 0.8 else 1 - 10 ** rng.uniform(-6, -1))
    q = 1 - p
    mean, sd = n * p / q, math.sqrt(n * p) / q
    k = math.floor(mean + rng.uniform(-40, 40) * sd) if rng.random() < 0.8 else math.floor(mean * logu(rng, 1e-3, 10))
    return (n, p), (float(k) if 0 <= k <= 1e18 else None)


def _draw_geometric(rng):
    r = rng.random()
    p = rng.random() if r < 0.5 else (1 - 10 ** rng.uniform(-15, 0) if r < 0.75 else 10 ** rng.uniform(-15, 0))
    if not p < 1:
        p = 0.5
    mean = p / (1 - p)
    k = math.floor(mean * logu(rng, 1e-3, 50)) if rng.random() < 0.9 else rng.randint(0, 10)
    return (p,), float(k)


def _draw_bernoulli(rng):
    return (draw_u(rng),), float(rng.choice([0, 1]))


def _draw_equilikely(rng):
    a = rng.randint(-2 ** 62, 2 ** 62) if rng.random() < 0.3 else rng.randint(-1000, 1000)
    b = a + int(logu(rng, 1, 2 ** 62 - abs(a) if abs(a) < 2 ** 61 else 1e6))
    return (a, b), float(rng.randint(a, b))


def _draw_chisquare(rng):
    n = float(math.floor(logu(rng, 1, 1e15))) if rng.random() < 1 / 3 else 2 * draw_shape(rng)
    return (n,), draw_near(rng, n, math.sqrt(2 * n))


def _draw_erlang(rng):
    n = draw_count(rng)
    b = logu(rng, 1e-3, 1e3) if rng.random() < 0.5 else logu(rng, 1e-100, 1e100)
    return (n, b), draw_near(rng, n * b, math.sqrt(n) * b)


def _draw_exponential(rng):
    m = logu(rng, 1e-100, 1e100)
    return (m,), m * logu(rng, 1e-20, 700)


def _draw_normal(rng):
    m = rng.choice([0.0, rng.uniform(-1e3, 1e3), rng.uniform(-1e10, 1e10)])
    s = logu(rng, 1e-5, 1e5)
    return (m, s), m + s * rng.uniform(-38.5, 38.5)


def _draw_lognormal(rng):
    a = rng.choice([0.0, rng.uniform(-5, 5), rng.uniform(-300, 300)])
    b = logu(rng, 1e-3, 20)
    lx = a + b * rng.uniform(-38.5, 38.5)
    return (a, b), (math.exp(lx) if abs(lx) <= 700 else None)


def _draw_student(rng):
    n = float(math.floor(logu(rng, 1, 1e15))) if rng.random() < 1 / 3 else draw_shape(rng, 1e-2)
    x = rng.uniform(-40, 40) if rng.random() < 0.75 else rng.choice([-1, 1]) * logu(rng, 1e-5, 1e10)
    return (n,), x


def _draw_uniform(rng):
    a = rng.uniform(-1e3, 1e3) * logu(rng, 1e-10, 1e10)
    b = a + logu(rng, 1e-10, 1e10) * max(1.0, abs(a)) * rng.choice([1e-8, 1, 10])
    if not a < b:
        b = a + max(abs(a), 1.0)
    return (a, b), rng.uniform(a, b)


DRAWS = {"gamma": _draw_gamma, "beta": _draw_beta, "poisson": _draw_poisson, "binomial": _draw_binomial,
         "pascal": _draw_pascal, "geometric": _draw_geometric, "bernoulli": _draw_bernoulli,
         "equilikely": _draw_equilikely, "chisquare": _draw_chisquare, "erlang": _draw_erlang,
         "exponential": _draw_exponential, "normal": _draw_normal, "lognormal": _draw_lognormal,
         "student": _draw_student, "uniform": _draw_uniform}
DRAWS_TEXT = ("draws (the same generator as `scripts/accurate_measure.py`): shapes, means and degrees of freedom "
              "log-uniform in four bands up to 1e300 (below 20, to 1e6, to 1e15, to 1e300), counts log-uniform "
              "to 1e15, points within 40 deviations of the mean, at 1e-3 ... 10 times the mean and in the far "
              "tails; probabilities uniform, log-uniform to 1e-300 and within 1e-16 ... 0.1 of 1")


class Family:
    def __init__(self, name, title, params_text, funcs, ref, param_sets, lo=-math.inf, hi=math.inf,
                 discrete=False, xparam=None, xlabel="parameter", uparam=None, ulabel=None,
                 mean_sd=None, impls=None, names=None, fmt=None, inside=None):
        self.name, self.title, self.params_text = name, title, params_text
        self.funcs = funcs                  # [(short name, kind)]
        self.ref = ref                      # (params, x) -> (density, lower, upper)
        self.param_grid = param_sets        # count -> [params], fixed
        self.draw = DRAWS[name]             # (rng) -> (params, x), x None where the draw left the domain
        self.grid_x = None                  # params, quick -> [x], where not grid_positions
        self.lo, self.hi = lo, hi           # the support
        self.discrete = discrete
        self.mean_sd = mean_sd              # params -> (mean, sd)
        self.xparam = xparam or (lambda p, x: p[0])
        self.uparam = uparam or (lambda p, u: self.xparam(p, None))
        self.xlabel = xlabel
        self.ulabel = ulabel or xlabel
        self.impls = impls                  # kind -> impl -> (lib, params, x) -> float | None
        self.names = names                  # kind -> impl -> the name shown
        self.fmt = fmt                      # params -> text
        self.inside = inside or (lambda p, x: True)   # (params, x) -> x in the support

    def rng(self, seed):
        return random.Random(seed * 1000003 + zlib.crc32(self.name.encode()))

    def _keep(self, xs, p, x):
        if x is None or not math.isfinite(x):
            return
        if self.discrete:
            x = math.floor(x)
        if self.lo <= x <= self.hi and self.inside(p, x) and (p, x) not in xs:
            xs.append((p, x))

    def drawn(self, seed, count):
        """count draws: ([(params, x)], [(params, u)]), one u per draw."""
        rng = self.rng(seed)
        xs, us = [], []
        for _ in range(count):
            p, x = self.draw(rng)
            self._keep(xs, p, x)
            us.append((p, draw_u(rng)))
        return xs, us

    def points(self, quick, seed=25):
        """The report's points (x points, u points, how many x points are
        of the grid), [(params, x)] and [(params, u)]: the parameter grid at
        the grid positions (or the family's own grid of x) and the u grid,
        then the draws."""
        n_par, n_upar = (5, 3) if quick else (12, 5)
        n_draw = REPORT_DRAWS[0 if quick else 1]
        xs = []
        for p in self.param_grid(n_par):
            for x in (self.grid_x(p, quick) if self.grid_x else grid_positions(*self.mean_sd(p))):
                self._keep(xs, p, x)
        us = []
        ug = U_GRID_QUICK if quick else U_GRID
        for p in self.param_grid(n_upar):
            us += [(p, u) for u in ug]
        n_grid = len(xs)
        dx, du = self.drawn(seed, n_draw)
        for p, x in dx:
            self._keep(xs, p, x)
        return xs, us + du, n_grid


def fmt_g(v):
    """A number as written to be read back: integers as such, other doubles
    in their shortest exact form."""
    if isinstance(v, int) or (isinstance(v, float) and v == int(v) and abs(v) < 1e16):
        return "%d" % v
    return repr(float(v))


def fmt_point(fam, params, x, kind):
    var = "u" if kind == "idf" else "q" if kind == "isf" else "x"
    v = fmt_g(x) if var == "x" else repr(float(x))
    return fam.fmt(params) + " " + var + "=" + v


# ---- helpers for the implementations ------------------------------------------

def _f(v):
    return None if v is None else float(v)


def _sc(f, *a):
    """A scipy call, NaN where it raises."""
    try:
        return float(f(*a))
    except Exception:   # noqa: BLE001 - scipy raises for some edge inputs
        return math.nan


def _int(x):
    return x == math.floor(x) and abs(x) < BIG


def _sm1(v):
    return None if v is None else 1.0 - v


def _ext(name):
    return lambda lib, p, x: getattr(lib, name)(*p, x)


def dist_family(name, title, params_text, ref, param_sets, mean_sd, classic, scipy_, gsl, fmt,
                lo=-math.inf, hi=math.inf, discrete=False, xparam=None, xlabel="parameter",
                uparam=None, ulabel=None):
    """A distribution: classic is {kind: (callable, shown name)} for pdf, cdf
    and idf (sf and isf follow as 1 - cdf and idf(1 - q)); scipy_ is
    params -> frozen scipy distribution; gsl is {kind: (callable, name)}."""
    k1 = "pmf" if discrete else "pdf"
    funcs = [(name + "_" + k1, "pdf")] + [(name + "_" + k, k) for k in ("cdf", "sf", "idf", "isf")]
    impls, names = {}, {}
    for short, kind in funcs:
        impls[kind] = {"accurate": _ext("nuvmath_" + short)}
        names[kind] = {"accurate": "nuvmath_" + short}
    cpdf, ccdf, cidf = classic["pdf"], classic["cdf"], classic["idf"]
    impls["pdf"]["classic"], names["pdf"]["classic"] = cpdf
    impls["cdf"]["classic"], names["cdf"]["classic"] = ccdf
    impls["sf"]["classic"] = (lambda f: lambda lib, p, x: _sm1(f(lib, p, x)))(ccdf[0])
    names["sf"]["classic"] = "1 − " + ccdf[1]
    impls["idf"]["classic"], names["idf"]["classic"] = cidf
    impls["isf"]["classic"] = (lambda f: lambda lib, p, q: f(lib, p, 1.0 - q))(cidf[0])
    names["isf"]["classic"] = cidf[1] + "(1 − q)"
    scipy_names = {"pdf": "pmf" if discrete else "pdf", "cdf": "cdf", "sf": "sf", "idf": "ppf", "isf": "isf"}
    if st is not None:
        for kind, meth in scipy_names.items():
            impls[kind]["scipy"] = (lambda m: lambda lib, p, x: _sc(getattr(scipy_(p), m), x))(meth)
            names[kind]["scipy"] = "scipy.stats %s.%s" % (scipy_.__doc__ or name, meth)
    for kind, (f, shown) in gsl.items():
        impls[kind]["GSL"], names[kind]["GSL"] = f, shown
    return Family(name, title, params_text, funcs, ref, param_sets, lo=lo, hi=hi, discrete=discrete,
                  xparam=xparam, xlabel=xlabel, uparam=uparam, ulabel=ulabel, mean_sd=mean_sd,
                  impls=impls, names=names, fmt=fmt)


def _scipy(doc, make):
    make.__doc__ = doc
    return make


def _ref_discrete(pmf, tails):
    """A discrete reference at floor(x): (pmf, cdf, sf)."""
    def ref(p, x):
        k = mp.floor(M(x))
        lo, up = tails(p, k)
        return pmf(p, k), lo, up
    ref.pmf = lambda p, x: pmf(p, mp.floor(M(x)))
    return ref


def _gsl(lib, name, *args):
    return lib.gsl_fn(name)(*args)


# ---- the incomplete gamma and beta ratios ------------------------------------------------

def _gamma_params(n):
    return [(a,) for a in logspace(1e-3, 1e300, n)]


def _gamma_ref(p, x):
    lo, up = AR.gamma_tails(p[0], x)
    return AR.gamma_density(p[0], x), lo, up


def gamma_family():
    impls = {
        "cdf": {"classic": lambda lib, p, x: lib.gammp(p[0], x), "accurate": _ext("nuvmath_gamma_p"),
                "scipy": lambda lib, p, x: _sc(sps.gammainc, p[0], x),
                "GSL": lambda lib, p, x: _gsl(lib, "gsl_sf_gamma_inc_P", p[0], x)},
        "sf": {"classic": lambda lib, p, x: lib.gammq(p[0], x), "accurate": _ext("nuvmath_gamma_q"),
               "scipy": lambda lib, p, x: _sc(sps.gammaincc, p[0], x),
               "GSL": lambda lib, p, x: _gsl(lib, "gsl_sf_gamma_inc_Q", p[0], x)},
        "idf": {"accurate": _ext("nuvmath_gamma_p_inv"), "scipy": lambda lib, p, u: _sc(sps.gammaincinv, p[0], u),
                "GSL": lambda lib, p, u: _gsl(lib, "gsl_cdf_gamma_Pinv", u, p[0], 1.0)},
        "isf": {"accurate": _ext("nuvmath_gamma_q_inv"), "scipy": lambda lib, p, q: _sc(sps.gammainccinv, p[0], q),
                "GSL": lambda lib, p, q: _gsl(lib, "gsl_cdf_gamma_Qinv", q, p[0], 1.0)},
    }
    names = {
        "cdf": {"classic": "gammp", "accurate": "nuvmath_gamma_p", "scipy": "scipy.special.gammainc",
                "GSL": "gsl_sf_gamma_inc_P"},
        "sf": {"classic": "gammq", "accurate": "nuvmath_gamma_q", "scipy": "scipy.special.gammaincc",
               "GSL": "gsl_sf_gamma_inc_Q"},
        "idf": {"accurate": "nuvmath_gamma_p_inv", "scipy": "scipy.special.gammaincinv",
                "GSL": "gsl_cdf_gamma_Pinv(u, a, 1)"},
        "isf": {"accurate": "nuvmath_gamma_q_inv", "scipy": "scipy.special.gammainccinv",
                "GSL": "gsl_cdf_gamma_Qinv(q, a, 1)"},
    }
    return Family("gamma", "Incomplete gamma ratios P(a, x), Q(a, x) and their inverses in x",
                  "a: log-spaced in [1e-3, 1e300], and the draws (a from 1e-10)",
                  [("gamma_p", "cdf"), ("gamma_q", "sf"), ("gamma_p_inv", "idf"), ("gamma_q_inv", "isf")],
                  _gamma_ref, _gamma_params, lo=0.0, mean_sd=lambda p: (p[0], math.sqrt(p[0])),
                  xlabel="a", impls=impls, names=names, fmt=lambda p: "a=%s" % fmt_g(p[0]))


def _beta_params(n):
    """Pairs over [1e-3, 1e300]: the grid against itself shifted (every
    ratio of sizes), and against a shape near 1, a moderate and a larger one
    (where one huge shape leaves tails that doubles can resolve)."""
    grid = logspace(1e-3, 1e300, n)
    out = [(a, grid[(i * 5 + 3) % n]) for i, a in enumerate(grid)]
    for i, a in enumerate(grid):
        out.append(((0.5, 3.0, 1e4, 1e12)[i % 4], a) if i % 2 else (a, (0.7, 20.0, 1e6)[i % 3]))
    return out


def _beta_ms(p):
    a, b = p
    return a / (a + b), math.sqrt(a / (a + b) * (b / (a + b)) / (a + b + 1))


def _beta_ref(p, x):
    lo, up = AR.beta_tails(p[0], p[1], x)
    return AR.beta_density(p[0], p[1], x), lo, up


def beta_family():
    impls = {
        "cdf": {"classic": lambda lib, p, x: lib.betai(p[0], p[1], x), "accurate": _ext("nuvmath_beta_i"),
                "scipy": lambda lib, p, x: _sc(sps.betainc, p[0], p[1], x),
                "GSL": lambda lib, p, x: _gsl(lib, "gsl_cdf_beta_P", x, p[0], p[1])},
        "sf": {"classic": lambda lib, p, x: 1.0 - lib.betai(p[0], p[1], x), "accurate": _ext("nuvmath_beta_ic"),
               "scipy": lambda lib, p, x: _sc(st.beta.sf, x, p[0], p[1]),
               "GSL": lambda lib, p, x: _gsl(lib, "gsl_cdf_beta_Q", x, p[0], p[1])},
        "idf": {"accurate": _ext("nuvmath_beta_i_inv"),
                "scipy": lambda lib, p, u: _sc(sps.betaincinv, p[0], p[1], u),
                "GSL": lambda lib, p, u: _gsl(lib, "gsl_cdf_beta_Pinv", u, p[0], p[1])},
        "isf": {"accurate": _ext("nuvmath_beta_ic_inv"),
                "scipy": lambda lib, p, q: _sc(st.beta.isf, q, p[0], p[1]),
                "GSL": lambda lib, p, q: _gsl(lib, "gsl_cdf_beta_Qinv", q, p[0], p[1])},
    }
    names = {
        "cdf": {"classic": "betai", "accurate": "nuvmath_beta_i", "scipy": "scipy.special.betainc",
                "GSL": "gsl_cdf_beta_P"},
        "sf": {"classic": "1 − betai", "accurate": "nuvmath_beta_ic", "scipy": "scipy.stats beta.sf",
               "GSL": "gsl_cdf_beta_Q"},
        "idf": {"accurate": "nuvmath_beta_i_inv", "scipy": "scipy.special.betaincinv", "GSL": "gsl_cdf_beta_Pinv"},
        "isf": {"accurate": "nuvmath_beta_ic_inv", "scipy": "scipy.stats beta.isf", "GSL": "gsl_cdf_beta_Qinv"},
    }
    return Family("beta", "Incomplete beta ratio I_x(a, b), its complement and their inverses in x",
                  "(a, b): pairs of the grid log-spaced in [1e-3, 1e300] (every ratio of sizes), the grid "
                  "against 0.5, 0.7, 3, 20, 1e4, 1e6 and 1e12, and the draws (a and b each up to 1e300)",
                  [("beta_i", "cdf"), ("beta_ic", "sf"), ("beta_i_inv", "idf"), ("beta_ic_inv", "isf")],
                  _beta_ref, _beta_params, lo=0.0, hi=1.0, mean_sd=_beta_ms,
                  xparam=lambda p, x: max(p), xlabel="max(a, b)", impls=impls, names=names,
                  fmt=lambda p: "a=%s b=%s" % (fmt_g(p[0]), fmt_g(p[1])))


# ---- discrete distributions ------------------------------------------------------------

def _cl(name, cast):
    """A classic function f(params..., x) with its arguments cast; None where
    an argument does not fit."""
    def call(lib, p, x):
        args = cast(p, x)
        if args is None:
            return None
        return _f(getattr(lib, name)(*args))
    return call


def _ints(p, x):
    """Classic discrete call: the variate as a long."""
    if not _int(x):
        return None
    return tuple(p) + (int(x),)


def _as_is(p, x):
    return tuple(p) + (x,)


def _classic_discrete(d, pint=None):
    return {"pdf": (_cl("pdf" + d, pint or _ints), "pdf" + d), "cdf": (_cl("cdf" + d, pint or _ints), "cdf" + d),
            "idf": (_cl("idf" + d, _as_is), "idf" + d)}


def _classic_continuous(d, cast=_as_is):
    return {"pdf": (_cl("pdf" + d, cast), "pdf" + d), "cdf": (_cl("cdf" + d, cast), "cdf" + d),
            "idf": (_cl("idf" + d, cast), "idf" + d)}


def _ug(x):
    return 0 <= x <= UINT and x == math.floor(x)


def bernoulli_family():
    def ref(p, x):
        pp = M(p[0])
        k = mp.floor(M(x))
        pmf = pp if k == 1 else (1 - pp if k == 0 else M(0))
        lo = M(0) if k < 0 else (1 - pp if k < 1 else M(1))
        up = M(1) if k < 0 else (pp if k < 1 else M(0))
        return pmf, lo, up

    def params(n):
        g = logspace(1e-300, 0.5, n)
        return [(v,) for v in g] + [(1 - v,) for v in g[n // 2:]]
    fam = dist_family(
        "bernoulli", "Bernoulli (p)", "p: log-spaced in [1e-300, 0.5], mirrored 1 − p, and the draws",
        ref, params, lambda p: (0.5, 1.0), _classic_discrete("Bernoulli"),
        _scipy("bernoulli(p)", lambda p: st.bernoulli(p[0])),
        {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_bernoulli_pdf", int(x), p[0]) if _ug(x) else None,
                 "gsl_ran_bernoulli_pdf")},
        lambda p: "p=%s" % fmt_g(p[0]), lo=0, hi=1, discrete=True, xparam=lambda p, x: p[0], xlabel="p")
    return fam


def equilikely_family():
    def ref(p, x):
        a, b = M(p[0]), M(p[1])
        k = mp.floor(M(x))
        w = b - a + 1
        if k < a:
            return M(0), M(0), M(1)
        if k >= b:
            return (1 / w if k == b else M(0)), M(1), M(0)
        return 1 / w, (k - a + 1) / w, (b - k) / w

    def params(n):
        starts = logspace(1, 1e15, n)
        return [(-int(starts[(i * 5 + 3) % n]) if i % 2 else 37 - 7 * i, (-int(starts[(i * 5 + 3) % n]) if i % 2
                 else 37 - 7 * i) + int(w)) for i, w in enumerate(logspace(1, 1e15, n))]
    fam = dist_family(
        "equilikely", "Equilikely (a, b)", "b − a: log-spaced in [1, 1e15] from a near 0 or down to −1e15, and the draws (a up to ±2^62)",
        ref, params, lambda p: ((p[0] + p[1]) / 2, (p[1] - p[0]) / 7.0), _classic_discrete("Equilikely"),
        _scipy("randint(a, b + 1)", lambda p: st.randint(p[0], p[1] + 1)), {},
        lambda p: "a=%d b=%d" % p, discrete=True, xparam=lambda p, x: p[1] - p[0] + 1, xlabel="b − a + 1")
    fam.inside = lambda p, x: p[0] - 1 <= x <= p[1]

    def exact_k(p, u, upper):
        """The exact answer: the smallest k >= a with (k - a + 1)/n >= u
        (upper: (b - k)/n <= q), n = b - a + 1, in rationals."""
        a, b = p
        n = b - a + 1
        f = Fraction(float(u)) * n
        if upper:
            return max(a, b - math.floor(f))
        return a + max(0, math.ceil(f) - 1)
    fam.exact_k = exact_k
    fam.clamp = lambda p, x: min(max(int(x), p[0]), p[1])
    return fam


def _binomial_tails(p, k):
    """(cdf, sf) at an integer k: sf(k) = I_p(k + 1, n - k)."""
    n, pp = p
    if k < 0:
        return M(0), M(1)
    if k >= n:
        return M(1), M(0)
    sf, cdf = AR.beta_tails(k + 1, n - k, M(pp), 1 - M(pp))
    return cdf, sf


def _binom_pmf(n, pp, k):
    n, pp, k = M(n), M(pp), M(k)
    if k < 0 or k > n:
        return M(0)
    with mp.workdps(AR._guard(n * 40)):
        lc = mp.loggamma(n + 1) - mp.loggamma(k + 1) - mp.loggamma(n - k + 1)
        return +mp.exp(lc + k * mp.log(pp) + (n - k) * mp.log1p(-pp))


def _np_params(n):
    grid = logspace(1, 1e15, n)
    return [(int(nn), (0.5, 0.1, 1e-6, 0.9, 1 - 1e-6, 1e-3, 1e-12)[i % 7]) for i, nn in enumerate(grid)]


def binomial_family():
    def ms(p):
        n, pp = p
        return n * pp, math.sqrt(n * pp * (1 - pp))
    g = {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_binomial_pdf", int(x), p[1], int(p[0]))
                 if _ug(x) and p[0] <= UINT else None, "gsl_ran_binomial_pdf"),
         "cdf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_binomial_P", int(x), p[1], int(p[0]))
                 if _ug(x) and p[0] <= UINT else None, "gsl_cdf_binomial_P"),
         "sf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_binomial_Q", int(x), p[1], int(p[0]))
                if _ug(x) and p[0] <= UINT else None, "gsl_cdf_binomial_Q")}
    return dist_family(
        "binomial", "Binomial (n, p)",
        "n: log-spaced in [10, 1e15] with p cycling through 0.5, 0.1, 1e-6, 0.9, 1 − 1e-6, 1e-3, 1e-12, "
        "and the draws (n log-uniform to 1e15; p = 0.5, uniform, log-uniform from 1e-12 or within 1e-12 of 1)",
        _ref_discrete(lambda p, k: _binom_pmf(p[0], p[1], k), _binomial_tails), _np_params, ms,
        _classic_discrete("Binomial"), _scipy("binom(n, p)", lambda p: st.binom(p[0], p[1])), g,
        lambda p: "n=%d p=%s" % (p[0], fmt_g(p[1])), lo=0, discrete=True, xlabel="n")


def geometric_family():
    def ref(p, x):
        pp = M(p[0])
        k = mp.floor(M(x))
        if k < 0:
            return M(0), M(0), M(1)
        with mp.workdps(AR._guard(k)):
            up = mp.exp((k + 1) * mp.log(pp))
            lo = -mp.expm1((k + 1) * mp.log(pp))
            pmf = mp.exp(k * mp.log(pp)) * (1 - pp)
        return +pmf, +lo, +up

    def params(n):
        # p = 1 - 1/(mean + 1): means from 1e-3 to 1e15.
        return [(m / (1 + m),) for m in logspace(1e-3, 1e15, n)]

    def ms(p):
        q = 1 - p[0]
        return p[0] / q, math.sqrt(p[0]) / q
    g = {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_geometric_pdf", int(x) + 1, 1 - p[0])
                 if _ug(x + 1) else None, "gsl_ran_geometric_pdf(x + 1, 1 − p)"),
         "cdf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_geometric_P", int(x) + 1, 1 - p[0])
                 if _ug(x + 1) else None, "gsl_cdf_geometric_P(x + 1, 1 − p)"),
         "sf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_geometric_Q", int(x) + 1, 1 - p[0])
                if _ug(x + 1) else None, "gsl_cdf_geometric_Q(x + 1, 1 − p)")}
    return dist_family(
        "geometric", "Geometric (p), P(x) = (1 − p) p^x",
        "p = m/(1 + m), mean m: log-spaced in [1e-3, 1e15], and 1 − p drawn log-uniform in [1e-15, 0.999]",
        ref, params, ms, _classic_discrete("Geometric"),
        _scipy("geom(1 − p, loc=−1)", lambda p: st.geom(1 - p[0], loc=-1)), g,
        lambda p: "p=%.17g" % p[0], lo=0, discrete=True,
        xparam=lambda p, x: p[0] / (1 - p[0]), xlabel="mean p/(1 − p)")


def _pascal_pmf(n, pp, k):
    n, pp, k = M(n), M(pp), M(k)
    if k < 0:
        return M(0)
    with mp.workdps(AR._guard((n + k) * 40)):
        lc = mp.loggamma(n + k) - mp.loggamma(k + 1) - mp.loggamma(n)
        return +mp.exp(lc + k * mp.log(pp) + n * mp.log1p(-pp))


def pascal_family():
    def tails(p, k):
        n, pp = p
        if k < 0:
            return M(0), M(1)
        sf, cdf = AR.beta_tails(k + 1, n, M(pp), 1 - M(pp))
        return cdf, sf

    def ms(p):
        n, pp = p
        return n * pp / (1 - pp), math.sqrt(n * pp) / (1 - pp)

    def params(n):
        return [(nn, min(pp, 0.999)) for nn, pp in _np_params(n)]
    g = {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_pascal_pdf", int(x), 1 - p[1], int(p[0]))
                 if _ug(x) and p[0] <= UINT else None, "gsl_ran_pascal_pdf(x, 1 − p, n)"),
         "cdf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_pascal_P", int(x), 1 - p[1], int(p[0]))
                 if _ug(x) and p[0] <= UINT else None, "gsl_cdf_pascal_P(x, 1 − p, n)"),
         "sf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_pascal_Q", int(x), 1 - p[1], int(p[0]))
                if _ug(x) and p[0] <= UINT else None, "gsl_cdf_pascal_Q(x, 1 − p, n)")}
    return dist_family(
        "pascal", "Pascal (n, p), P(x) = C(n + x − 1, x) p^x (1 − p)^n",
        "n and p as for the binomial (p at most 0.999)",
        _ref_discrete(lambda p, k: _pascal_pmf(p[0], p[1], k), tails), params, ms,
        _classic_discrete("Pascal"), _scipy("nbinom(n, 1 − p)", lambda p: st.nbinom(p[0], 1 - p[1])), g,
        lambda p: "n=%d p=%s" % (p[0], fmt_g(p[1])), lo=0, discrete=True, xlabel="n")


def _poisson_pmf(m, k):
    m, k = M(m), M(k)
    if k < 0:
        return M(0)
    with mp.workdps(AR._guard((m + k) * 40)):
        return +mp.exp(k * mp.log(m) - m - mp.loggamma(k + 1))


def poisson_family():
    def tails(p, k):
        if k < 0:
            return M(0), M(1)
        lo, up = AR.gamma_tails(k + 1, p[0])
        return up, lo       # cdf(k) = Q(k + 1, m), sf(k) = P(k + 1, m)

    def params(n):
        return [(m,) for m in logspace(1e-3, 1e300, n)]
    g = {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_poisson_pdf", int(x), p[0]) if _ug(x) else None,
                 "gsl_ran_poisson_pdf"),
         "cdf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_poisson_P", int(x), p[0]) if _ug(x) else None,
                 "gsl_cdf_poisson_P"),
         "sf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_poisson_Q", int(x), p[0]) if _ug(x) else None,
                "gsl_cdf_poisson_Q")}
    return dist_family(
        "poisson", "Poisson (m)", "m: log-spaced in [1e-3, 1e300], and the draws (m from 1e-10)",
        _ref_discrete(lambda p, k: _poisson_pmf(p[0], k), tails), params, lambda p: (p[0], math.sqrt(p[0])),
        _classic_discrete("Poisson"), _scipy("poisson(m)", lambda p: st.poisson(p[0])), g,
        lambda p: "m=%s" % fmt_g(p[0]), lo=0, discrete=True, xlabel="m")


# ---- continuous distributions ---------------------------------------------------

def _gsl_cont(pdf=None, cdf=None, sf=None, idf=None, isf=None, args=None, shown=None):
    """GSL functions f(x, *args(p)) by name; shown: the call as written."""
    out = {}
    for kind, name in (("pdf", pdf), ("cdf", cdf), ("sf", sf), ("idf", idf), ("isf", isf)):
        if name:
            out[kind] = ((lambda nm: lambda lib, p, x: _gsl(lib, nm, x, *args(p)))(name),
                         name if shown is None else shown(name))
    return out


def uniform_family():
    def ref(p, x):
        a, b, x = M(p[0]), M(p[1]), M(x)
        w = b - a
        if x < a:
            return M(0), M(0), M(1)
        if x > b:
            return M(0), M(1), M(0)
        return 1 / w, (x - a) / w, (b - x) / w

    def params(n):
        out = []
        starts = logspace(1e-300, 1e300, n)
        for i, w in enumerate(logspace(1e-300, 1e300, n)):
            a = (-1) ** i * starts[(i * 7 + 2) % n] if i % 3 else 0.0
            if math.isfinite(a + w) and a + w > a:
                out.append((a, a + w))
        return out
    fam = dist_family(
        "uniform", "Uniform (a, b)", "b − a: log-spaced in [1e-300, 1e300] from a = 0 or ±1e-300 ... 1e300, and the draws",
        ref, params, lambda p: ((p[0] + p[1]) / 2, (p[1] - p[0]) / 7.0), _classic_continuous("Uniform"),
        _scipy("uniform(a, b − a)", lambda p: st.uniform(p[0], p[1] - p[0])),
        _gsl_cont("gsl_ran_flat_pdf", "gsl_cdf_flat_P", "gsl_cdf_flat_Q", "gsl_cdf_flat_Pinv",
                  "gsl_cdf_flat_Qinv", args=lambda p: p),
        lambda p: "a=%s b=%s" % (fmt_g(p[0]), fmt_g(p[1])),
        xparam=lambda p, x: max((x - p[0]) / (p[1] - p[0]), 1e-300) if x is not None else 1.0,
        xlabel="(x − a)/(b − a)", uparam=lambda p, u: min(u, 1 - u), ulabel="min(u, 1 − u)")
    fam.inside = lambda p, x: p[0] <= x <= p[1]
    return fam


def exponential_family():
    def ref(p, x):
        m, x = M(p[0]), M(x)
        if x < 0:
            return M(0), M(0), M(1)
        return mp.exp(-x / m) / m, -mp.expm1(-x / m), mp.exp(-x / m)

    def params(n):
        return [(m,) for m in logspace(1e-300, 1e300, n)]

    def positions_(p):
        return p[0], p[0]
    fam = dist_family(
        "exponential", "Exponential (m), mean m", "m: log-spaced in [1e-300, 1e300], and the draws (m in [1e-100, 1e100])",
        ref, params, positions_, _classic_continuous("Exponential"),
        _scipy("expon(scale=m)", lambda p: st.expon(scale=p[0])),
        _gsl_cont("gsl_ran_exponential_pdf", "gsl_cdf_exponential_P", "gsl_cdf_exponential_Q",
                  "gsl_cdf_exponential_Pinv", "gsl_cdf_exponential_Qinv", args=lambda p: p),
        lambda p: "m=%s" % fmt_g(p[0]), lo=0.0,
        xparam=lambda p, x: max(x / p[0], 1e-300) if x is not None else 1.0, xlabel="x/m",
        uparam=lambda p, u: min(u, 1 - u), ulabel="min(u, 1 − u)")
    return fam


def erlang_family():
    def ref(p, x):
        n, b, x = M(p[0]), M(p[1]), M(x)
        if x < 0:
            return M(0), M(0), M(1)
        lo, up = AR.gamma_tails(n, x / b)
        return AR.gamma_density(n, x / b) / b, lo, up

    def params(n):
        bs = logspace(1e-100, 1e100, n)
        return [(int(k), bs[(i * 5 + 1) % n]) for i, k in enumerate(logspace(1, 1e15, n))]
    return dist_family(
        "erlang", "Erlang (n, b), n stages of mean b", "n: log-spaced in [1, 1e15] with b log-spaced in "
        "[1e-100, 1e100], and the draws", ref, params, lambda p: (p[0] * p[1], math.sqrt(p[0]) * p[1]),
        _classic_continuous("Erlang"), _scipy("gamma(n, scale=b)", lambda p: st.gamma(p[0], scale=p[1])),
        _gsl_cont("gsl_ran_gamma_pdf", "gsl_cdf_gamma_P", "gsl_cdf_gamma_Q", "gsl_cdf_gamma_Pinv",
                  "gsl_cdf_gamma_Qinv", args=lambda p: (float(p[0]), p[1])),
        lambda p: "n=%d b=%s" % (p[0], fmt_g(p[1])), lo=0.0, xlabel="n")


def chisquare_family():
    def ref(p, x):
        n, x = M(p[0]), M(x)
        if x < 0:
            return M(0), M(0), M(1)
        lo, up = AR.gamma_tails(n / 2, x / 2)
        return AR.gamma_density(n / 2, x / 2) / 2, lo, up

    def params(n):
        return [(float(math.floor(v)),) if v < 1e15 else (v,) for v in logspace(1, 1e300, n)] + [(0.1,), (0.003,)]

    def cast(p, x):
        return (int(p[0]), x) if _int(p[0]) else None
    classic = {"pdf": (_cl("pdfChisquare", cast), "pdfChisquare"),
               "cdf": (_cl("cdfChisquare", cast), "cdfChisquare"),
               "idf": (_cl("idfChisquare", cast), "idfChisquare")}
    return dist_family(
        "chisquare", "Chi-square (n)", "n: log-spaced in [1, 1e300] (integral below 1e15), 0.1 and 0.003, and the "
        "draws (a third integral to 1e15, the rest real from 2e-3 to 2e300); the classic n is a long: integral n only",
        ref, params, lambda p: (p[0], math.sqrt(2 * p[0])), classic,
        _scipy("chi2(n)", lambda p: st.chi2(p[0])),
        _gsl_cont("gsl_ran_chisq_pdf", "gsl_cdf_chisq_P", "gsl_cdf_chisq_Q", "gsl_cdf_chisq_Pinv",
                  "gsl_cdf_chisq_Qinv", args=lambda p: p),
        lambda p: "n=%s" % fmt_g(p[0]), lo=0.0, xlabel="n")


def normal_family():
    def ref(p, x):
        m, s, x = M(p[0]), M(p[1]), M(x)
        d, lo, up = AR.normal_all((x - m) / s)
        return d / s, lo, up

    def params(n):
        g = logspace(1e-10, 1e10, n)
        return [(0.0, 1.0)] + [((-1) ** i * g[(i * 5 + 2) % n], s) for i, s in enumerate(g)]

    def zpos(p, x):
        return abs(x - p[0]) / p[1] if x is not None else 0.0
    g = {"pdf": (lambda lib, p, x: _gsl(lib, "gsl_ran_gaussian_pdf", x - p[0], p[1]), "gsl_ran_gaussian_pdf(x − m, s)"),
         "cdf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_gaussian_P", x - p[0], p[1]), "gsl_cdf_gaussian_P(x − m, s)"),
         "sf": (lambda lib, p, x: _gsl(lib, "gsl_cdf_gaussian_Q", x - p[0], p[1]), "gsl_cdf_gaussian_Q(x − m, s)"),
         "idf": (lambda lib, p, u: _gsl(lib, "gsl_cdf_gaussian_Pinv", u, p[1]) + p[0], "gsl_cdf_gaussian_Pinv(u, s) + m"),
         "isf": (lambda lib, p, q: _gsl(lib, "gsl_cdf_gaussian_Qinv", q, p[1]) + p[0], "gsl_cdf_gaussian_Qinv(q, s) + m")}
    return dist_family(
        "normal", "Normal (m, s)", "(0, 1) and s log-spaced in [1e-10, 1e10] with m in ±[1e-10, 1e10]; x = m + z s, "
        "|z| to 40; and the draws", ref, params, lambda p: (p[0], p[1]), _classic_continuous("Normal"),
        _scipy("norm(m, s)", lambda p: st.norm(p[0], p[1])), g,
        lambda p: "m=%s s=%s" % (fmt_g(p[0]), fmt_g(p[1])),
        xparam=lambda p, x: max(zpos(p, x), 1e-3), xlabel="|z| = |x − m|/s",
        uparam=lambda p, u: min(u, 1 - u), ulabel="min(u, 1 − u)")


def lognormal_family():
    def ref(p, x):
        a, b, x = M(p[0]), M(p[1]), M(x)
        if x <= 0:
            return M(0), M(0), M(1)
        d, lo, up = AR.normal_all((mp.log(x) - a) / b)
        return d / (b * x), lo, up

    def params(n):
        return [(0.0, 1.0)] + [((-1) ** i * (300.0, 37.5, 4.2, 0.3)[i % 4], b)
                               for i, b in enumerate(logspace(1e-3, 10, n))]

    def zpos(p, x):
        return abs(math.log(x) - p[0]) / p[1] if x else 40.0

    def positions_(p):
        return p[0], p[1]
    fam = dist_family(
        "lognormal", "Lognormal (a, b): ln X normal with mean a, deviation b",
        "(0, 1) and b log-spaced in [1e-3, 10] with a = ±0.3, ±4.2, ±37.5, ±300; x = exp(a + z b), "
        "|z| to 40; and the draws (b to 20)",
        ref, params, positions_, _classic_continuous("Lognormal"),
        _scipy("lognorm(b, scale=exp(a))", lambda p: st.lognorm(p[1], scale=math.exp(p[0]))),
        _gsl_cont("gsl_ran_lognormal_pdf", "gsl_cdf_lognormal_P", "gsl_cdf_lognormal_Q",
                  "gsl_cdf_lognormal_Pinv", "gsl_cdf_lognormal_Qinv", args=lambda p: p),
        lambda p: "a=%s b=%s" % (fmt_g(p[0]), fmt_g(p[1])), lo=0.0,
        xparam=lambda p, x: max(zpos(p, x), 1e-3) if x is not None else 1.0, xlabel="|z| = |ln x − a|/b",
        uparam=lambda p, u: min(u, 1 - u), ulabel="min(u, 1 − u)")
    return fam


def student_family():
    def ref(p, x):
        lo, up = AR.student_tails(p[0], x)
        return AR.student_density(p[0], x), lo, up

    def params(n):
        return [(float(math.floor(v)),) if v < 1e15 else (v,) for v in logspace(1, 1e300, n)] + [(0.3,), (0.02,)]

    def cast(p, x):
        return (int(p[0]), x) if _int(p[0]) else None
    classic = {"pdf": (_cl("pdfStudent", cast), "pdfStudent"), "cdf": (_cl("cdfStudent", cast), "cdfStudent"),
               "idf": (_cl("idfStudent", cast), "idfStudent")}
    fam = dist_family(
        "student", "Student's t (n)", "n: log-spaced in [1, 1e300] (integral below 1e15), 0.3 and 0.02, and the "
        "draws (a third integral to 1e15, the rest real from 1e-2 to 1e300); x: |x| to 40 and far tails to 1e10; "
        "the classic n is a long: integral n only", ref, params, lambda p: (0.0, 1.0), classic,
        _scipy("t(n)", lambda p: st.t(p[0])),
        _gsl_cont("gsl_ran_tdist_pdf", "gsl_cdf_tdist_P", "gsl_cdf_tdist_Q", "gsl_cdf_tdist_Pinv",
                  "gsl_cdf_tdist_Qinv", args=lambda p: p),
        lambda p: "n=%s" % fmt_g(p[0]), xlabel="n")
    return fam


def _student_grid_x(p, quick):
    base = list(Z_GRID) + [-1e10, -1e5, -300, 300, 1e5, 1e10]
    return [float(x) for x in base[::2 if quick else 1]]


def _lognormal_grid_x(p, quick):
    out = []
    for z in Z_GRID[::2 if quick else 1]:
        ln = p[0] + z * p[1]
        if -744 < ln < 709:
            out.append(math.exp(ln))
    return out


def _exponential_grid_x(p, quick):
    return [p[0] * t for t in [1e-300, 1e-20, 1e-8, 1e-3, 0.3, 1, 3, 30, 300, 700][::2 if quick else 1]]


FAMILIES = [gamma_family(), beta_family(), bernoulli_family(), equilikely_family(), binomial_family(),
            geometric_family(), pascal_family(), poisson_family(), uniform_family(), exponential_family(),
            erlang_family(), normal_family(), lognormal_family(), chisquare_family(), student_family()]
for _fam in FAMILIES:
    _fam.grid_x = {"student": _student_grid_x, "lognormal": _lognormal_grid_x,
                   "exponential": _exponential_grid_x}.get(_fam.name)


def select(only):
    """The families and functions named in only (a family's name selects all
    of its functions): [(family, [(short, kind)])]."""
    if not only:
        return [(f, list(f.funcs)) for f in FAMILIES]
    keep = set(only)
    out = []
    for f in FAMILIES:
        fs = [fk for fk in f.funcs if f.name in keep or fk[0] in keep]
        if fs:
            out.append((f, fs))
    return out
