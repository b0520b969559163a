"""References at 50 digits for the accurate forms of nuvmath_ext.h: for every
family a function of (parameters, x) giving the density (or probability),
the lower tail P(X <= x) and the upper tail P(X > x), each computed on its
own (never one as 1 minus a tiny other).

mpmath's own incomplete gamma and beta ratios serve where they converge
quickly (moderate parameters); the incomplete gamma ratio for large shapes
near the mean comes from the uniform expansion of scripts/accurate_reference.py.
Everywhere else a tail is the integral of the density from x outwards,
by tanh-sinh quadrature on pieces whose widths grow geometrically from the
density's own scale at x (1 / |d ln f / dt|, at most the standard
deviation), at as many more digits as the exponent of the density has, so
that a tail of 1e-300 at parameters of 1e15 still has 50 correct digits;
the other tail is 1 minus it only where it is the larger one.
"""

import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import accurate_reference as AR  # noqa: E402

DPS = 50
M = mp.mpf


def _guard(big):
    """Working digits for an exponent of magnitude big."""
    return DPS + 12 + max(0, int(mp.log10(abs(big) + 1)))


def tail_integral(g0, dg, slope, x, lo, hi, sd, left):
    """The integral of exp(g) from x to hi (left: from lo to x), lo or hi
    possibly infinite, where g(x) = g0 and dg(h) = g(x + h) - g0 is computed
    without cancellation (so that the quadrature needs no more digits than
    the result, however large g0 is), slope = g'(x). On pieces [x, x + s 2^j]
    growing from the scale s at x until the integrand has fallen by e^-250 or
    the end is reached; the rest is then below 1e-100 of the sum for a
    log-concave density, and for the others the pieces run on to the end."""
    d = abs(slope)
    s = min(1 / d if d > 0 else sd, sd)
    sign = -1 if left else 1
    end = (lo if left else hi) - x
    edges = [M(0)]
    step = s / 8
    for _ in range(3000):
        nxt = edges[-1] + sign * step
        if (not mp.isinf(end)) and (nxt - end) * sign >= 0:
            edges.append(end)
            break
        edges.append(nxt)
        step *= 2
        if dg(nxt) < -250:
            break
    else:
        edges.append(end)
    # One call over all pieces, scaled to 1 at x: the quadrature's error test
    # is absolute and for the whole tail.
    pts = edges[::-1] if left else edges
    return mp.quad(lambda h: mp.exp(dg(h)), pts) * mp.exp(g0)


def _two_tails(lower_first, small):
    """(lower, upper) from the smaller tail computed directly."""
    return (small, 1 - small) if lower_first else (1 - small, small)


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
    if a <= 2000 or 0.2 < x / a < 5:
        return AR.gamma_pq(a, x)
    with mp.workdps(_guard(a * mp.log(x) + x)):
        g0 = (a - 1) * mp.log(x) - x - mp.loggamma(a)
    with mp.workdps(DPS):
        left = x < a
        small = tail_integral(g0, lambda h: (a - 1) * mp.log1p(h / x) - h, (a - 1) / x - 1,
                              x, M(0), mp.inf, mp.sqrt(a), left)
        p, q = _two_tails(left, small)
    return +p, +q


# ---- incomplete beta -------------------------------------------------------------

def beta_density(a, b, x, y=None):
    a, b, x = M(a), M(b), M(x)
    y = 1 - x if y is None else M(y)
    if x == 0 or y == 0:
        return M(0)
    with mp.workdps(_guard(a * mp.log(x) + b * mp.log(y) + a + b)):
        return +mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log(y) - mp.log(mp.beta(a, b)))


def beta_tails(a, b, x, y=None):
    """(I_x(a, b), 1 - I_x(a, b)); y is 1 - x exactly where x is small (the
    caller knows it: 1 - p for a double p)."""
    a, b, x = M(a), M(b), M(x)
    y = 1 - x if y is None else M(y)
    if x == 0:
        return M(0), M(1)
    if y == 0:
        return M(1), M(0)
    if a + b <= 2000 and min(a, b) > 0.01:
        return (mp.betainc(a, b, 0, x, regularized=True),
                mp.betainc(b, a, 0, y, regularized=True))
    with mp.workdps(_guard(a * mp.log(x) + b * mp.log(y) + a + b)):
        lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
        g0 = (a - 1) * mp.log(x) + (b - 1) * mp.log(y) - lb
    with mp.workdps(DPS):
        mean = a / (a + b)
        sd = mp.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        left = x < mean
        if left and a < 1:
            small = _power_tail(a, b, x, lb)
        elif left:
            # t = x + h in (0, x).
            small = tail_integral(g0, lambda h: (a - 1) * mp.log1p(h / x) + (b - 1) * mp.log1p(-h / y),
                                  (a - 1) / x - (b - 1) / y, x, M(0), M(1), sd, True)
        elif b < 1:
            small = _power_tail(b, a, y, lb)
        else:
            # The upper tail in s = 1 - t = y + h, from 0 to y: exact near 1.
            small = tail_integral(g0, lambda h: (b - 1) * mp.log1p(h / y) + (a - 1) * mp.log1p(-h / x),
                                  (b - 1) / y - (a - 1) / x, y, M(0), M(1), sd, True)
        lo, up = _two_tails(left, small)
    return +lo, +up


def _power_tail(e, c, x, lb):
    """The integral from 0 to x of t^(e-1) (1-t)^(c-1) / B for e < 1, where
    the first factor is too singular for the quadrature: with t = x w^(1/e)
    it is x^e / (e B) times the integral over w in (0, 1) of
    (1 - x w^(1/e))^(c-1), which is smooth."""
    with mp.workdps(_guard(lb) + 10):
        pre = mp.exp(e * mp.log(x) - mp.log(e) - lb)
    with mp.workdps(DPS):
        return pre * mp.quad(lambda w: mp.exp((c - 1) * mp.log1p(-x * w ** (1 / e))), [0, 1])


# ---- Student's t ------------------------------------------------------------------

def student_density(n, x):
    n, x = M(n), M(x)
    with mp.workdps(_guard(n)):
        c = mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2) - mp.log(n * mp.pi) / 2
        return +mp.exp(c - (n + 1) / 2 * mp.log1p(x * x / n))


def student_tails(n, x):
    """(cdf, sf) of Student's t with n (real) degrees of freedom."""
    n, x = M(n), M(x)
    if x == 0:
        return M(0.5), M(0.5)
    ax = abs(x)
    if n <= 2000:
        w = n + x * x
        far = mp.betainc(n / 2, M(0.5), 0, n / w, regularized=True) / 2
    else:
        with mp.workdps(_guard(n)):
            c = mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2) - mp.log(n * mp.pi) / 2
            g0 = c - (n + 1) / 2 * mp.log1p(ax * ax / n)
        with mp.workdps(DPS):
            sd = mp.sqrt(n / (n - 2)) if n > 2 else M(1)
            w = n + ax * ax
            far = tail_integral(g0, lambda h: -(n + 1) / 2 * mp.log1p((2 * ax + h) * h / w),
                                -(n + 1) * ax / w, ax, -mp.inf, mp.inf, sd, False)
        far = +far
    near = 1 - far
    return (far, near) if x < 0 else (near, far)


# ---- normal ---------------------------------------------------------------------

def normal_all(z):
    z = M(z)
    return mp.npdf(z), mp.ncdf(z), mp.ncdf(-z)
