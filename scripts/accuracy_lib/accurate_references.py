"""References at 50 digits for the accurate forms of nuvmath_ext.h, the one
reference module of the library's measurements (the accuracy report, the
random draws of scripts/accurate_measure.py and the test tables of
scripts/gen_accurate_tables.py): for every family a function of
(parameters, x) giving the density (or probability), the lower tail
P(X <= x) and the upper tail P(X > x), each computed on its own (never one
as 1 minus a tiny other).

Methods:
- mpmath's own incomplete gamma and beta ratios where they converge quickly
  (moderate parameters);
- the incomplete gamma ratio at large shapes near the mean: the uniform
  asymptotic expansion with the coefficients of scripts/derive_gamma_uniform.py,
  twelve orders (truncation below 1e-39 for a > 2000), checked against
  mpmath's gammainc by check() below and by scripts/gen_accurate_tables.py;
- everywhere else the tail is the integral of the density from x outwards,
  by tanh-sinh quadrature on pieces whose widths grow geometrically from the
  density's own scale at x (1 / |d ln f / dt|, at most the standard
  deviation), in units of that scale (mpmath's quadrature stops on an
  absolute error, which a piece 1e-159 wide would meet at once). The
  integrand is exp(g(x + h) - g(x)) written as h g'(x) plus terms c L(h/x)
  with L(t) = ln(1 + t) - t, each formed with as many more digits as t is
  small: no cancellation even where g has terms of 1e300, so the quadrature
  runs at 50 digits at every parameter up to 1e300. The other tail is 1
  minus it only where it is the larger one;
- a parameter below 1 at a singular end: t = x w^(1/a) makes the integrand
  smooth.
check() compares the quadrature with mpmath's betainc and gammainc where
those converge, and at shapes of 1e300 with the limits the beta takes there
(the gamma ratio for one huge shape, the normal near the mean for two).
"""

import math
import os
import re
import subprocess
import sys

import mpmath as mp

DPS = 50
M = mp.mpf
_here = os.path.dirname(os.path.abspath(__file__))
_coef = None


def _guard(big):
    """Working digits for an exponent of magnitude big (at least 12 more
    than the working precision)."""
    return max(DPS, mp.mp.dps) + 12 + max(0, int(mp.log10(abs(big) + 1)))


def _extra(*params):
    """Working digits for logarithms of parameters this large."""
    return DPS + 20 + int(math.log10(max(abs(float(p)) for p in params) + 1))


def log1pmx(t):
    """ln(1 + t) - t at the working precision, relative (t > -1)."""
    if t == 0:
        return M(0)
    if t <= -1:
        # (the end of a tail integral, reached by rounding)
        return -mp.inf
    e = mp.mag(t)
    extra = -e * 0.302 + 6 if e < 0 else 6
    with mp.workdps(mp.mp.dps + int(extra)):
        v = mp.log1p(t) - t
    return +v


# ---- incomplete gamma: the uniform expansion ----------------------------------------

def _coefficients():
    global _coef
    if _coef is None:
        old = mp.mp.dps
        txt = subprocess.run([sys.executable, os.path.join(_here, "..", "derive_gamma_uniform.py"), "40"],
                             capture_output=True, text=True, check=True).stdout
        mp.mp.dps = old
        rows = re.findall(r"\{([^{}]*)\}", txt.split("= {", 1)[1])
        _coef = [[mp.mpf(v) for v in r.split(",")] for r in rows]
    return _coef


def gamma_uniform(a, x):
    """(P, Q) by the uniform expansion; meant for large a."""
    c = _coefficients()
    # l - 1 - ln l near l = 1 loses as many digits as a has: work with that
    # many more.
    with mp.workdps(60 + int(mp.log10(a)) if a > 1 else 60):
        a = mp.mpf(a)
        x = mp.mpf(x)
        lam = x / a
        phi = lam - 1 - mp.log(lam)
        eta = mp.sign(lam - 1) * mp.sqrt(2 * phi)
        s = 0
        for k in range(len(c)):
            s += mp.polyval(c[k][::-1], eta) / a ** k
        r = mp.exp(-a * phi) / mp.sqrt(2 * mp.pi * a) * s
        y = eta * mp.sqrt(a / 2)
        p, q = mp.erfc(-y) / 2 - r, mp.erfc(y) / 2 + r
    return +p, +q


def gamma_pq(a, x):
    """(P(a, x), Q(a, x)) by mpmath's gammainc, or the uniform expansion for
    a > 2000 with x/a in (0.2, 5) (and where gammainc does not converge)."""
    a = mp.mpf(a)
    x = mp.mpf(x)
    if x == 0:
        return mp.mpf(0), mp.mpf(1)
    lam = x / a
    if a > 2000 and 0.2 < lam < 5:
        # Twelve orders leave an error of the order of a^-12 < 1e-39, and the
        # Taylor series in eta converge (|eta| < 2.5 < 2 sqrt(pi)).
        return gamma_uniform(a, x)
    try:
        return (mp.gammainc(a, 0, x, regularized=True), mp.gammainc(a, x, mp.inf, regularized=True))
    except mp.libmp.NoConvergence:
        return gamma_uniform(a, x)


# ---- the tail integral --------------------------------------------------------------

def tail_integral(g0, dg, slope, sd, end, left):
    """The integral of exp(g) from x to x + end (left: from x - end to x),
    end > 0 possibly infinite, where g(x) = g0, dg(h) = g(x + h) - g0 for a
    signed offset h, computed without cancellation, and slope = g'(x). On
    pieces [0, 2^j / 8] in units of the scale s at x, growing until the
    integrand has fallen by e^-250 or the end is reached; the rest is then
    below 1e-100 of the sum for a log-concave density, and for the others
    the pieces run on to the end (near a finite end, where the density may
    have a power singularity, the pieces shrink geometrically into it)."""
    d = abs(slope)
    s = min(1 / d if d > 0 else sd, sd)
    sign = -1 if left else 1
    stop = end / s
    edges = [M(0)]
    step = M(1) / 8
    for _ in range(3000):
        nxt = edges[-1] + step
        if nxt >= stop:
            if mp.isfinite(stop) and len(edges) > 1:
                gap = stop - edges[-1]
                edges += [stop - gap * M(16) ** -k for k in range(1, 30)]
            edges.append(stop)
            break
        edges.append(nxt)
        step *= 2
        if dg(sign * s * nxt) < -250:
            break
    else:
        edges.append(stop)
    # One call over all pieces, scaled to 1 at x: the quadrature's error test
    # is absolute and for the whole tail.
    return mp.quad(lambda v: mp.exp(dg(sign * s * v)), edges) * s * mp.exp(g0)


def _two_tails(lower_first, small):
    """(lower, upper) from the tail on x's side of the mean, small(),
    computed directly at DPS + 10 digits, the other as 1 minus it. In a
    skewed distribution that side can hold nearly all of the mass (a beta
    with a tiny shape): then the other tail loses as many digits as it is
    small, and the direct one is computed again with that many more."""
    digits = DPS + 10
    for _ in range(3):
        with mp.workdps(digits):
            v = small()
            rest = 1 - v
        if v <= 0.5 or rest <= 0 or rest > mp.mpf(10) ** (DPS + 10 - digits - 5):
            break
        digits = DPS + 20 + int(-mp.log10(rest))
    v, rest = +v, +rest
    return (v, rest) if lower_first else (rest, v)


# ---- incomplete gamma ----------------------------------------------------------

def gamma_density(a, x):
    a, x = M(a), M(x)
    if x == 0:
        return M(0) if a > 1 else (M(1) if a == 1 else mp.inf)
    with mp.workdps(_guard(a * mp.log(x) + x)):
        return +mp.exp((a - 1) * mp.log(x) - x - mp.loggamma(a))


def gamma_tails(a, x):
    """(P(a, x), Q(a, x))."""
    a, x = M(a), M(x)
    if x == 0:
        return M(0), M(1)
    if mp.isinf(x):
        return M(1), M(0)
    if a <= 2000 or 0.2 < x / a < 5:
        return gamma_pq(a, x)
    left = x < a

    def small():
        with mp.workdps(_guard(a * mp.log(x) + x)):
            g0 = (a - 1) * mp.log(x) - x - mp.loggamma(a)
            am1 = a - 1
            slope = am1 / x - 1
        # g(x + h) - g(x) = (a - 1) ln(1 + h/x) - h = h g'(x) + (a - 1) L(h/x).
        return tail_integral(g0, lambda h: h * slope + am1 * log1pmx(h / x), slope, mp.sqrt(a),
                             x if left else mp.inf, left)
    return _two_tails(left, small)


# ---- incomplete beta -------------------------------------------------------------

def _complement(x, y):
    """(y, ln y) for y = 1 - x: the caller's y where given; for a double
    x below 1/2 ln y is log1p(-x) (y itself to the working digits and many
    more), above 1/2 1 - x is exact."""
    if y is not None:
        y = M(y)
        return y, (mp.log(y) if y > 0 else -mp.inf)
    with mp.workdps(mp.mp.dps + 30 + (max(0, -mp.mag(x)) if x > 0 else 0)):
        y = 1 - x
    if x < 0.5:
        return y, mp.log1p(-x)
    return y, (mp.log(y) if y > 0 else -mp.inf)


def beta_density(a, b, x, y=None):
    a, b, x = M(a), M(b), M(x)
    if x <= 0 or x >= 1 and y is None:
        return M(0)
    with mp.workdps(_guard(a * mp.log(x) + a + b)):
        y, ly = _complement(x, y)
        if y <= 0:
            return M(0)
        lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
        return +mp.exp((a - 1) * mp.log(x) + (b - 1) * ly - lb)


def beta_tails(a, b, x, y=None, quadrature=False):
    """(I_x(a, b), 1 - I_x(a, b)); y is 1 - x exactly where x is near 1
    (the caller knows it: 1 - p for a double p). quadrature: never
    mpmath's betainc (for check())."""
    a, b, x = M(a), M(b), M(x)
    yin = y
    if x <= 0:
        return M(0), M(1)
    if x >= 1 and y is None:
        return M(1), M(0)
    y, _ = _complement(x, y)
    if y <= 0:
        return M(1), M(0)
    if not quadrature and a + b <= 2000 and min(a, b) > 0.01:
        return (mp.betainc(a, b, 0, x, regularized=True), mp.betainc(b, a, 0, y, regularized=True))
    with mp.workdps(_guard(a + b)):
        # the side of the mean from exact products: x (a + b) against a
        left = x * (a + b) < a

    def small():
        with mp.workdps(_guard(a * mp.log(x) + b * mp.log(y) + a + b)):
            _, ly = _complement(x, yin)
            lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
            g0 = (a - 1) * mp.log(x) + (b - 1) * ly - lb
            am1, bm1 = a - 1, b - 1
            sd = mp.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
            # g'(x) in the variable of the tail taken: t below x, s = 1 - t above
            slope = am1 / x - bm1 / y if left else bm1 / y - am1 / x
        if left and a < 1:
            return _power_tail(a, b, x, lb)
        if left:
            # t = x + h, h in (-x, 0): (a - 1) ln(1 + h/x) + (b - 1) ln(1 - h/y)
            #   = h g'(x) + (a - 1) L(h/x) + (b - 1) L(-h/y).
            return tail_integral(g0, lambda h: h * slope + am1 * log1pmx(h / x) + bm1 * log1pmx(-h / y),
                                 slope, sd, x, True)
        if b < 1:
            return _power_tail(b, a, y, lb)
        # The upper tail in s = 1 - t = y + h, h in (-y, 0): exact near 1.
        return tail_integral(g0, lambda h: h * slope + bm1 * log1pmx(h / y) + am1 * log1pmx(-h / x),
                             slope, sd, y, True)
    return _two_tails(left, small)


def _power_tail(e, c, x, lb):
    """The integral from 0 to x of t^(e-1) (1-t)^(c-1) / B for e < 1, where
    the first factor is too singular for the quadrature: with t = x w^(1/e)
    it is x^e / (e B) times the integral over w in (0, 1) of
    (1 - x w^(1/e))^(c-1), which is smooth while x c is moderate (x lies
    below the mean a/(a + b) there). At the working precision."""
    with mp.workdps(_guard(lb) + 10):
        pre = mp.exp(e * mp.log(x) - mp.log(e) - lb)
    return pre * mp.quad(lambda w: mp.exp((c - 1) * mp.log1p(-x * w ** (1 / e))), [0, 1])


# ---- Student's t ------------------------------------------------------------------

def _student_c(n):
    return mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2) - mp.log(n * mp.pi) / 2


def student_density(n, x):
    n, x = M(n), M(x)
    with mp.workdps(_guard(n)):
        return +mp.exp(_student_c(n) - (n + 1) / 2 * mp.log1p(x * x / n))


def student_tails(n, x):
    """(cdf, sf) of Student's t with n (real) degrees of freedom."""
    n, x = M(n), M(x)
    if x == 0:
        return M(0.5), M(0.5)
    if mp.isinf(x):
        return (M(1), M(0)) if x > 0 else (M(0), M(1))
    ax = abs(x)
    if n <= 2000:
        w = n + x * x
        far = mp.betainc(n / 2, M(0.5), 0, n / w, regularized=True) / 2
    else:
        with mp.workdps(_guard(n)):
            g0 = _student_c(n) - (n + 1) / 2 * mp.log1p(ax * ax / n)
            w = n + ax * ax
            half = (n + 1) / 2
            slope = -(n + 1) * ax / w
        with mp.workdps(DPS + 10):
            sd = mp.sqrt(n / (n - 2))
            far = tail_integral(g0, lambda h: -half * mp.log1p((2 * ax + h) * h / w), slope, sd, mp.inf, False)
        far = +far
    near = 1 - far
    return (far, near) if x < 0 else (near, far)


# ---- normal ---------------------------------------------------------------------

def normal_all(z):
    z = M(z)
    return mp.npdf(z), mp.ncdf(z), mp.ncdf(-z)


# ---- checks of the quadrature ------------------------------------------------------

def check(out=print):
    """The quadrature against independent references; returns the worst
    relative disagreement. Where mpmath's betainc and gammainc converge
    (shapes of 300 to 3000, and small ones); at huge shapes against the
    limits the beta takes: I_x(a, b) -> P(a, b x) as b -> inf (relative
    difference of order a / b) and the normal distribution near the mean as
    both grow (of order 1/sqrt(min(a, b)))."""
    mp.mp.dps = DPS
    worst = 0
    rows = []
    for a, b in ((300.0, 2500.0), (1500.0, 1700.0), (2900.0, 0.5), (0.3, 2500.0), (20.0, 1e3), (2.5, 0.02)):
        mean = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        for z in (-30, -8, -1, 0.3, 2, 9, 30):
            x = mean + z * sd
            if not 0 < x < 1:
                continue
            q = beta_tails(a, b, x, quadrature=True)
            m = (mp.betainc(a, b, 0, x, regularized=True), mp.betainc(b, a, 0, 1 - M(x), regularized=True))
            e = max(abs(q[i] / m[i] - 1) for i in (0, 1) if m[i] > 0)
            rows.append(("beta quadrature vs betainc", "a=%g b=%g x=%.17g" % (a, b, x), e))
    for a in (2500.0, 1e4):
        for lam in (0.05, 0.15, 6.0, 10.0):
            x = a * lam
            q, m = gamma_tails(a, x), (mp.gammainc(a, 0, x, regularized=True), mp.gammainc(a, x, mp.inf,
                                                                                              regularized=True))
            e = max(abs(q[i] / m[i] - 1) for i in (0, 1) if m[i] > 0)
            rows.append(("gamma quadrature vs gammainc", "a=%g x=%g" % (a, x), e))
    for a in (0.5, 3.0, 700.0, 1e5, 1e25):
        for t in (a / 3, a, 3 * a + 10):
            b = 1e300
            x = t / b
            q = beta_tails(a, b, x, quadrature=True)
            with mp.workdps(DPS + 10):
                bx = M(b) * M(x)
            g = gamma_pq(a, bx) if a <= 2000 else gamma_tails(a, bx)
            e = max(abs(q[i] / g[i] - 1) for i in (0, 1) if g[i] > 1e-250) if max(g) > 1e-250 else M(0)
            rows.append(("beta(a, 1e300) vs P(a, b x)", "a=%g x=%.17g" % (a, x), e, M(a) / b))
    for a, b in ((1e20, 3e20), (1e28, 1e300)):
        # (doubles within a few deviations of the mean exist only while the
        # deviation exceeds their spacing: min(a, b) below about 1e30)
        mean = M(a) / (M(a) + b)
        sd = mp.sqrt(M(a) * b / ((M(a) + b) ** 2 * (M(a) + b + 1)))
        for z0 in (-3, 0.5, 2):
            x = float(mean + z0 * sd)
            z = (M(x) - mean) / sd
            q = beta_tails(a, b, x, quadrature=True)
            nrm = (mp.ncdf(z), mp.ncdf(-z))
            e = max(abs(q[i] / nrm[i] - 1) for i in (0, 1) if nrm[i] > 1e-250)
            rows.append(("beta(%g, %g) vs normal" % (a, b), "x=%.17g z=%.3g" % (x, float(z)), e,
                         1 / mp.sqrt(min(a, b)) * (1 + abs(z) ** 3)))
    for r in rows:
        tol = r[3] * 10 if len(r) > 3 else mp.mpf(10) ** -40
        bad = r[2] > max(tol, mp.mpf(10) ** -40)
        worst = max(worst, r[2] if len(r) == 3 else 0)
        out("%-34s %-44s %.1e%s" % (r[0], r[1], float(r[2]), "  DISAGREE" if bad else ""))
    return worst


if __name__ == "__main__":
    w = check()
    print("worst disagreement with mpmath's own functions: %.1e" % float(w))
