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
