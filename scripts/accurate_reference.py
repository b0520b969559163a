"""Reference values at 50 digits for the accurate special functions and
distributions of nuvmath_ext.h, from mpmath. Where mpmath's own incomplete
gamma does not converge (large a near x = a, where it is also slow) the reference is the
uniform asymptotic expansion of scripts/derive_gamma_uniform.py evaluated in
mpmath with twelve orders, whose truncation error there is below 1e-60; the
expansion itself is checked against mpmath's gammainc at a = 10 ... 1e4 by
scripts/gen_accurate_tables.py. Used with /usr/bin/python3."""
import os
import re
import subprocess
import sys

import mpmath as mp

mp.mp.dps = 50
_here = os.path.dirname(os.path.abspath(__file__))
_coef = None


def _coefficients():
    global _coef
    if _coef is None:
        old = mp.mp.dps
        txt = subprocess.run([sys.executable, os.path.join(_here, "derive_gamma_uniform.py"), "40"],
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
        p, q = _gamma_uniform(c, a, x)
    return +p, +q


def _gamma_uniform(c, a, x):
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
    return mp.erfc(-y) / 2 - r, mp.erfc(y) / 2 + r


def gamma_pq(a, x):
    """(P(a, x), Q(a, x)) at 50 digits for doubles a > 0, x >= 0."""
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
        p = mp.gammainc(a, 0, x, regularized=True)
        q = mp.gammainc(a, x, mp.inf, regularized=True)
        return p, q
    except mp.libmp.NoConvergence:
        return gamma_uniform(a, x)


def beta_i(a, b, x):
    """(I_x(a, b), 1 - I_x(a, b)) at 50 digits."""
    a = mp.mpf(a)
    b = mp.mpf(b)
    x = mp.mpf(x)
    i = mp.betainc(a, b, 0, x, regularized=True)
    ic = mp.betainc(a, b, x, 1, regularized=True)
    return i, ic



def beta_series_tail(a, b, x, upper):
    """The tail of the beta(a, b) distribution below x (upper: above x) by the
    hypergeometric series I_x(a, b) = x^a (1-x)^b / (a B(a, b)) F(a+b, 1; a+1; x)
    (DLMF 8.17.8), of positive terms, summed directly with as many more digits
    as the large logarithms of large a and b need; for parameters where
    mpmath's betainc does not converge. The series converges from the start on
    the far side of the mean and needs about sqrt(a) terms near it."""
    import math as _m
    with mp.workdps(45 + int(_m.log10(float(a) + float(b) + 1))):
        a = mp.mpf(a)
        b = mp.mpf(b)
        x = mp.mpf(x)
        if upper:
            a, b, x = b, a, 1 - x
        ln_b = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
        pre = mp.exp(a * mp.log(x) + b * mp.log(1 - x) - ln_b) / a
        s = mp.mpf(1)
        t = mp.mpf(1)
        n = 0
        eps = mp.mpf(10) ** -45
        while True:
            t *= (a + b + n) * x / (a + 1 + n)
            s += t
            n += 1
            if t < s * eps:
                break
        v = pre * s
    return +v


def density_tail(logf, dlogf, x, end, scale, drop=140):
    """The integral of exp(logf(t)) from x to end (end < x integrates
    downward; the result is positive), for a density that falls
    monotonically from x towards end: by tanh-sinh quadrature (mpmath) over
    panels x + d h 2^j, h the smaller of scale and 1/|logf'(x)|, until logf
    has fallen by drop below logf(x) (e^-140 < 1e-60 relative) or the end is
    reached. An independent reference for large parameters near the mean,
    where the series and mpmath's own incomplete functions are too slow.
    Call within enough working digits for logf's large terms."""
    d = 1 if end > x else -1
    f0 = logf(x)
    slope = abs(dlogf(x))
    h = scale if slope == 0 else min(scale, 1 / slope)
    pts = [x]
    step = h
    while True:
        t = x + d * step
        if (t - end) * d >= 0:
            pts.append(end)
            break
        pts.append(t)
        if logf(t) < f0 - drop:
            break
        step *= 2
    if pts[-1] == end and mp.isfinite(end) and len(pts) > 1:
        # A panel that reaches a finite end meets the density's power of
        # (t - end) there: panels shrinking geometrically towards the end
        # keep each one smooth (the last left out is 256^-25 of the width).
        far = pts[-2]
        gap = far - end
        pts = pts[:-1] + [end + gap * mp.mpf(256) ** -k for k in range(1, 26)] + [end]
    g = lambda t: mp.exp(logf(t) - f0)  # noqa: E731
    total = mp.mpf(0)
    for u, v in zip(pts, pts[1:]):
        # On [0, 1]: mpmath's quadrature stops on an absolute error, which a
        # panel 1e-159 wide would meet at once.
        w = abs(v - u)
        lo = min(u, v)
        total += w * mp.quad(lambda s: g(lo + w * s), [0, 1])
    return total * mp.exp(f0)


def _extra_digits(*params):
    import math as _m
    return 20 + int(_m.log10(float(max(params)) + 1))


def gamma_quad(a, x):
    """(P(a, x), Q(a, x)) for a >= 1, the tail away from the mode a - 1 by
    density_tail, the other as 1 minus it."""
    with mp.workdps(50 + _extra_digits(a, x)):
        a = mp.mpf(a)
        x = mp.mpf(x)
        lg = mp.loggamma(a)
        logf = lambda t: (a - 1) * mp.log(t) - t - lg  # noqa: E731
        dlogf = lambda t: (a - 1) / t - 1  # noqa: E731
        sd = mp.sqrt(a)
        if x >= a - 1:
            q = density_tail(logf, dlogf, x, mp.inf, sd)
            p = 1 - q
        else:
            p = density_tail(logf, dlogf, x, mp.mpf(0), sd)
            q = 1 - p
    return +p, +q


def beta_quad(a, b, x):
    """(I_x(a, b), 1 - I_x(a, b)) for a, b >= 1, as gamma_quad."""
    with mp.workdps(50 + _extra_digits(a, b)):
        a = mp.mpf(a)
        b = mp.mpf(b)
        x = mp.mpf(x)
        lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
        logf = lambda t: (a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb  # noqa: E731
        dlogf = lambda t: (a - 1) / t - (b - 1) / (1 - t)  # noqa: E731
        sd = mp.sqrt(a * b / (a + b) ** 3)
        mode = (a - 1) / (a + b - 2) if a + b > 2 else mp.mpf(0.5)
        if x >= mode:
            ic = density_tail(logf, dlogf, x, mp.mpf(1), sd)
            i = 1 - ic
        else:
            i = density_tail(logf, dlogf, x, mp.mpf(0), sd)
            ic = 1 - i
    return +i, +ic


def student_quad(n, x):
    """P(T > |x|) for the t distribution with n degrees of freedom, by
    density_tail of the density itself (no beta argument to round)."""
    with mp.workdps(50 + _extra_digits(n)):
        n = mp.mpf(n)
        x = abs(mp.mpf(x))
        c = mp.log(n) / 2 + mp.loggamma(n / 2) + mp.loggamma(mp.mpf(0.5)) - mp.loggamma((n + 1) / 2)
        logf = lambda t: -(n + 1) / 2 * mp.log1p(t * t / n) - c  # noqa: E731
        dlogf = lambda t: -(n + 1) * t / (n + t * t)  # noqa: E731
        v = density_tail(logf, dlogf, x, mp.inf, mp.mpf(1))
    return +v
