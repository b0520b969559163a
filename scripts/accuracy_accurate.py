#!/usr/bin/python3
"""Measures the accurate incomplete gamma and beta ratios and distributions of
nuvmath_ext.h, side by side with the classic forms of nuvmath.h, scipy and
GSL, against mpmath at 50 digits (scripts/accurate_reference.py), over
random draws of the parameters up to 1e15 (counts) and 1e300 (shapes, means,
degrees of freedom), the point near the mean (within 40 standard deviations)
or anywhere in the far tails. Prints a markdown table (worst relative error
of each implementation and where the accurate form's worst case lies) and
writes docs/accuracy-accurate.png, the errors over the parameter range.

Usage: /usr/bin/python3 scripts/accuracy_accurate.py [build dir] [draws] [gamma,normal,beta,inverses]
A relative error is counted where the reference is a normal double; where it
is subnormal the error is in units of the smallest subnormal over 2^52 (so a
few units there count as a few 1e-16); a result outside [0, 1] or a NaN
counts as 1."""
import ctypes
import math
import os
import random
import signal
import sys

import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import accurate_reference as R  # noqa: E402

mp.mp.dps = 50
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
draws = int(sys.argv[2]) if len(sys.argv) > 2 else 120

ctypes.CDLL("libgslcblas.so.0", mode=ctypes.RTLD_GLOBAL)
gsl = ctypes.CDLL("libgsl.so.27", mode=ctypes.RTLD_GLOBAL)
lib = ctypes.CDLL(os.path.join(build, "lib", "libnuvmath.so"))
gsl.gsl_set_error_handler_off()
D, L, U = ctypes.c_double, ctypes.c_long, ctypes.c_uint


def fn(l, name, args):
    f = getattr(l, name)
    f.restype = D
    f.argtypes = args
    return f


class Slow(Exception):
    pass


def _alarm(s, f):
    raise Slow()


signal.signal(signal.SIGALRM, _alarm)


def err(got, want):
    want = mp.mpf(want)
    if got != got or got < 0 or got > 1.0000000000000002:
        return 1.0
    if abs(want) < mp.mpf(2.2250738585072014e-308):
        return float(abs(mp.mpf(got) - want) / mp.mpf(4.9406564584124654e-324) * mp.mpf(2.0) ** -52)
    return min(1.0, float(abs((mp.mpf(got) - want) / want)))


def ref_beta(a, b, x):
    """(I, 1 - I) for mpf a, b, x: mpmath's betainc for moderate parameters,
    beyond (where it does not converge, or converges to wrong digits) the
    hypergeometric series of the far tail; raises Slow where that would take
    more than 20 s."""
    if a + b <= 2000:
        signal.alarm(8)
        try:
            # Each tail at its own argument; 1 - x is exact at 50 digits unless
            # x is below about 1e-30, and then the complement is 1 - I.
            i = mp.betainc(a, b, 0, x, regularized=True)
            if x < 1e-30:
                return i, 1 - i
            return i, mp.betainc(b, a, 0, 1 - x, regularized=True)
        except (mp.libmp.NoConvergence, ValueError):
            pass
        finally:
            signal.alarm(0)
    signal.alarm(20)
    try:
        if x < a / (a + b):
            i = R.beta_series_tail(a, b, x, False)
            return i, 1 - i
        ic = R.beta_series_tail(a, b, x, True)
        return 1 - ic, ic
    finally:
        signal.alarm(0)


def loguniform(lo, hi):
    return 10 ** random.uniform(math.log10(lo), math.log10(hi))


try:
    import scipy.special as sps
    import scipy.stats as st
except ImportError:
    sps = st = None

results = []   # (function, implementation, param, err, case)


def record(name, param, case, values, want):
    for impl, got in values.items():
        if got is None:
            continue
        try:
            e = err(float(got), want)
        except (TypeError, ValueError, OverflowError):
            e = 1.0
        results.append((name, impl, param, e, case))


def safe(f, *a):
    try:
        v = f(*a)
        return float(v)
    except Exception:
        return float("nan")


def point_near(mean, sd):
    r = random.random()
    if r < 0.7:
        return mean + random.uniform(-40, 40) * sd
    return mean * 10 ** random.uniform(-2, 1)


def gamma_family():
    P = fn(lib, "nuvmath_gamma_p", [D, D]); Q = fn(lib, "nuvmath_gamma_q", [D, D])
    gp = fn(lib, "gammp", [D, D]); gq = fn(lib, "gammq", [D, D])
    gslp = fn(gsl, "gsl_sf_gamma_inc_P", [D, D]); gslq = fn(gsl, "gsl_sf_gamma_inc_Q", [D, D])
    pc = fn(lib, "nuvmath_poisson_cdf", [D, D]); ps = fn(lib, "nuvmath_poisson_sf", [D, D])
    cpc = fn(lib, "cdfPoisson", [D, L])
    gslpc = fn(gsl, "gsl_cdf_poisson_P", [U, D]); gslps = fn(gsl, "gsl_cdf_poisson_Q", [U, D])
    cc = fn(lib, "nuvmath_chisquare_cdf", [D, D]); cs = fn(lib, "nuvmath_chisquare_sf", [D, D])
    ccc = fn(lib, "cdfChisquare", [L, D])
    gslcc = fn(gsl, "gsl_cdf_chisq_P", [D, D]); gslcs = fn(gsl, "gsl_cdf_chisq_Q", [D, D])
    for i in range(draws):
        a = loguniform(1e-3, 1e300) if i % 2 else loguniform(1e-3, 1e6)
        x = point_near(a, math.sqrt(a))
        if x <= 0:
            x = a * 1e-3
        signal.alarm(30)
        try:
            wp, wq = R.gamma_pq(a, x)
        except Slow:
            continue
        finally:
            signal.alarm(0)
        case = "a=%.3g x=%.6g" % (a, x)
        record("gamma_p", a, case, {"accurate": P(a, x), "classic": gp(a, x), "scipy": safe(sps.gammainc, a, x),
                                    "GSL": gslp(a, x)}, wp)
        record("gamma_q", a, case, {"accurate": Q(a, x), "classic": gq(a, x), "scipy": safe(sps.gammaincc, a, x),
                                    "GSL": gslq(a, x)}, wq)
    for i in range(draws):
        m = loguniform(0.1, 1e15)
        k = math.floor(max(0.0, point_near(m, math.sqrt(m))))
        signal.alarm(30)
        try:
            wp, wq = R.gamma_pq(k + 1, m)
        except Slow:
            continue
        finally:
            signal.alarm(0)
        case = "m=%.3g k=%d" % (m, k)
        small = k < 4e9
        cl = cpc(m, int(k)) if k < 2 ** 62 else None
        record("poisson_cdf", m, case, {"accurate": pc(m, k), "classic": cl, "scipy": safe(st.poisson.cdf, k, m),
                                        "GSL": gslpc(int(k), m) if small else None}, wq)
        record("poisson_sf", m, case, {"accurate": ps(m, k), "classic": None if cl is None else 1 - cl,
                                       "scipy": safe(st.poisson.sf, k, m),
                                       "GSL": gslps(int(k), m) if small else None}, wp)
    for i in range(draws):
        n = float(math.floor(loguniform(1, 1e15))) if i % 2 else loguniform(0.1, 1e300)
        x = point_near(n, math.sqrt(2 * n))
        if x <= 0:
            x = n * 1e-3
        signal.alarm(30)
        try:
            wp, wq = R.gamma_pq(n / 2, mp.mpf(x) / 2)
        except Slow:
            continue
        finally:
            signal.alarm(0)
        case = "n=%.3g x=%.6g" % (n, x)
        integral = n == math.floor(n) and n < 2 ** 62
        cl = ccc(int(n), x) if integral else None
        record("chisquare_cdf", n, case, {"accurate": cc(n, x), "classic": cl, "scipy": safe(st.chi2.cdf, x, n),
                                          "GSL": gslcc(x, n)}, wp)
        record("chisquare_sf", n, case, {"accurate": cs(n, x), "classic": None if cl is None else 1 - cl,
                                         "scipy": safe(st.chi2.sf, x, n), "GSL": gslcs(x, n)}, wq)


def beta_family():
    I = fn(lib, "nuvmath_beta_i", [D, D, D]); IC = fn(lib, "nuvmath_beta_ic", [D, D, D])
    bi = fn(lib, "betai", [D, D, D])
    gslb = fn(gsl, "gsl_sf_beta_inc", [D, D, D])
    bc = fn(lib, "nuvmath_binomial_cdf", [L, D, D]); bs = fn(lib, "nuvmath_binomial_sf", [L, D, D])
    cbc = fn(lib, "cdfBinomial", [L, D, L])
    gslbc = fn(gsl, "gsl_cdf_binomial_P", [U, D, U]); gslbs = fn(gsl, "gsl_cdf_binomial_Q", [U, D, U])
    tc = fn(lib, "nuvmath_student_cdf", [D, D]); ts = fn(lib, "nuvmath_student_sf", [D, D])
    ctc = fn(lib, "cdfStudent", [L, D])
    gsltc = fn(gsl, "gsl_cdf_tdist_P", [D, D]); gslts = fn(gsl, "gsl_cdf_tdist_Q", [D, D])
    for i in range(draws):
        a = loguniform(1e-3, 1e5 if i % 3 else 1e12)
        b = loguniform(1e-3, 1e5 if i % 2 else 1e12)
        m = a / (a + b)
        sd = math.sqrt(a * b / (a + b) ** 3)
        x = m + random.uniform(-30, 30) * sd if random.random() < 0.7 else random.random()
        x = min(max(x, 1e-300), 1 - 1e-16)
        ma, mb, mx = mp.mpf(a), mp.mpf(b), mp.mpf(x)
        try:
            wi, wic = ref_beta(ma, mb, mx)
        except Slow:
            continue
        case = "a=%.3g b=%.3g x=%.6g" % (a, b, x)
        record("beta_i", max(a, b), case, {"accurate": I(a, b, x), "classic": bi(a, b, x),
                                           "scipy": safe(sps.betainc, a, b, x), "GSL": gslb(a, b, x)}, wi)
        record("beta_ic", max(a, b), case, {"accurate": IC(a, b, x), "classic": 1 - bi(a, b, x),
                                            "scipy": safe(sps.betaincc, a, b, x) if hasattr(sps, "betaincc") else None,
                                            "GSL": 1 - gslb(a, b, x)}, wic)
    for i in range(draws):
        n = int(loguniform(1, 1e15))
        p = random.choice([0.5, random.random(), 10 ** random.uniform(-8, 0)])
        sd = math.sqrt(n * p * (1 - p))
        k = math.floor(n * p + random.uniform(-30, 30) * sd)
        if not 0 <= k < n:
            continue
        mp_p = mp.mpf(p)
        try:
            wc, ws = ref_beta(mp.mpf(n - k), mp.mpf(k + 1), 1 - mp_p)
        except Slow:
            continue
        case = "n=%d p=%.4g k=%d" % (n, p, k)
        small = n < 4e9
        cl = cbc(n, p, k)
        record("binomial_cdf", n, case, {"accurate": bc(n, p, k), "classic": cl, "scipy": safe(st.binom.cdf, k, n, p),
                                         "GSL": gslbc(k, p, n) if small else None}, wc)
        record("binomial_sf", n, case, {"accurate": bs(n, p, k), "classic": 1 - cl, "scipy": safe(st.binom.sf, k, n, p),
                                        "GSL": gslbs(k, p, n) if small else None}, ws)
    for i in range(draws):
        n = float(math.floor(loguniform(1, 1e15))) if i % 2 else loguniform(0.1, 1e300)
        x = random.uniform(-40, 40) if random.random() < 0.8 else random.choice([-1, 1]) * loguniform(1e-3, 1e10)
        mn, mx = mp.mpf(n), mp.mpf(x)
        try:
            if n > 1e40:
                # The t distribution is the normal one to within x^4/n there.
                far = mp.ncdf(-abs(mx))
            else:
                far, _ = ref_beta(mn / 2, mp.mpf(0.5), mn / (mn + mx * mx))
                far /= 2
        except Slow:
            continue
        wc = far if x < 0 else 1 - far
        wsf = far if x > 0 else 1 - far
        case = "n=%.3g x=%.6g" % (n, x)
        integral = n == math.floor(n) and n < 2 ** 62
        cl = ctc(int(n), x) if integral else None
        record("student_cdf", n, case, {"accurate": tc(n, x), "classic": cl, "scipy": safe(st.t.cdf, x, n),
                                        "GSL": gsltc(x, n)}, wc)
        record("student_sf", n, case, {"accurate": ts(n, x), "classic": None if cl is None else 1 - cl,
                                       "scipy": safe(st.t.sf, x, n), "GSL": gslts(x, n)}, wsf)


def normal_family():
    nc = fn(lib, "nuvmath_normal_cdf", [D, D, D]); ns = fn(lib, "nuvmath_normal_sf", [D, D, D])
    cnc = fn(lib, "cdfNormal", [D, D, D])
    gslc = fn(gsl, "gsl_cdf_ugaussian_P", [D]); gsls = fn(gsl, "gsl_cdf_ugaussian_Q", [D])
    for i in range(draws):
        z = random.uniform(-38.4, 38.4)
        w = mp.ncdf(z)
        case = "z=%.6g" % z
        record("normal_cdf", abs(z), case, {"accurate": nc(0, 1, z), "classic": cnc(0, 1, z),
                                            "scipy": safe(st.norm.cdf, z), "GSL": gslc(z)}, w)
        record("normal_sf", abs(z), case, {"accurate": ns(0, 1, z), "classic": 1 - cnc(0, 1, z),
                                           "scipy": safe(st.norm.sf, z), "GSL": gsls(z)}, mp.ncdf(-z))


def inverses():
    # Relative error of x against the reference root: (F(x) - u) / (x F'(x)).
    gpi = fn(lib, "nuvmath_gamma_p_inv", [D, D]); gqi = fn(lib, "nuvmath_gamma_q_inv", [D, D])
    ni = fn(lib, "nuvmath_normal_idf", [D, D, D])
    for i in range(draws):
        a = loguniform(1e-2, 1e15)
        u = 10 ** random.uniform(-300, 0) if i % 2 else random.random()
        for name, f, upper in (("gamma_p_inv", gpi, False), ("gamma_q_inv", gqi, True)):
            x = f(a, u)
            if not (x > 0) or not math.isfinite(x):
                results.append((name, "accurate", a, 1.0 if x != 0 else 0.0, "a=%.3g u=%.3g" % (a, u)))
                continue
            wp, wq = R.gamma_pq(a, x)
            tail = wq if upper else wp
            dens = mp.exp((a - 1) * mp.log(x) - x - mp.loggamma(a))
            e = float(abs((tail - u) / (dens * x))) if dens > 0 else 0.0
            results.append((name, "accurate", a, min(e, 1.0), "a=%.3g u=%.3g x=%.6g" % (a, u, x)))
    for i in range(draws):
        u = 10 ** random.uniform(-300, 0) if i % 2 else random.random()
        z = ni(0, 1, u)
        e = float(abs((mp.ncdf(z) - u) / (mp.npdf(z) * z))) if z != 0 else 0.0
        results.append(("normal_idf", "accurate", u, min(e, 1.0), "u=%.3g z=%.6g" % (u, z)))


def report():
    names = []
    for r in results:
        if r[0] not in names:
            names.append(r[0])
    impls = ["accurate", "classic", "scipy", "GSL"]
    print("| function | draws | accurate: worst (where) | classic | scipy | GSL |")
    print("|---|---|---|---|---|---|")
    for n in names:
        rows = [r for r in results if r[0] == n]
        cells = []
        for impl in impls:
            rr = [r for r in rows if r[1] == impl]
            if not rr:
                cells.append("-")
                continue
            w = max(rr, key=lambda r: r[3])
            cells.append("%.1e (%s)" % (w[3], w[4]) if impl == "accurate" else "%.1e" % w[3])
        count = len([r for r in rows if r[1] == "accurate"])
        print("| %s | %d | %s |" % (n, count, " | ".join(cells)))
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    cols = 4
    rowsn = (len(names) + cols - 1) // cols
    fig, axes = plt.subplots(rowsn, cols, figsize=(4 * cols, 3 * rowsn), squeeze=False)
    for ax, n in zip(axes.flat, names):
        for impl, colour in (("classic", "tab:red"), ("scipy", "tab:green"), ("accurate", "tab:blue")):
            rr = [r for r in results if r[0] == n and r[1] == impl]
            if rr:
                ax.scatter([math.log10(max(r[2], 1e-300)) for r in rr], [math.log10(max(r[3], 1e-18)) for r in rr],
                           s=6, c=colour, label=impl, alpha=0.7)
        ax.axhline(-13, color="k", lw=0.5)
        ax.set_title(n, fontsize=9)
        ax.set_xlabel("log10 parameter", fontsize=8)
        ax.set_ylabel("log10 relative error", fontsize=8)
        ax.set_ylim(-18.5, 0.5)
    for ax in list(axes.flat)[len(names):]:
        ax.axis("off")
    axes.flat[0].legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(os.path.join(here, "..", "docs", "accuracy-accurate.png"), dpi=80)


if __name__ == "__main__":
    random.seed(20261221)
    parts = sys.argv[3].split(",") if len(sys.argv) > 3 else ["gamma", "normal", "beta", "inverses"]
    if "gamma" in parts:
        gamma_family()
    if "normal" in parts:
        normal_family()
    if "beta" in parts:
        beta_family()
    if "inverses" in parts:
        inverses()
    report()
