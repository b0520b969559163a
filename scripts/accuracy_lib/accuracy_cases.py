"""What the accuracy report measures: one Case per function and grid.

A case names our function, the points it is called at, the mpmath reference
(accuracy_references), GSL's equivalent where there is one, how its error is
measured, and along which parameter its accurate range is stated. The table
is plain data: nothing is called here.

Error kinds: rel (relative; absolute where |reference| < 1e-300), log (for
logarithms: absolute below 1, relative above), int (discrete quantiles:
|x - x*|), mat (a matrix or vector: max |y - y*| / max |y*|).
"""

import ctypes
import math

import numpy as np

import accuracy_binding as B
import accuracy_references as R

M = R.M


class Case:
    def __init__(self, family, fn, grid, points, ref, peer=None, peer_call=None, peer_text=None,
                 kind="rel", xi=-1, xscale="log", xlabel="x", label=None, call=None,
                 by=None, by_name=None, split=None, direction="up", group=None, ref_cdf=None,
                 where=None, where_text="", xfun=None):
        self.family, self.fn, self.grid, self.points, self.ref = family, fn, grid, points, ref
        self.peer = peer                      # GSL's function, by name
        self.peer_call = peer_call            # (gsl function, *point) -> value; default f(*point)
        self.peer_text = peer_text if peer_text is not None else (peer or "")
        self.kind, self.xi, self.xscale, self.xlabel = kind, xi, xscale, xlabel
        self.label = label or fn
        self.call = call                      # (library, *point) -> value; default lib.fn(*point)
        # The accurate range: grouped by by(point) (an index or a function),
        # in increasing order ("up": accurate for values up to ...) or
        # decreasing ("down": down to ...), one statement per split(point).
        self.by, self.by_name, self.split, self.direction = by, by_name, split, direction
        self.group = group or fn              # cases of one group share one range
        self.where = where                    # the points the range is judged on (default all)
        self.where_text = where_text          # ... said in words
        self.xfun = xfun                      # the plot's abscissa, when not p[xi]
        self.ref_cdf = ref_cdf                # discrete quantiles: the reference cdf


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


SP, SU, DD, DC, LA, IN = ("special", "support", "distributions-discrete",
                          "distributions-continuous", "linear-algebra", "integration")

# ---- grids -----------------------------------------------------------------

# Probabilities for every quantile: both tails down to 1e-10 and the body.
U_TAIL = logspace(1e-10, 1e-2, 10)
U_GRID = sorted(set(U_TAIL + linspace(0.01, 0.99, 23) + [1 - t for t in U_TAIL[:-1]]))
U_TEXT = ("u: 42 points, 10 log-spaced in [1e-10, 0.01], 23 even in [0.01, 0.99] "
          "and 1 - u for the first 9")
U_FEW = [1e-6, 1e-3, 0.05, 0.5, 0.95, 1 - 1e-3, 1 - 1e-6]
U_FEW_TEXT = "u in {1e-6, 1e-3, 0.05, 0.5, 0.95, 1 - 1e-3, 1 - 1e-6}"
Z_BODY = [-6, -4, -2, -1, -0.3, 0, 0.3, 1, 2, 4, 6]
Z_TEXT = "z in {-6, -4, -2, -1, -0.3, 0, 0.3, 1, 2, 4, 6}"

GAMMA_RANGES = [(0.1, 1e-4, 40), (0.5, 1e-3, 40), (1, 1e-3, 40), (2.5, 1e-2, 50),
                (5, 0.05, 60), (10, 0.3, 80), (30, 3, 150), (100, 20, 300),
                (300, 100, 700)]
GAMMA_PTS = [(a, x) for a, lo, hi in GAMMA_RANGES for x in logspace(lo, hi, 33)]
GAMMA_TEXT = ("a in {0.1, 0.5, 1, 2.5, 5, 10, 30, 100, 300}; x: 33 log-spaced per a, "
              "over [1e-4, 40], [1e-3, 40], [1e-3, 40], [0.01, 50], [0.05, 60], "
              "[0.3, 80], [3, 150], [20, 300], [100, 700]")
# Large shapes: the body x = a + z sqrt(a).
BIG_A = [1e3, 3e3, 1e4, 3e4, 1e5, 3e5, 1e6, 1e7, 1e8, 1e9]
BIG_A_PTS = [(a, a + z * math.sqrt(a)) for a in BIG_A for z in Z_BODY]
BIG_A_TEXT = "a in {1e3, 3e3, 1e4, ..., 1e6, 1e7, 1e8, 1e9}; x = a + z sqrt(a), " + Z_TEXT

BETA_AB = [(0.5, 0.5), (0.5, 5), (1, 1), (2, 3), (5, 0.5), (10, 10), (30, 5),
           (50, 80), (200, 300)]
BETA_X = sorted(set(logspace(1e-4, 0.5, 17) + [1 - t for t in logspace(1e-4, 0.5, 17)]))
BETA_PTS = [(a, b, x) for a, b in BETA_AB for x in BETA_X]
BETA_TEXT = ("(a, b) in {(0.5, 0.5), (0.5, 5), (1, 1), (2, 3), (5, 0.5), (10, 10), (30, 5), "
             "(50, 80), (200, 300)}; x: 17 log-spaced in [1e-4, 0.5] and their mirrors 1 - x")

BESSEL_X = sorted([-x for x in logspace(1e-3, 700, 150)] + logspace(1e-3, 700, 150))
BESSEL_TEXT = "x: 150 log-spaced |x| in [1e-3, 700], both signs"

DFS = (1, 2, 3, 5, 10, 30, 100)
DF_TEXT = "n in {1, 2, 3, 5, 10, 30, 100}"
BIG_DF = [300, 1000, 3000, 5000, 7000, 10000, 30000, 100000, 300000, 1000000]
BIG_DF_TEXT = "n in {300, 1000, 3000, 5000, 7000, 1e4, 3e4, 1e5, 3e5, 1e6}"


def gamma_body(n, scale, half=False):
    """x over the body of a gamma distribution of shape n (n/2 for chi-square)."""
    k = n / 2 if half else n
    return [max(scale * (k + z * math.sqrt(k)), 1e-300) * (2 if half else 1) for z in Z_BODY
            if k + z * math.sqrt(k) > 0]


def by_index(i):
    return lambda *p: p[i]


def by_abs(i):
    return lambda *p: abs(p[i])


def max_ab(*p):
    return max(p[0], p[1])


# ---- special functions -------------------------------------------------------

special = [
    Case(SP, "gammp", GAMMA_TEXT, GAMMA_PTS, R.P, "gsl_sf_gamma_inc_P", by=0, by_name="a"),
    Case(SP, "gammp", BIG_A_TEXT, BIG_A_PTS, R.P, "gsl_sf_gamma_inc_P", by=0, by_name="a",
         label="gammp (large a)", xi=0),
    Case(SP, "gammp", "a = 2e7; x = a + z sqrt(a), z: 21 even in [-5, 5]",
         [(2e7, 2e7 + z * math.sqrt(2e7)) for z in linspace(-5, 5, 21)],
         R.P, "gsl_sf_gamma_inc_P", xscale="linear", label="gammp (a = 2e7)", by=0, by_name="a"),
    Case(SP, "gammq", GAMMA_TEXT, GAMMA_PTS, R.Q, "gsl_sf_gamma_inc_Q", by=0, by_name="a"),
    Case(SP, "gammq", BIG_A_TEXT, BIG_A_PTS, R.Q, "gsl_sf_gamma_inc_Q", by=0, by_name="a",
         label="gammq (large a)", xi=0),
    Case(SP, "gser", "the gammp grid where x < a + 1",
         [p for p in GAMMA_PTS if p[1] < p[0] + 1], R.P, "gsl_sf_gamma_inc_P", by=0, by_name="a"),
    Case(SP, "gcf", "the gammp grid where x >= a + 1",
         [p for p in GAMMA_PTS if p[1] >= p[0] + 1], R.Q, "gsl_sf_gamma_inc_Q", by=0, by_name="a"),
    Case(SP, "UpperIncompleteGamma", "the gammp grid without a = 300 "
         "(Gamma(300) is beyond the double range)", [p for p in GAMMA_PTS if p[0] < 300],
         R.upper_gamma, "gsl_sf_gamma_inc", by=0, by_name="a"),
    Case(SP, "betai", BETA_TEXT, BETA_PTS, R.Ibeta, "gsl_sf_beta_inc", xscale="logit",
         by=max_ab, by_name="max(a, b)"),
    Case(SP, "betacf", "the betai grid where x < (a + 1)/(a + b + 2)",
         [p for p in BETA_PTS if p[2] < (p[0] + 1) / (p[1] + p[0] + 2)], R.betacf,
         xscale="logit", by=max_ab, by_name="max(a, b)"),
    Case(SP, "beta", "a, b: 18 log-spaced in [0.01, 300] each (all pairs)",
         [(a, b) for a in logspace(1e-2, 300, 18) for b in logspace(1e-2, 300, 18)],
         R.beta, "gsl_sf_beta", xi=0, xlabel="a", by=max_ab, by_name="max(a, b)"),
    Case(SP, "MultivarLnGamma", "p in {1, 2, 3, 5, 10}; a = (p - 1)/2 + t, "
         "t: 60 log-spaced in [0.01, 300]",
         [(p, (p - 1) / 2 + t) for p in (1, 2, 3, 5, 10) for t in logspace(1e-2, 300, 60)],
         R.mvlngamma, kind="log", xlabel="a", by=1, by_name="a"),
    Case(SP, "Hermite", "n in {2, 3, 5, 8, 12, 20, 30}; x: 43 even in [-8, 8]",
         [(n, x) for n in (2, 3, 5, 8, 12, 20, 30) for x in linspace(-8, 8, 43)],
         R.hermite, "gsl_sf_hermite_prob", xscale="linear", by=0, by_name="n"),
    Case(SP, "BesselI", "nu in {0, 0.5, 1, 2.5, 5, 10}; x: 50 log-spaced in [0.01, 300]",
         [(nu, x) for nu in (0, 0.5, 1, 2.5, 5, 10) for x in logspace(1e-2, 300, 50)],
         R.besseli, "gsl_sf_bessel_Inu", by=1, by_name="x", split=lambda nu, x: "nu = %g" % nu),
] + [
    Case(SP, name, BESSEL_TEXT, [(x,) for x in BESSEL_X],
         (lambda o: lambda x: R.besseli(o, x))(order), peer, xscale="symlog",
         by=by_abs(0), by_name="|x|")
    for name, order, peer in (("BesselI0", 0, "gsl_sf_bessel_I0"), ("Izero", 0, "gsl_sf_bessel_I0"),
                              ("bessi0", 0, "gsl_sf_bessel_I0"), ("BesselI1", 1, "gsl_sf_bessel_I1"),
                              ("bessi1", 1, "gsl_sf_bessel_I1"))
] + [
    Case(SP, "bessi", "n in {2, 3, 5, 10, 20, 50}; x: 50 log-spaced in [0.01, 700]",
         [(n, x) for n in (2, 3, 5, 10, 20, 50) for x in logspace(1e-2, 700, 50)],
         lambda n, x: R.besseli(n, x), "gsl_sf_bessel_In", by=1, by_name="x",
         split=lambda n, x: "n = %d" % n),
]

# ---- distribution support ----------------------------------------------------

_NF = sorted(set(list(range(0, 151)) + [int(round(v)) for v in logspace(151, 1e7, 150)]))
_NM = [(n, m) for n in (1, 2, 5, 10, 20, 50, 100, 500, 1000, 100000) for m in ints_between(1, n, 30)]
support = [
    Case(SU, "LogFactorial", "n: 0 ... 150 and 150 log-spaced integers in [151, 1e7]",
         [(n,) for n in _NF], R.lnfact, "gsl_sf_lnfact", kind="log", xscale="symlog",
         xlabel="n", by=0, by_name="n"),
    Case(SU, "LogChoose", "n in {1, 2, 5, 10, 20, 50, 100, 500, 1000, 1e5}; "
         "m: up to 30 integers spread over 1 ... n", _NM, R.lnchoose, "gsl_sf_lnchoose",
         kind="log", xi=1, xlabel="m", by=0, by_name="n"),
] + [
    Case(SU, name, "the gammp grid", GAMMA_PTS, ref, peer, by=0, by_name="a")
    for name, ref, peer in (("InGamma", R.P, "gsl_sf_gamma_inc_P"),
                            ("InGammaP", R.P, "gsl_sf_gamma_inc_P"),
                            ("InGammaQ", R.Q, "gsl_sf_gamma_inc_Q"))
] + [
    Case(SU, "InGamma", BIG_A_TEXT, BIG_A_PTS, R.P, "gsl_sf_gamma_inc_P", xi=0,
         label="InGamma (large a)", by=0, by_name="a"),
    Case(SU, "InBeta", "the betai grid", BETA_PTS, R.Ibeta, "gsl_sf_beta_inc", xscale="logit",
         by=max_ab, by_name="max(a, b)"),
]

# ---- discrete distributions --------------------------------------------------

_BERN_P = (0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99)
_BERN_TEXT = "p in {0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99}"
_EQ_AB = ((0, 1), (1, 6), (-10, 10), (0, 99), (5, 1004))
_EQ_TEXT = "(a, b) in {(0, 1), (1, 6), (-10, 10), (0, 99), (5, 1004)}"
_EQ_X = [(a, b, x) for a, b in _EQ_AB for x in ints_between(a, b, 60)]

_BIN_NP = ((5, 0.3), (20, 0.5), (50, 0.1), (100, 0.7), (1000, 0.02), (1000, 0.5))
_BIN_TEXT = "(n, p) in {(5, 0.3), (20, 0.5), (50, 0.1), (100, 0.7), (1000, 0.02), (1000, 0.5)}"
_BIN_X = []
for _n, _p in _BIN_NP:
    _mu, _sd = _n * _p, math.sqrt(_n * _p * (1 - _p))
    _BIN_X += [(_n, _p, x) for x in sorted(set(ints_between(max(0, _mu - 10 * _sd),
                                                            min(_n, _mu + 10 * _sd), 50) + [0, _n]))]
_BX_TEXT = "; x: every integer of 0 ... n, or 50 spread over mean +- 10 sd, and 0 and n"
_BIG_N = [1e4, 1e5, 1e6, 1e7, 1e8, 1e9]
_BIG_N_TEXT = "n in {1e4, 1e5, 1e6, 1e7, 1e8, 1e9}, p in {0.1, 0.5}"


def _body_ints(mean, sd, lo=0, hi=None):
    xs = {int(mean + z * sd) for z in Z_BODY}
    return sorted(x for x in xs if x >= lo and (hi is None or x <= hi))


_BIN_BIG = [(int(n), p, x) for n in _BIG_N for p in (0.1, 0.5)
            for x in _body_ints(n * p, math.sqrt(n * p * (1 - p)), 0, int(n))]
_PAS_BIG = [(int(n), p, x) for n in _BIG_N for p in (0.1, 0.5)
            for x in _body_ints(n * p / (1 - p), math.sqrt(n * p) / (1 - p))]
_POI_BIG_M = [1e4, 3e4, 1e5, 3e5, 1e6]
_POI_BIG = [(m, x) for m in _POI_BIG_M for x in _body_ints(m, math.sqrt(m))]

_GEO_P = (0.05, 0.2, 0.5, 0.8, 0.95, 0.999)
_GEO_TEXT = "p in {0.05, 0.2, 0.5, 0.8, 0.95, 0.999}"
_GEO_PTS = [(p, x) for p in _GEO_P for x in range(50)]

_PAS_NP = ((1, 0.5), (3, 0.2), (5, 0.7), (10, 0.5), (50, 0.3), (20, 0.9))
_PAS_TEXT = "(n, p) in {(1, 0.5), (3, 0.2), (5, 0.7), (10, 0.5), (50, 0.3), (20, 0.9)}"
_PAS_X = []
for _n, _p in _PAS_NP:
    _PAS_X += [(_n, _p, x) for x in ints_between(0, _n * _p / (1 - _p) + 10 * math.sqrt(_n * _p) / (1 - _p), 50)]
_PX_TEXT = "; x: up to 50 integers spread over 0 ... mean + 10 sd"

_POI_M = (0.1, 1, 4.5, 20, 100, 1000)
_POI_TEXT = "m in {0.1, 1, 4.5, 20, 100, 1000}"
_POI_X = []
for _m in _POI_M:
    _POI_X += [(_m, x) for x in ints_between(max(0, _m - 10 * math.sqrt(_m)), _m + 10 * math.sqrt(_m) + 10, 50)]
_QX_TEXT = "; x: up to 50 integers spread over max(0, m - 10 sqrt(m)) ... m + 10 sqrt(m) + 10"


def _tab(kind, i):
    """Reference from the exact probability table: i = 0 pdf, 1 cdf."""
    if kind == "poisson":
        return lambda m, x: R.dist_table("poisson", (m,))[i][x]
    return lambda n, p, x: R.dist_table(kind, (n, p))[i][x]


def _binomial_quantile(n, p, u):
    return R.discrete_quantile(lambda x: R.binomial_cdf(n, p, x),
                               lambda x: R.binomial_pdf(n, p, x), M(n) * p,
                               mp_sqrt(n * p * (1 - p)), u, 0, n)


def _pascal_quantile(n, p, u):
    return R.discrete_quantile(lambda x: R.pascal_cdf(n, p, x),
                               lambda x: R.pascal_pdf(n, p, x), M(n) * p / (1 - M(p)),
                               mp_sqrt(n * p) / (1 - M(p)), u)


def _poisson_quantile(m, u):
    return R.discrete_quantile(lambda x: R.poisson_cdf(m, x), lambda x: R.poisson_pdf(m, x),
                               M(m), mp_sqrt(m), u)


def mp_sqrt(v):
    return R.mp.sqrt(M(v))


_QU = dict(kind="int", xscale="logit", xlabel="u")
discrete = [
    Case(DD, "pdfBernoulli", _BERN_TEXT + "; x in {0, 1}", [(p, x) for p in _BERN_P for x in (0, 1)],
         lambda p, x: 1 - M(p) if x == 0 else M(p), "gsl_ran_bernoulli_pdf",
         lambda f, p, x: f(x, p), xi=0, xscale="linear", xlabel="p", by=0, by_name="p"),
    Case(DD, "cdfBernoulli", _BERN_TEXT + "; x in {0, 1}", [(p, x) for p in _BERN_P for x in (0, 1)],
         lambda p, x: 1 - M(p) if x == 0 else M(1), xi=0, xscale="linear", xlabel="p",
         by=0, by_name="p"),
    Case(DD, "idfBernoulli", _BERN_TEXT + "; " + U_TEXT, [(p, u) for p in _BERN_P for u in U_GRID],
         lambda p, u: M(0) if M(u) < 1 - M(p) else M(1), by=0, by_name="p",
         ref_cdf=lambda p, x: M(0) if x < 0 else (1 - M(p) if x == 0 else M(1)), **_QU),
    Case(DD, "pdfEquilikely", _EQ_TEXT + "; x: up to 60 integers spread over a ... b", _EQ_X,
         lambda a, b, x: 1 / M(b - a + 1), xscale="linear", by=lambda a, b, x: b - a + 1,
         by_name="b - a + 1"),
    Case(DD, "cdfEquilikely", _EQ_TEXT + "; x: up to 60 integers spread over a ... b", _EQ_X,
         lambda a, b, x: M(x - a + 1) / M(b - a + 1), xscale="linear",
         by=lambda a, b, x: b - a + 1, by_name="b - a + 1"),
    Case(DD, "idfEquilikely", _EQ_TEXT + "; " + U_TEXT, [(a, b, u) for a, b in _EQ_AB for u in U_GRID],
         lambda a, b, u: a + R.mp.floor(M(u) * (b - a + 1)), by=lambda a, b, u: b - a + 1,
         by_name="b - a + 1",
         ref_cdf=lambda a, b, x: min(max(M(x - a + 1) / M(b - a + 1), M(0)), M(1)), **_QU),
    Case(DD, "pdfBinomial", _BIN_TEXT + _BX_TEXT, _BIN_X, _tab("binomial", 0), "gsl_ran_binomial_pdf",
         lambda f, n, p, x: f(x, p, n), xscale="symlog", by=0, by_name="n"),
    Case(DD, "pdfBinomial", _BIG_N_TEXT + "; x = mean + z sd, " + Z_TEXT, _BIN_BIG, R.binomial_pdf,
         "gsl_ran_binomial_pdf", lambda f, n, p, x: f(x, p, n), xi=0, label="pdfBinomial (large n)",
         by=0, by_name="n"),
    Case(DD, "cdfBinomial", _BIN_TEXT + _BX_TEXT, _BIN_X, _tab("binomial", 1), "gsl_cdf_binomial_P",
         lambda f, n, p, x: f(x, p, n), xscale="symlog", by=0, by_name="n"),
    Case(DD, "cdfBinomial", _BIG_N_TEXT + "; x = mean + z sd, " + Z_TEXT, _BIN_BIG, R.binomial_cdf,
         "gsl_cdf_binomial_P", lambda f, n, p, x: f(x, p, n), xi=0, label="cdfBinomial (large n)",
         by=0, by_name="n"),
    Case(DD, "idfBinomial", _BIN_TEXT + "; " + U_TEXT, [(n, p, u) for n, p in _BIN_NP for u in U_GRID],
         lambda n, p, u: R.table_quantile(R.dist_table("binomial", (n, p))[1], u), by=0, by_name="n",
         ref_cdf=lambda n, p, x: R.dist_table("binomial", (n, p))[1][x] if x >= 0 else M(0), **_QU),
    Case(DD, "idfBinomial", _BIG_N_TEXT + "; " + U_FEW_TEXT,
         [(int(n), p, u) for n in _BIG_N for p in (0.1, 0.5) for u in U_FEW], _binomial_quantile,
         label="idfBinomial (large n)", by=0, by_name="n",
         ref_cdf=lambda n, p, x: R.binomial_cdf(n, p, x) if x >= 0 else M(0), **_QU),
    Case(DD, "pdfGeometric", _GEO_TEXT + "; x: 0 ... 49", _GEO_PTS, lambda p, x: (1 - M(p)) * M(p)**x,
         "gsl_ran_geometric_pdf", lambda f, p, x: f(x + 1, 1 - p), "gsl_ran_geometric_pdf(x + 1, 1 - p)",
         xscale="linear", by=0, by_name="p"),
    Case(DD, "cdfGeometric", _GEO_TEXT + "; x: 0 ... 49", _GEO_PTS, lambda p, x: 1 - M(p)**(x + 1),
         "gsl_cdf_geometric_P", lambda f, p, x: f(x + 1, 1 - p), "gsl_cdf_geometric_P(x + 1, 1 - p)",
         xscale="linear", by=0, by_name="p"),
    Case(DD, "idfGeometric", _GEO_TEXT + "; " + U_TEXT, [(p, u) for p in _GEO_P for u in U_GRID],
         lambda p, u: R.mp.floor(R.mp.log(1 - M(u)) / R.mp.log(M(p))), by=0, by_name="p",
         ref_cdf=lambda p, x: 1 - M(p)**(x + 1) if x >= 0 else M(0), **_QU),
    Case(DD, "pdfPascal", _PAS_TEXT + _PX_TEXT, _PAS_X, _tab("pascal", 0), "gsl_ran_pascal_pdf",
         lambda f, n, p, x: f(x, 1 - p, n), "gsl_ran_pascal_pdf(x, 1 - p, n)", xscale="symlog",
         by=0, by_name="n"),
    Case(DD, "pdfPascal", _BIG_N_TEXT + "; x = mean + z sd, " + Z_TEXT, _PAS_BIG, R.pascal_pdf,
         "gsl_ran_pascal_pdf", lambda f, n, p, x: f(x, 1 - p, n), "gsl_ran_pascal_pdf(x, 1 - p, n)",
         xi=0, label="pdfPascal (large n)", by=0, by_name="n"),
    Case(DD, "cdfPascal", _PAS_TEXT + _PX_TEXT, _PAS_X, _tab("pascal", 1), "gsl_cdf_pascal_P",
         lambda f, n, p, x: f(x, 1 - p, n), "gsl_cdf_pascal_P(x, 1 - p, n)", xscale="symlog",
         by=0, by_name="n"),
    Case(DD, "cdfPascal", _BIG_N_TEXT + "; x = mean + z sd, " + Z_TEXT, _PAS_BIG, R.pascal_cdf,
         "gsl_cdf_pascal_P", lambda f, n, p, x: f(x, 1 - p, n), "gsl_cdf_pascal_P(x, 1 - p, n)",
         xi=0, label="cdfPascal (large n)", by=0, by_name="n"),
    Case(DD, "idfPascal", _PAS_TEXT + "; " + U_TEXT, [(n, p, u) for n, p in _PAS_NP for u in U_GRID],
         lambda n, p, u: R.table_quantile(R.dist_table("pascal", (n, p))[1], u), by=0, by_name="n",
         ref_cdf=lambda n, p, x: R.dist_table("pascal", (n, p))[1][x] if x >= 0 else M(0), **_QU),
    Case(DD, "idfPascal", _BIG_N_TEXT + "; " + U_FEW_TEXT,
         [(int(n), p, u) for n in _BIG_N for p in (0.1, 0.5) for u in U_FEW], _pascal_quantile,
         label="idfPascal (large n)", by=0, by_name="n",
         ref_cdf=lambda n, p, x: R.pascal_cdf(n, p, x) if x >= 0 else M(0), **_QU),
    Case(DD, "pdfPoisson", _POI_TEXT + _QX_TEXT, _POI_X, _tab("poisson", 0), "gsl_ran_poisson_pdf",
         lambda f, m, x: f(x, m), xscale="symlog", by=0, by_name="m"),
    Case(DD, "pdfPoisson", "m in {1e4, 3e4, 1e5, 3e5, 1e6}; x = m + z sqrt(m), " + Z_TEXT, _POI_BIG,
         R.poisson_pdf, "gsl_ran_poisson_pdf", lambda f, m, x: f(x, m), xi=0,
         label="pdfPoisson (large m)", by=0, by_name="m"),
    Case(DD, "cdfPoisson", _POI_TEXT + _QX_TEXT, _POI_X, _tab("poisson", 1), "gsl_cdf_poisson_P",
         lambda f, m, x: f(x, m), xscale="symlog", by=0, by_name="m"),
    Case(DD, "cdfPoisson", "m in {1e4, 3e4, 1e5, 3e5, 1e6}; x = m + z sqrt(m), " + Z_TEXT, _POI_BIG,
         R.poisson_cdf, "gsl_cdf_poisson_P", lambda f, m, x: f(x, m), xi=0,
         label="cdfPoisson (large m)", by=0, by_name="m"),
    Case(DD, "idfPoisson", _POI_TEXT + "; " + U_TEXT, [(m, u) for m in _POI_M for u in U_GRID],
         lambda m, u: R.table_quantile(R.dist_table("poisson", (m,))[1], u), by=0, by_name="m",
         ref_cdf=lambda m, x: R.dist_table("poisson", (m,))[1][x] if x >= 0 else M(0), **_QU),
    Case(DD, "idfPoisson", "m in {1e4, 3e4, 1e5, 3e5, 1e6}; " + U_FEW_TEXT,
         [(m, u) for m in _POI_BIG_M for u in U_FEW], _poisson_quantile,
         label="idfPoisson (large m)", by=0, by_name="m",
         ref_cdf=lambda m, x: R.poisson_cdf(m, x) if x >= 0 else M(0), **_QU),
]

# ---- continuous distributions ------------------------------------------------

_UNI_AB = ((0, 1), (-3, 5), (1000, 1001), (-1e-3, 1e-3))
_UNI_TEXT = "(a, b) in {(0, 1), (-3, 5), (1000, 1001), (-1e-3, 1e-3)}"
_UPTS = [(a, b, x) for a, b in _UNI_AB for x in linspace(a, b, 75)[1:-1]]
_EXP_M = (0.01, 1, 3, 100, 1e4)
_EXP_TEXT = "m in {0.01, 1, 3, 100, 1e4}"
_EPTS = [(m, m * t) for m in _EXP_M for t in logspace(1e-4, 40, 60)]
_ERL_NB = ((1, 1.0), (2, 0.5), (5, 2.0), (10, 1.0), (30, 3.0), (100, 0.1))
_ERL_TEXT = "(n, b) in {(1, 1), (2, 0.5), (5, 2), (10, 1), (30, 3), (100, 0.1)}"
_ERPTS = [(n, b, n * b * t) for n, b in _ERL_NB for t in logspace(0.1, 4, 50)]
_ERL_BIG = [(n, 2.0, x) for n in BIG_DF for x in gamma_body(n, 2.0)]
_ERL_BIG_TEXT = BIG_DF_TEXT + ", b = 2; x = b (n + z sqrt(n)), " + Z_TEXT
_NOR_MS = ((0.0, 1.0), (5.0, 2.0), (-3.0, 0.1), (100.0, 30.0))
_NOR_TEXT = "(m, s) in {(0, 1), (5, 2), (-3, 0.1), (100, 30)}"
_NPTS = [(m, s, m + s * z) for m, s in _NOR_MS for z in linspace(-12, 12, 75)]
_U_DEEP = sorted(set(logspace(1e-300, 1e-10, 30) + [1e-15, 1e-20, 1e-50, 1e-100, 1e-200]))
_U_DEEP_TEXT = "u: 30 log-spaced in [1e-300, 1e-10] and 1e-15, 1e-20, 1e-50, 1e-100, 1e-200"
_LN_AB = ((0.0, 1.0), (1.0, 0.5), (-2.0, 2.0), (3.0, 0.1))
_LN_TEXT = "(a, b) in {(0, 1), (1, 0.5), (-2, 2), (3, 0.1)}"
_LPTS = [(a, b, math.exp(a + b * z)) for a, b in _LN_AB for z in linspace(-8, 8, 75)]
_CPTS = [(n, n * t) for n in DFS for t in logspace(1e-2, 5, 43)]
_CHI_BIG = [(n, x) for n in BIG_DF for x in gamma_body(n, 1.0, half=True)]
_CHI_BIG_TEXT = BIG_DF_TEXT + "; x = n + z sqrt(2 n), " + Z_TEXT
_TX = sorted([-x for x in logspace(1e-3, 100, 21)] + [0.0] + logspace(1e-3, 100, 21))
_TPTS = [(n, x) for n in DFS for x in _TX]
_T_TEXT = DF_TEXT + "; x: 0 and 21 log-spaced |x| in [1e-3, 100], both signs"
_BIG_T = [1e3, 1e5, 1e7, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15]
_T_BIG = [(int(n), x) for n in _BIG_T for x in (-6, -3, -1, -0.5244, -0.1, 0.1, 0.5244, 1, 3, 6)]
_T_BIG_TEXT = "n in {1e3, 1e5, 1e7, 1e9, 1e10, ..., 1e15}; x in +-{0.1, 0.5244, 1, 3, 6} and -6"


def _gamma_q(n, b, u):
    return R.gamma_quantile(n, b, u)


_QC = dict(xscale="logit", xlabel="u")


def _u_body(*p):
    return 1e-6 * (1 - 1e-9) <= p[-1] <= 1 - 1e-6 * (1 - 1e-9)


# The Newton quantiles: the range in n is stated for u in [1e-6, 1 - 1e-6];
# the tables show the far tails.
_QN = dict(by=0, by_name="n", where=_u_body, where_text="u in [1e-6, 1 - 1e-6]")
continuous = [
    Case(DC, "pdfUniform", _UNI_TEXT + "; x: 73 even inside (a, b)", _UPTS,
         lambda a, b, x: 1 / (M(b) - M(a)), "gsl_ran_flat_pdf", lambda f, a, b, x: f(x, a, b),
         xscale="symlog", by=lambda a, b, x: b - a, by_name="b - a"),
    Case(DC, "cdfUniform", _UNI_TEXT + "; x: 73 even inside (a, b)", _UPTS,
         lambda a, b, x: (M(x) - M(a)) / (M(b) - M(a)), "gsl_cdf_flat_P", lambda f, a, b, x: f(x, a, b),
         xscale="symlog", by=lambda a, b, x: b - a, by_name="b - a"),
    Case(DC, "idfUniform", _UNI_TEXT + "; " + U_TEXT, [(a, b, u) for a, b in _UNI_AB for u in U_GRID],
         lambda a, b, u: (M(b) - M(a)) * M(u) + M(a), "gsl_cdf_flat_Pinv",
         lambda f, a, b, u: f(u, a, b), by=lambda a, b, u: b - a, by_name="b - a", **_QC),
    Case(DC, "pdfExponential", _EXP_TEXT + "; x = m t, t: 60 log-spaced in [1e-4, 40]", _EPTS,
         lambda m, x: R.mp.exp(-M(x) / M(m)) / M(m), "gsl_ran_exponential_pdf",
         lambda f, m, x: f(x, m), by=lambda m, x: x / m, by_name="x/m"),
    Case(DC, "cdfExponential", _EXP_TEXT + "; x = m t, t: 60 log-spaced in [1e-4, 40]", _EPTS,
         lambda m, x: -R.mp.expm1(-M(x) / M(m)), "gsl_cdf_exponential_P",
         lambda f, m, x: f(x, m), by=lambda m, x: x / m, by_name="x/m"),
    Case(DC, "idfExponential", _EXP_TEXT + "; " + U_TEXT, [(m, u) for m in _EXP_M for u in U_GRID],
         lambda m, u: -M(m) * R.mp.log(1 - M(u)), "gsl_cdf_exponential_Pinv",
         lambda f, m, u: f(u, m), by=lambda m, u: min(u, 1 - u), by_name="min(u, 1 - u)",
         direction="down", **_QC),
    Case(DC, "pdfErlang", _ERL_TEXT + "; x = n b t, t: 50 log-spaced in [0.1, 4]", _ERPTS,
         R.gamma_pdf, "gsl_ran_gamma_pdf", lambda f, n, b, x: f(x, n, b), by=0, by_name="n"),
    Case(DC, "pdfErlang", _ERL_BIG_TEXT, _ERL_BIG, R.gamma_pdf, "gsl_ran_gamma_pdf",
         lambda f, n, b, x: f(x, n, b), xi=0, label="pdfErlang (large n)", by=0, by_name="n"),
    Case(DC, "cdfErlang", _ERL_TEXT + "; x = n b t, t: 50 log-spaced in [0.1, 4]", _ERPTS,
         lambda n, b, x: R.P(n, M(x) / M(b)), "gsl_cdf_gamma_P", lambda f, n, b, x: f(x, n, b),
         by=0, by_name="n"),
    Case(DC, "cdfErlang", _ERL_BIG_TEXT, _ERL_BIG, lambda n, b, x: R.P(n, M(x) / M(b)),
         "gsl_cdf_gamma_P", lambda f, n, b, x: f(x, n, b), xi=0, label="cdfErlang (large n)",
         by=0, by_name="n"),
    Case(DC, "idfErlang", _ERL_TEXT + "; " + U_TEXT, [(n, b, u) for n, b in _ERL_NB for u in U_GRID],
         _gamma_q, "gsl_cdf_gamma_Pinv", lambda f, n, b, u: f(u, n, b), **_QN, **_QC),
    Case(DC, "idfErlang", BIG_DF_TEXT + ", b = 2; " + U_FEW_TEXT,
         [(n, 2.0, u) for n in BIG_DF for u in U_FEW], _gamma_q, "gsl_cdf_gamma_Pinv",
         lambda f, n, b, u: f(u, n, b), label="idfErlang (large n)", **_QN, **_QC),
    Case(DC, "pdfNormal", _NOR_TEXT + "; x = m + s z, z: 75 even in [-12, 12]", _NPTS,
         lambda m, s, x: R.mp.npdf(M(x), M(m), M(s)), "gsl_ran_gaussian_pdf",
         lambda f, m, s, x: f(x - m, s), "gsl_ran_gaussian_pdf(x - m, s)", xscale="symlog",
         by=lambda m, s, x: abs(x - m) / s, by_name="|z|"),
    Case(DC, "cdfNormal", _NOR_TEXT + "; x = m + s z, z: 75 even in [-12, 12]", _NPTS,
         lambda m, s, x: R.mp.ncdf(M(x), M(m), M(s)), "gsl_cdf_gaussian_P",
         lambda f, m, s, x: f(x - m, s), "gsl_cdf_gaussian_P(x - m, s)", xscale="symlog",
         by=lambda m, s, x: abs(x - m) / s, by_name="|z|"),
    Case(DC, "idfNormal", _NOR_TEXT + "; " + U_TEXT, [(m, s, u) for m, s in _NOR_MS for u in U_GRID],
         lambda m, s, u: M(m) + M(s) * R.normal_quantile(u), "gsl_cdf_gaussian_Pinv",
         lambda f, m, s, u: f(u, s) + m, "gsl_cdf_gaussian_Pinv(u, s) + m",
         by=lambda m, s, u: min(u, 1 - u), by_name="min(u, 1 - u)", direction="down", **_QC),
    Case(DC, "idfNormal", "(m, s) = (0, 1); " + _U_DEEP_TEXT, [(0.0, 1.0, u) for u in _U_DEEP],
         lambda m, s, u: R.normal_quantile(u), "gsl_cdf_gaussian_Pinv", lambda f, m, s, u: f(u, s),
         "gsl_cdf_gaussian_Pinv(u, s) + m", label="idfNormal (u to 1e-300)",
         by=lambda m, s, u: min(u, 1 - u), by_name="min(u, 1 - u)", direction="down", xscale="log",
         xlabel="u"),
    Case(DC, "pdfLognormal", _LN_TEXT + "; x = exp(a + b z), z: 75 even in [-8, 8]", _LPTS,
         lambda a, b, x: R.mp.npdf((R.mp.log(M(x)) - M(a)) / M(b)) / (M(b) * M(x)),
         "gsl_ran_lognormal_pdf", lambda f, a, b, x: f(x, a, b),
         by=lambda a, b, x: abs(math.log(x) - a) / b, by_name="|z|"),
    Case(DC, "cdfLognormal", _LN_TEXT + "; x = exp(a + b z), z: 75 even in [-8, 8]", _LPTS,
         lambda a, b, x: R.mp.ncdf((R.mp.log(M(x)) - M(a)) / M(b)), "gsl_cdf_lognormal_P",
         lambda f, a, b, x: f(x, a, b), by=lambda a, b, x: abs(math.log(x) - a) / b, by_name="|z|"),
    Case(DC, "idfLognormal", _LN_TEXT + "; " + U_TEXT, [(a, b, u) for a, b in _LN_AB for u in U_GRID],
         lambda a, b, u: R.mp.exp(M(a) + M(b) * R.normal_quantile(u)), "gsl_cdf_lognormal_Pinv",
         lambda f, a, b, u: f(u, a, b), by=lambda a, b, u: min(u, 1 - u), by_name="min(u, 1 - u)",
         direction="down", **_QC),
    Case(DC, "idfLognormal", "(a, b) = (0, 1); " + _U_DEEP_TEXT, [(0.0, 1.0, u) for u in _U_DEEP],
         lambda a, b, u: R.mp.exp(R.normal_quantile(u)), "gsl_cdf_lognormal_Pinv",
         lambda f, a, b, u: f(u, a, b), label="idfLognormal (u to 1e-300)",
         by=lambda a, b, u: min(u, 1 - u), by_name="min(u, 1 - u)", direction="down", xscale="log",
         xlabel="u"),
    Case(DC, "pdfChisquare", DF_TEXT + "; x = n t, t: 43 log-spaced in [0.01, 5]", _CPTS,
         lambda n, x: R.gamma_pdf(M(n) / 2, 2, x), "gsl_ran_chisq_pdf", lambda f, n, x: f(x, n),
         by=0, by_name="n"),
    Case(DC, "pdfChisquare", _CHI_BIG_TEXT, _CHI_BIG, lambda n, x: R.gamma_pdf(M(n) / 2, 2, x),
         "gsl_ran_chisq_pdf", lambda f, n, x: f(x, n), xi=0, label="pdfChisquare (large n)",
         by=0, by_name="n"),
    Case(DC, "cdfChisquare", DF_TEXT + "; x = n t, t: 43 log-spaced in [0.01, 5]", _CPTS,
         lambda n, x: R.P(M(n) / 2, M(x) / 2), "gsl_cdf_chisq_P", lambda f, n, x: f(x, n),
         by=0, by_name="n"),
    Case(DC, "cdfChisquare", _CHI_BIG_TEXT, _CHI_BIG, lambda n, x: R.P(M(n) / 2, M(x) / 2),
         "gsl_cdf_chisq_P", lambda f, n, x: f(x, n), xi=0, label="cdfChisquare (large n)",
         by=0, by_name="n"),
    Case(DC, "idfChisquare", DF_TEXT + "; " + U_TEXT, [(n, u) for n in DFS for u in U_GRID],
         lambda n, u: R.gamma_quantile(M(n) / 2, 2, u), "gsl_cdf_chisq_Pinv", lambda f, n, u: f(u, n),
         split=lambda n, u: "n = 1" if n == 1 else "n ≥ 2", **_QN, **_QC),
    Case(DC, "idfChisquare", BIG_DF_TEXT + "; " + U_FEW_TEXT, [(n, u) for n in BIG_DF for u in U_FEW],
         lambda n, u: R.gamma_quantile(M(n) / 2, 2, u), "gsl_cdf_chisq_Pinv", lambda f, n, u: f(u, n),
         label="idfChisquare (large n)", split=lambda n, u: "n ≥ 2", **_QN, **_QC),
    Case(DC, "pdfStudent", _T_TEXT, _TPTS, R.student_pdf, "gsl_ran_tdist_pdf", lambda f, n, x: f(x, n),
         xscale="symlog", by=0, by_name="n"),
    Case(DC, "pdfStudent", _T_BIG_TEXT, _T_BIG, R.student_pdf, "gsl_ran_tdist_pdf",
         lambda f, n, x: f(x, n), xi=0, label="pdfStudent (large n)", by=0, by_name="n"),
    Case(DC, "cdfStudent", _T_TEXT, _TPTS, R.student_cdf, "gsl_cdf_tdist_P", lambda f, n, x: f(x, n),
         xscale="symlog", by=0, by_name="n"),
    Case(DC, "cdfStudent", _T_BIG_TEXT, _T_BIG, R.student_cdf, "gsl_cdf_tdist_P",
         lambda f, n, x: f(x, n), xi=0, label="cdfStudent (large n)", by=0, by_name="n"),
    Case(DC, "idfStudent", DF_TEXT + "; " + U_TEXT, [(n, u) for n in DFS for u in U_GRID],
         R.student_quantile, "gsl_cdf_tdist_Pinv", lambda f, n, u: f(u, n), **_QN, **_QC),
    Case(DC, "idfStudent", "n in {1e3, 1e5, 1e7, 1e9, 1e11, 1e13, 1e15}; " + U_FEW_TEXT,
         [(int(n), u) for n in (1e3, 1e5, 1e7, 1e9, 1e11, 1e13, 1e15) for u in U_FEW],
         R.student_quantile, "gsl_cdf_tdist_Pinv", lambda f, n, u: f(u, n),
         label="idfStudent (large n)", xi=0, xscale="log", xlabel="n", **_QN),
]

# ---- linear algebra and rotations ------------------------------------------------


def hilbert(n):
    return [[1.0 / (i + j + 1) for j in range(n)] for i in range(n)]


# A fixed 5x5 matrix of condition number about 2 whose elements are no
# multiples of 1e-8 (uniform in [-1, 1] plus 4 on the diagonal), to be scaled.
_BASE5 = [[v + (4.0 if i == j else 0.0) for j, v in enumerate(row)]
          for i, row in enumerate(np.random.default_rng(5).uniform(-1, 1, (5, 5)).tolist())]


def scaled(s):
    return [[s * v for v in row] for row in _BASE5]


def _matinv(lib, rows):
    n = len(rows)
    a, y = lib.matrix(rows), lib.empty(n, n)
    index = (ctypes.c_int * n)()
    lib.matinv(a, y, n, index)
    return lib.values(y, n, n)


def _svd(lib, n, jacobi):
    rows = np.random.default_rng(1000 + n).standard_normal((n, n)).tolist()
    a, v = lib.matrix(rows), lib.empty(n, n)
    s = (ctypes.c_double * n)()
    if jacobi:
        status = lib.svdGSLJacobiDest(a, n, s, v)
    else:
        lib.svdGSLDest(a, n, s, v)
        status = 0
    return [float(status)] + sorted(s, reverse=True)


def _svd_ref(n):
    rows = np.random.default_rng(1000 + n).standard_normal((n, n))
    return [M(0)] + [M(float(v)) for v in np.linalg.svd(rows, compute_uv=False)]


_ROT_AXIS = (0.36, -0.48, 0.8)


def _rotation_rows(t):
    r, _ = R.rotation(_ROT_AXIS, M(t))
    return [[float(v) for v in row] for row in r]


def _axis_angle(lib, t, quat):
    a = lib.matrix(_rotation_rows(t))
    axis = (ctypes.c_double * 3)()
    ang = (lib.RotMat2AxisAngleQuat if quat else lib.RotMat2AxisAngle)(a, axis)
    return [ang] + list(axis)


def _axis_angle_ref(t):
    _, k = R.rotation(_ROT_AXIS, M(t))
    return [M(t)] + k


_SVD_N = [10, 20, 40, 60, 80, 90, 100, 120, 160, 200]
_ANG0 = logspace(1e-15, 1.0, 31)
_ANGPI = [math.pi - d for d in logspace(1e-12, 1e-1, 23)]
linalg = [
    Case(LA, "matinv", "Hilbert matrices, n = 2 ... 12 (condition numbers 19 ... 1.7e16)",
         [(n,) for n in range(2, 13)], lambda n: R.inverse(hilbert(n)),
         call=lambda lib, n: _matinv(lib, hilbert(n)), kind="mat", xscale="linear", xlabel="n",
         label="matinv (Hilbert)", by=0, by_name="n", group="matinv (Hilbert)"),
    Case(LA, "matinv", "a fixed 5x5 matrix (elements uniform in [-1, 1], 4 added on the diagonal) times s, "
         "s: 1 ... 1e-12",
         [(s,) for s in (1.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-12)],
         lambda s: R.inverse(scaled(s)), call=lambda lib, s: _matinv(lib, scaled(s)), kind="mat",
         xlabel="s", label="matinv (small elements)", by=0, by_name="s", direction="down",
         group="matinv (small elements)"),
    Case(LA, "svdGSLJacobiDest", "random n x n, standard normal elements (fixed seeds), "
         "n in {10, 20, 40, 60, 80, 90, 100, 120, 160, 200}; singular values",
         [(n,) for n in _SVD_N], _svd_ref, call=lambda lib, n: _svd(lib, n, True), kind="sv",
         xscale="linear", xlabel="n", by=0, by_name="n"),
    Case(LA, "svdGSLDest", "the svdGSLJacobiDest matrices; singular values", [(n,) for n in _SVD_N],
         _svd_ref, call=lambda lib, n: _svd(lib, n, False), kind="sv", xscale="linear", xlabel="n",
         by=0, by_name="n"),
    Case(LA, "RotMat2AxisAngle", "rotations by t about (0.36, -0.48, 0.8), rounded to double; "
         "t: 31 log-spaced in [1e-15, 1]", [(t,) for t in _ANG0], _axis_angle_ref,
         call=lambda lib, t: _axis_angle(lib, t, False), kind="rot", xlabel="angle t",
         label="RotMat2AxisAngle (near 0)", by=0, by_name="t", direction="down",
         group="RotMat2AxisAngle (near 0)"),
    Case(LA, "RotMat2AxisAngle", "as above, t = pi - d, d: 23 log-spaced in [1e-12, 0.1]",
         [(t,) for t in _ANGPI], _axis_angle_ref, call=lambda lib, t: _axis_angle(lib, t, False),
         kind="rot", xfun=lambda t: math.pi - t, xlabel="pi - t", label="RotMat2AxisAngle (near pi)",
         by=lambda t: math.pi - t, by_name="pi - t", direction="down",
         group="RotMat2AxisAngle (near pi)"),
    Case(LA, "RotMat2AxisAngleQuat", "as RotMat2AxisAngle near 0", [(t,) for t in _ANG0],
         _axis_angle_ref, call=lambda lib, t: _axis_angle(lib, t, True), kind="rot",
         xlabel="angle t", label="RotMat2AxisAngleQuat (near 0)", by=0, by_name="t",
         direction="down", group="RotMat2AxisAngleQuat (near 0)"),
    Case(LA, "RotMat2AxisAngleQuat", "as RotMat2AxisAngle near pi", [(t,) for t in _ANGPI],
         _axis_angle_ref, call=lambda lib, t: _axis_angle(lib, t, True), kind="rot",
         xfun=lambda t: math.pi - t, xlabel="pi - t", label="RotMat2AxisAngleQuat (near pi)",
         by=lambda t: math.pi - t, by_name="pi - t", direction="down",
         group="RotMat2AxisAngleQuat (near pi)"),
]

# ---- integration -------------------------------------------------------------------

# Classic difficult integrands: name, f in double, f in mpmath, a, b, exact value.
INTEGRANDS = [
    ("exp(x) on [0, 1]", math.exp, 0.0, 1.0, lambda: R.mp.e - 1),
    ("4/(1 + x^2) on [0, 1]", lambda x: 4 / (1 + x * x), 0.0, 1.0, lambda: +R.mp.pi),
    ("x^10 on [0, 1]", lambda x: x ** 10, 0.0, 1.0, lambda: M(1) / 11),
    ("exp(cos x) on [0, 2 pi] (periodic)", lambda x: math.exp(math.cos(x)), 0.0, 2 * math.pi,
     lambda: R.quad(lambda x: R.mp.exp(R.mp.cos(x)), 0, 2 * math.pi)),
    ("1/(1 + 25 x^2) on [-1, 1] (Runge)", lambda x: 1 / (1 + 25 * x * x), -1.0, 1.0,
     lambda: 2 * R.mp.atan(5) / 5),
    ("exp(-x^2) on [0, 10] (narrow)", lambda x: math.exp(-x * x), 0.0, 10.0,
     lambda: R.mp.sqrt(R.mp.pi) / 2 * R.mp.erf(10)),
    ("1/(x + 1e-3) on [0, 1] (peak at an end)", lambda x: 1 / (x + 1e-3), 0.0, 1.0,
     lambda: R.mp.log((1 + M(1e-3)) / M(1e-3))),
    ("cos(50 x) on [0, 1] (oscillating)", lambda x: math.cos(50 * x), 0.0, 1.0,
     lambda: R.mp.sin(50) / 50),
    ("|x - 1/3| on [0, 1] (kink)", lambda x: abs(x - 1 / 3), 0.0, 1.0,
     lambda: R.quad(lambda x: abs(x - M(1) / 3), 0, 1, [1 / 3])),
    ("sqrt(x) on [0, 1] (infinite slope)", math.sqrt, 0.0, 1.0, lambda: M(2) / 3),
    ("sqrt(1 - x^2) on [0, 1] (quarter circle)", lambda x: math.sqrt(max(0.0, 1 - x * x)), 0.0, 1.0,
     lambda: R.mp.pi / 4),
    ("log(x) on [0, 1] (log singularity)", lambda x: math.log(x) if x > 0 else -math.inf, 0.0, 1.0,
     lambda: M(-1)),
]


def _integrate(lib, i, rule):
    _, f, a, b, _ = INTEGRANDS[i]
    if rule == "romberg_int":
        cb = B.F1(f)
        status = (ctypes.c_int * 1)()
        return lib.romberg_int(a, b - a, 1e-12, 20, cb, status)
    cb = B.F3(lambda x, p1, p2: f(x))
    return getattr(lib, rule)(cb, 0.0, 0.0, a, b)


_INT_TEXT = "the integrands of the list below, one point each"
integration = [
    Case(IN, rule, text, [(i,) for i in range(len(INTEGRANDS))], (lambda i: INTEGRANDS[i][4]()),
         call=(lambda r: lambda lib, i: _integrate(lib, i, r))(rule), xscale="linear",
         xlabel="integrand", by=0, by_name="integrand", split=None, direction="set")
    for rule, text in (("integrate_qsimp", "Simpson to relative 1e-7 (20 stages at most); " + _INT_TEXT),
                       ("integrate_romberg", "Romberg, 5 stages, absolute 1e-8; " + _INT_TEXT),
                       ("romberg_int", "Romberg with eps = 1e-12, maxsteps = 20; " + _INT_TEXT))
]

CASES = special + support + discrete + continuous + linalg + integration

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
    ("linear-algebra", "Inversion, SVD and rotations",
     "matinv on ill-conditioned and on small-valued matrices (the inverse measured against the "
     "exact inverse of the matrix as given, max |Y - Y*| / max |Y*|); the SVD wrappers on random "
     "matrices (singular values against LAPACK's through numpy, max |s - s*| / s1*); the "
     "axis-angle conversions of rotations near angle 0 and near a half turn (the larger of the "
     "angle's relative error and the axis' absolute error)."),
    ("integration", "Integration",
     "Simpson's rule and the two Romberg routines on classic difficult integrands, against the "
     "exact integrals. Points are numbered as the integrands in the list below the table."),
]
