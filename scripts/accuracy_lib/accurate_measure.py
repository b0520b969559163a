"""Measures the accurate forms of nuvmath_ext.h against mpmath at 50 digits,
side by side with the classic forms, scipy and GSL (accurate_cases), and
writes their part of the report: a headline with every accurate function's
worst case and where it is, a table per family, one plot per family
(accuracy/<family>.png). The one measuring library of the accurate forms:
scripts/accuracy (the report: grids and draws) and scripts/accurate_measure.py
(random draws of any size and seed) both call measure() below, with the
references of accurate_references and the draws of accurate_cases.

Library calls (classic, accurate, GSL, scipy) run in forked children as the
rest of the report's (accuracy_harness.run_guarded): a call that ends the
process or does not return is recorded, not fatal. References run in a pool
of processes, each with a time limit; a point whose reference does not
finish in time is left out and counted.

The error rule, one for every function:
- a value: the relative error where the reference is a normal double; where
  it is below the normal range (< 2.2e-308), the absolute error in units of
  2^-52 of the smallest subnormal, so that k units of the last place read as
  k * 2.2e-16. A NaN, an infinity where the reference is finite and a
  probability outside [0, 1] count as 1 (and are counted);
- a continuous quantile x of u: the same measure of the distance of x from
  the root, to first order |F(x) - u| / f(x) over |x| (over the smallest
  subnormal times 2^52 for a subnormal x); where the tail changes by more
  than that within one unit of x, a root between the doubles next to x
  counts as one unit. 0, an end of the support or an infinity are right
  where the root lies beyond the last double before it;
- a discrete quantile k of u: 0 when k is the smallest integer (beyond 2^53,
  the smallest double) with cdf(k) >= u (sf(k) <= q); otherwise the
  relative distance of u from the reference tail at the boundary decided
  wrongly, at least 2^-53: below 1e-13 the answer is one a cdf accurate to
  1e-13 gives, 1 when it is far off. The tables count these inexact answers.
All errors are capped at 1.
"""

import math
import multiprocessing
import os
import random
import signal
import statistics
import time
import types
import zlib

import mpmath as mp

import accurate_cases as C
import accurate_references as AR
from accuracy_harness import run_guarded

TINY = 2.2250738585072014e-308
SUB = 4.9406564584124654e-324
BIG = 1.7976931348623157e308
TARGET = 1e-13
COLOURS = {"classic": "tab:red", "accurate": "tab:blue", "scipy": "tab:green", "GSL": "tab:orange"}


class Slow(Exception):
    pass


def _alarm(signum, frame):
    raise Slow()


# ---- set before the pool forks ---------------------------------------------
_S = types.SimpleNamespace(lib=None, fams=[], points={}, ref_timeout=20.0, call_timeout=5.0)


def _values_task(task):
    """Values of one implementation of one function at its points lo .. hi - 1."""
    fi, kind, impl, lo, hi = task
    fam, _ = _S.fams[fi]
    xs, us = _S.points[fi]
    pts = (us if kind in C.INVERSES else xs)[lo:hi]
    f = fam.impls[kind].get(impl)
    t0 = time.time()
    if f is None:
        return fi, kind, impl, lo, None, None, 0.0
    # scipy's calls too: some of its series run for seconds at large parameters.
    case = types.SimpleNamespace(points=[(i,) for i in range(len(pts))],
                                 call=lambda lib, i: f(lib, *pts[i]))
    vals, _, status, _ = run_guarded(_S.lib, case, _S.call_timeout)
    return fi, kind, impl, lo, vals, status, time.time() - t0


def _ref(fam, p, x):
    signal.signal(signal.SIGALRM, _alarm)
    signal.setitimer(signal.ITIMER_REAL, _S.ref_timeout)
    try:
        return fam.ref(p, x)
    except (Slow, mp.libmp.NoConvergence, ZeroDivisionError, ValueError, OverflowError):
        return None
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)


def _refs_task(task):
    fi, lo, hi = task
    mp.mp.dps = AR.DPS
    fam, _ = _S.fams[fi]
    xs, _ = _S.points[fi]
    t0 = time.time()
    return fi, lo, [_ref(fam, p, x) for p, x in xs[lo:hi]], time.time() - t0


# ---- the error rule ------------------------------------------------------------

def _units(d, ref_abs):
    """d relative to ref_abs, or in units of 2^-52 of the smallest subnormal
    where ref_abs is below the normal range."""
    if ref_abs < TINY:
        return d / SUB * mp.mpf(2) ** -52
    return d / ref_abs


def value_error(v, ref, prob):
    """(error, not finite) of value v against ref."""
    if v is None or ref is None:
        return None, False
    if not math.isfinite(v):
        if math.isinf(v) and (mp.isinf(ref) or abs(ref) > BIG) and (v > 0) == (ref > 0):
            return 0.0, False
        return 1.0, True
    if prob and (v < 0 or v > 1):
        return 1.0, False
    if abs(ref) > BIG:
        return 1.0, False
    return min(1.0, float(_units(abs(mp.mpf(v) - ref), abs(ref)))), False


def _quantile_error(fam, kind, p, u, x, cache):
    """The error of quantile x of u by the rule above; None where the
    reference did not finish."""
    if x is None:
        return None
    if x != x:
        return 1.0
    upper = kind == "isf"

    def R(v):
        if v not in cache:
            cache[v] = _ref(fam, p, v)
            if cache[v] is None:
                raise Slow()
        return cache[v]

    def tail(v):
        r = R(v)
        return r[2] if upper else r[1]
    uu = mp.mpf(u)
    try:
        if fam.discrete:
            return _discrete_error(fam, p, uu, x, upper, tail)
        return _continuous_error(fam, uu, x, upper, tail, lambda v: R(v)[0])
    except Slow:
        return None


def _discrete_error(fam, p, uu, x, upper, tail):
    if math.isinf(x) or x != math.floor(x) or x < fam.lo or x > fam.hi:
        return 1.0
    ok = (lambda t: t <= uu) if upper else (lambda t: t >= uu)
    exact = getattr(fam, "exact_k", None)
    if exact is not None:
        # A support of integers that are not all doubles (the equilikely
        # between bounds beyond 2^53): the answer is the double nearest to
        # the exact integer k*; any other is judged at the integer it is
        # nearest to within the support.
        k = exact(p, uu, upper)
        if x == float(k):
            return 0.0
        x = fam.clamp(p, x)

    def dist(t):
        return min(1.0, max(float(_units(abs(t - uu), uu)), 2.0 ** -53))
    t = tail(x)
    if not ok(t):
        return dist(t)          # too small: the tail at x is short of u
    big = not isinstance(x, int) and abs(x) >= 2.0 ** 53
    prev = math.nextafter(x, -math.inf) if big else x - 1
    if prev < fam.lo or exact is not None and prev < p[0]:
        return 0.0
    pmf = getattr(fam.ref, "pmf", None)
    if big or pmf is None:
        tb = tail(prev)
    elif upper:
        tb = t + pmf(p, x)
    else:
        tb = t - pmf(p, x)
        if not tb > t * mp.mpf(10) ** -30:
            tb = tail(prev)     # (the difference cancels: the tail itself)
    return dist(tb) if ok(tb) else 0.0   # too large where the one below already holds


def _continuous_error(fam, uu, x, upper, tail, dens):
    falls = upper                   # the tail taken falls as x grows
    if math.isinf(x):
        # right where the tail at the last double on that side is still
        # short of u (the root lies beyond it)
        t = tail(math.copysign(BIG, x))
        beyond = (t >= uu) if falls == (x > 0) else (t <= uu)
        return 0.0 if beyond else 1.0
    t = tail(x)
    if t == uu:
        return 0.0
    if x == 0 or x == fam.lo or x == fam.hi:
        # exact where the root lies beyond the last double before that end
        if x == fam.hi:
            edge = math.nextafter(x, -math.inf)
        else:
            edge = SUB if x == 0 and fam.lo == 0 else math.nextafter(x, math.inf)
        te = tail(edge)
        at_low = x != fam.hi and (x == fam.lo or x == 0 and fam.lo == 0)
        if at_low and ((te <= uu) if falls else (te >= uu)):
            return 0.0
        if x == fam.hi and ((te >= uu) if falls else (te <= uu)):
            return 0.0
    f = dens(x)
    if f == 0:
        est = mp.inf
    else:
        est = _units(abs(t - uu) / f, abs(mp.mpf(x))) if x != 0 else abs(t - uu) / f / SUB * mp.mpf(2) ** -52
    if est > 4e-16:
        # Where the tail changes by much within one unit of x the first order
        # fails: a root between the neighbouring doubles is within one unit.
        lo_, hi_ = math.nextafter(x, -math.inf), math.nextafter(x, math.inf)
        if fam.lo <= lo_ and hi_ <= fam.hi:
            tl, th = tail(lo_), tail(hi_)
            if min(tl, th) <= uu <= max(tl, th):
                unit = (hi_ - x) / abs(x) if abs(x) >= TINY else 2.0 ** -52
                return min(float(est), unit)
    return 1.0 if mp.isinf(est) else min(1.0, float(est))


def _inverse_task(task):
    fi, kind, items = task
    mp.mp.dps = AR.DPS
    fam, _ = _S.fams[fi]
    _, us = _S.points[fi]
    out = []
    t0 = time.time()
    for j, xs in items:
        p, u = us[j]
        cache = {}
        out.append((j, {x: _quantile_error(fam, kind, p, u, x, cache) for x in xs}))
    return fi, kind, out, time.time() - t0


# ---- measuring ------------------------------------------------------------------

def _boundary_targets(fam, xs, refs, seed, keep):
    """For a discrete family, probabilities at the decision boundaries: at
    one drawn x point in keep (a fraction), the reference cdf(k) or sf(k)
    itself or the double next to it on either side, where the inverse has
    to decide exactly."""
    rng = random.Random(seed * 7919 + zlib.crc32(fam.name.encode()) + 1)
    out = []
    for (p, x), r in zip(xs, refs):
        if r is None or rng.random() >= keep:
            continue
        v = float(r[2] if rng.random() < 0.5 else r[1])
        if 0 < v < 1:
            u = rng.choice([v, math.nextafter(v, 0), math.nextafter(v, 2)])
            if 0 < u < 1:
                out.append((p, u))
    return out


def measure(lib, only, quick, jobs, call_timeout, ref_timeout, log=print, seed=25, draws=None,
            impls=C.IMPLS):
    """Results: one dict per family, with per function and implementation the
    errors at every point. draws None: the report's points (grids and
    draws); otherwise that many draws per family of the seed's generator."""
    _S.lib = lib
    _S.fams = C.select(only)
    if draws is None:
        _S.points, n_grid = {}, {}
        for fi, (f, _) in enumerate(_S.fams):
            xs, us, n_grid[fi] = f.points(quick, seed)
            _S.points[fi] = (xs, us)
    else:
        _S.points = {fi: f.drawn(seed, draws) for fi, (f, _) in enumerate(_S.fams)}
        n_grid = {fi: 0 for fi in range(len(_S.fams))}
    _S.call_timeout, _S.ref_timeout = call_timeout, ref_timeout
    t0 = time.time()
    values = {}
    refs = {fi: [None] * len(_S.points[fi][0]) for fi in range(len(_S.fams))}

    def vtasks(first):
        """Every function at the points so far, in pieces of 40 points (the
        pool stays balanced where a peer's calls do not return); first: the
        inverses only, from their first-th u point on."""
        out = []
        for fi, (f, fs) in enumerate(_S.fams):
            for _, kind in fs:
                if first and kind not in C.INVERSES:
                    continue
                n = len(_S.points[fi][1 if kind in C.INVERSES else 0])
                lo0 = first[fi] if first else 0
                out += [(fi, kind, impl, lo, min(lo + 40, n)) for impl in impls if impl in f.impls[kind]
                        for lo in range(lo0, n, 40)]
        return out

    def collect(fi, kind, impl, lo, vals, status):
        old = values.get((fi, kind, impl))
        if vals is None or old is not None and old[0] is None:
            values[(fi, kind, impl)] = (None, None)
            return
        old = old or ([], [])
        # pieces arrive in any order: place each at its own offset
        v, st = list(old[0]), list(old[1])
        need = lo + len(vals)
        v += [None] * (need - len(v))
        st += ["ok"] * (need - len(st))
        v[lo:need], st[lo:need] = vals, status
        values[(fi, kind, impl)] = (v, st)
    rtasks = []
    for fi, (f, fs) in enumerate(_S.fams):
        n = len(_S.points[fi][0])
        rtasks += [(fi, lo, min(lo + 6, n)) for lo in range(0, n, 6)]
    ctx = multiprocessing.get_context("fork")
    with ctx.Pool(jobs) as pool:
        # Values at the x points and references together: the pool stays busy.
        vres = pool.imap_unordered(_values_task, vtasks(None))
        rres = pool.imap_unordered(_refs_task, rtasks)
        slow = {}
        for fi, kind, impl, lo, vals, status, dt in vres:
            collect(fi, kind, impl, lo, vals, status)
            k = (_S.fams[fi][0].name, kind, impl)
            t, n = slow.get(k, (0.0, 0))
            slow[k] = (t + dt, n + sum(1 for x in (status or []) if x != "ok"))
        log("accurate forms: values after %.0f s; slowest: %s" % (time.time() - t0, ", ".join(
            "%s %s %s %.0f s (%d did not return)" % (k + v) for v, k in sorted(
                ((v, k) for k, v in slow.items()), reverse=True)[:4])))
        for fi, lo, out, dt in rres:
            refs[fi][lo:lo + len(out)] = out
        log("accurate forms: references of %d points after %.0f s" %
            (sum(len(v) for v in refs.values()), time.time() - t0))
    # The discrete inverses also at the boundaries of the drawn points.
    first = {fi: len(_S.points[fi][1]) for fi in range(len(_S.fams))}
    for fi, (f, _) in enumerate(_S.fams):
        if f.discrete:
            xs, us = _S.points[fi]
            g = n_grid[fi]
            _S.points[fi] = (xs, us + _boundary_targets(f, xs[g:], refs[fi][g:], seed,
                                                        0.5 if draws is None else 1.0))
    with ctx.Pool(jobs) as pool:
        for fi, kind, impl, lo, vals, status, dt in pool.imap_unordered(_values_task, vtasks(first)):
            collect(fi, kind, impl, lo, vals, status)
        log("accurate forms: values at the boundaries after %.0f s" % (time.time() - t0))
        itasks = []
        for fi, (f, fs) in enumerate(_S.fams):
            for _, kind in fs:
                if kind not in C.INVERSES:
                    continue
                us = _S.points[fi][1]
                items = []
                for j in range(len(us)):
                    xs = sorted({v[j] for impl in impls
                                 for v in [values.get((fi, kind, impl), (None, None))[0]]
                                 if v is not None and v[j] is not None})
                    items.append((j, xs))
                itasks += [(fi, kind, items[i:i + 2]) for i in range(0, len(items), 2)]
        qerr = {}
        for fi, kind, out, dt in pool.imap_unordered(_inverse_task, itasks):
            for j, d in out:
                qerr[(fi, kind, j)] = d
    log("accurate forms: quantiles judged after %.0f s" % (time.time() - t0))

    results = []
    for fi, (f, fs) in enumerate(_S.fams):
        xs, us = _S.points[fi]
        fr = {"family": f, "funcs": [], "xs": xs, "us": us,
              "skipped_refs": sum(1 for r in refs[fi] if r is None)}
        for short, kind in fs:
            pts = us if kind in C.INVERSES else xs
            row = {"short": short, "kind": kind, "impls": {}}
            for impl in impls:
                if impl not in f.impls[kind]:
                    continue
                vals, status = values[(fi, kind, impl)]
                errs, nonfinite, notrun = [], 0, 0
                for j, (p, x) in enumerate(pts):
                    v = vals[j]
                    if status[j] != "ok":
                        notrun += 1
                        errs.append(1.0)
                        continue
                    if kind in C.INVERSES:
                        if v is None:
                            errs.append(None)
                        else:
                            if v != v:
                                nonfinite += 1
                            errs.append(qerr.get((fi, kind, j), {}).get(v))
                        continue
                    r = refs[fi][j]
                    if r is None:
                        errs.append(None)
                        continue
                    ref = r[0] if kind == "pdf" else r[1] if kind == "cdf" else r[2]
                    e, nf = value_error(v, ref, kind != "pdf" or f.discrete)
                    nonfinite += nf
                    errs.append(e)
                row["impls"][impl] = {"errs": errs, "vals": vals, "nonfinite": nonfinite, "notrun": notrun,
                                      "name": f.names[kind].get(impl, "")}
            fr["funcs"].append(row)
        results.append(fr)
    return results


def records(results, impl="accurate"):
    """One dict per measured value of impl: function, main parameter,
    place (text), value, error."""
    out = []
    for fr in results:
        f = fr["family"]
        for row in fr["funcs"]:
            cell = row["impls"].get(impl)
            if cell is None:
                continue
            pts = fr["us"] if row["kind"] in C.INVERSES else fr["xs"]
            for j, e in enumerate(cell["errs"]):
                if e is None:
                    continue
                p, x = pts[j]
                par = f.uparam(p, x) if row["kind"] in C.INVERSES else f.xparam(p, x)
                out.append({"function": row["short"], "param": float(par),
                            "case": C.fmt_point(f, p, x, row["kind"]), "value": cell["vals"][j], "err": e})
    return out


def scipy_version():
    try:
        import scipy
        return scipy.__version__
    except ImportError:
        return "(not installed)"


def summary(cell):
    fin = [(e, j) for j, e in enumerate(cell["errs"]) if e is not None]
    if not fin:
        return None
    worst = max(fin, key=lambda t: t[0])
    return {"n": len(fin), "max": worst[0], "at": worst[1], "median": statistics.median(e for e, _ in fin)}


def fmt_e(v):
    if v is None:
        return "—"
    return "0" if v == 0 else "%.1e" % v


# ---- plots ---------------------------------------------------------------------

def plot_family(fr, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    f = fr["family"]
    rows = fr["funcs"]
    ncol = 3 if len(rows) > 4 else 2
    nrow = (len(rows) + ncol - 1) // ncol
    fig, axes = plt.subplots(nrow, ncol, figsize=(5.4 * ncol, 3.7 * nrow), squeeze=False)
    for ax in axes.flat[len(rows):]:
        ax.set_visible(False)
    for ax, row in zip(axes.flat, rows):
        inv = row["kind"] in C.INVERSES
        pts = fr["us"] if inv else fr["xs"]
        par = [(f.uparam(p, x) if inv else f.xparam(p, x)) for p, x in pts]
        lx = [math.log10(max(abs(v), 1e-300)) for v in par]
        lo, hi = min(lx), max(lx)
        nb = 24
        width = (hi - lo) / nb or 1.0
        for impl in C.IMPLS:
            cell = row["impls"].get(impl)
            if cell is None:
                continue
            ly = [(x, math.log10(max(e, 1e-18))) for x, e in zip(lx, cell["errs"]) if e is not None]
            if not ly:
                continue
            ax.scatter([a for a, _ in ly], [b for _, b in ly], s=5, c=COLOURS[impl], alpha=0.25, linewidths=0)
            bins = {}
            for a, b in ly:
                i = min(nb - 1, int((a - lo) / width))
                bins[i] = max(bins.get(i, -99), b)
            ks = sorted(bins)
            ax.plot([lo + (i + 0.5) * width for i in ks], [bins[i] for i in ks], "-", c=COLOURS[impl],
                    lw=1.3, label=impl)
        ax.axhline(math.log10(TARGET), color="k", lw=0.6, ls="--")
        ax.axhline(math.log10(1.1e-16), color="grey", lw=0.5, ls=":")
        ax.set_ylim(-18.5, 0.5)
        ax.set_title(row["short"], fontsize=11)
        ax.set_xlabel("log10 " + (f.ulabel if inv else f.xlabel), fontsize=9)
        ax.set_ylabel("log10 error", fontsize=9)
        ax.tick_params(labelsize=8)
    axes[0][0].legend(fontsize=8, loc="upper left")
    fig.suptitle("%s: error against mpmath at %d digits\n(lines: worst per bin, dots: points; dashed 1e-13, "
                 "dotted 1.1e-16; exact drawn at 1e-18; 1 = no correct digit, NaN or no return)"
                 % (f.title, AR.DPS), fontsize=10)
    fig.tight_layout(rect=(0, 0, 1, 0.92 if nrow > 1 else 0.86))
    fig.savefig(path, dpi=80)
    plt.close(fig)


# ---- the report ------------------------------------------------------------------

def where(f, row, j, quick_pts):
    pts = quick_pts
    p, x = pts[j]
    return C.fmt_point(f, p, x, row["kind"])


def worst_rows(results):
    """Per accurate function: (name, summary, where, value, points above
    the target, inexact discrete answers or None)."""
    rows = []
    for fr in results:
        f = fr["family"]
        for row in fr["funcs"]:
            cell = row["impls"].get("accurate")
            s_ = summary(cell) if cell else None
            if s_ is None:
                continue
            pts = fr["us"] if row["kind"] in C.INVERSES else fr["xs"]
            inexact = sum(1 for e in cell["errs"] if e) if f.discrete and row["kind"] in C.INVERSES else None
            rows.append((row["short"], s_, where(f, row, s_["at"], pts), cell["vals"][s_["at"]],
                         sum(1 for e in cell["errs"] if e is not None and e > TARGET), inexact))
    return rows


def headline(results):
    """The lines at the top of docs/accuracy.md: the accurate forms against
    the target, the worst of all and every function above it."""
    rows = worst_rows(results)
    if not rows:
        return []
    n = sum(r[1]["n"] for r in rows)
    over = [r for r in rows if r[1]["max"] > TARGET]
    w = max(rows, key=lambda r: r[1]["max"])
    text = ("**Accurate forms (`nuvmath_ext.h`)**: %d functions, %d values measured against mpmath at %d digits "
            "on grids and draws over the whole parameter range. " % (len(rows), n, AR.DPS))
    if over:
        text += "**Above the 1e-13 target: %s.** " % "; ".join(
            "`%s` %s at %s (%d of %d points)" % (r[0], fmt_e(r[1]["max"]), r[2], r[4], r[1]["n"]) for r in over)
    else:
        text += "Every one within the 1e-13 target. "
    text += ("Worst of all: `%s` %s at %s. Every function's worst case and where it is: "
             "[the table](#worst-case-of-every-accurate-function)." % (w[0], fmt_e(w[1]["max"]), w[2]))
    return [text]


def section(results, meta, imgdir_rel):
    """Markdown lines of the accurate forms' part of docs/accuracy.md."""
    L = []
    A = L.append
    A("## Accurate forms (nuvmath_ext.h) beside the classic forms, scipy and GSL")
    A("")
    A("For every incomplete ratio and distribution, each function of `nuvmath_ext.h` (the *accurate* column) "
      "beside its classic form in `nuvmath.h`, scipy %s and GSL %s, all called on the same points and measured "
      "against mpmath at %d digits. The classic interface has no upper tail or upper quantile: a classic host "
      "takes 1 − cdf and idf(1 − q), and that is what the *classic* column measures for sf and isf; the classic "
      "chi-square and Student functions take a `long` n, so they are measured on the integral n only, and "
      "the classic discrete functions on variates below 2^62. GSL's discrete functions take `unsigned int` "
      "arguments (measured up to 2^32 − 1); GSL has no discrete quantiles, no equilikely distribution and no "
      "Bernoulli cdf; scipy's beta complement and its inverse are `scipy.stats.beta.sf` and `.isf`. A dash: "
      "no such function." % (meta.get("scipy", "?"), meta.get("gsl", "?"), AR.DPS))
    A("")
    A("The error rule, the same for every function and implementation: a value's error is relative where "
      "the reference is a normal double, and where the reference is below the normal range (< 2.2e-308) the "
      "absolute error in units of 2^-52 of the smallest subnormal, so that k units of the last place read as "
      "k × 2.2e-16; a NaN, an infinity where the reference is finite, or a probability outside [0, 1] counts "
      "as 1, as does a call that does not return within %g s. A continuous quantile x of u is measured the "
      "same way by its distance from the root, to first order |F(x) − u| / f(x) (a root between the doubles "
      "next to x counts as one unit). A discrete quantile is 0 where it is the smallest integer (beyond 2^53 "
      "the smallest double) with cdf(x) ≥ u (sf(x) ≤ q), otherwise the relative distance of u from the true "
      "cdf (sf) at the boundary decided wrongly, at least 1.1e-16: below 1e-13 the answer is the one a cdf "
      "accurate to 1e-13 gives. Errors are capped at 1." % meta["call_timeout"])
    A("")
    A("The points: for each family a parameter grid (to 1e15 for counts, 1e300 for shapes, means and degrees "
      "of freedom) with x at fixed numbers of standard deviations from the mean (up to ±37) and at multiples "
      "1e-3 ... 100 of the mean, u on a grid from 1e-300 to 1 − 1e-8; then %s, %d per family from seed %d "
      "(the same points on every run); for the discrete families also u at the true cdf or sf of half of "
      "the drawn points, or the double next to it, where the inverse must decide exactly. "
      "`scripts/accurate_measure.py --draws N --seed S` measures N draws of the same generator. "
      "References (`scripts/accuracy_lib/accurate_references.py`): mpmath's incomplete gamma and beta where "
      "they converge quickly, the uniform expansion of the incomplete gamma ratio at large shapes near the "
      "mean, elsewhere the tail integral of the density by tanh-sinh quadrature, written so that it needs no "
      "more digits at shapes of 1e300 than at 1; checked against mpmath's betainc and gammainc where those "
      "converge and, at shapes of 1e300, against the gamma and normal limits of the beta "
      "(`/usr/bin/python3 scripts/accuracy_lib/accurate_references.py`). A point whose reference takes more "
      "than %g s is left out and counted. %s" % (
          C.DRAWS_TEXT, meta.get("draws", 60), meta.get("seed", 25), meta["ref_timeout"],
          "Measured with `--quick` (fewer points)." if meta["quick"] else ""))
    if "seconds" in meta:
        A("")
        A("This part of the report took %.0f s on %d processes (`scripts/accuracy --accurate-only%s`)%s." % (
            meta["seconds"], meta.get("jobs", 4), " --quick" if meta["quick"] else "",
            ", on the library of the tree at commit %s" % meta["commit"] if meta.get("commit") else ""))
    A("")
    A("Each cell of the family tables is *worst / median* over the points; below each table the place of "
      "each worst case. The line plots show, over the family's parameter, the worst error in each of 24 bins "
      "for each implementation (the dots are the single points); the dashed line is 1e-13, the dotted one "
      "1.1e-16.")
    A("")
    A("### Worst case of every accurate function")
    A("")
    rows = worst_rows(results)
    over = [r for r in rows if r[1]["max"] > TARGET]
    if over:
        A("**Above 1e-13: %s.**" % ", ".join("`%s` %s" % (r[0], fmt_e(r[1]["max"])) for r in over))
    else:
        A("**No accurate function is above 1e-13 on these points** (worst of all: `%s` %s at %s)."
          % (max(rows, key=lambda r: r[1]["max"])[0], fmt_e(max(r[1]["max"] for r in rows)),
             max(rows, key=lambda r: r[1]["max"])[2]) if rows else "No points measured.")
    A("")
    A("| function | points | worst | where | value returned | above 1e-13 | inexact k |")
    A("|---|---:|---|---|---|---:|---:|")
    for name, s_, at, val, n_over, inexact in rows:
        mark = "**" if s_["max"] > TARGET else ""
        A("| `%s` | %d | %s%s%s | %s | %r | %d | %s |" % (name, s_["n"], mark, fmt_e(s_["max"]), mark, at, val,
                                                          n_over, "—" if inexact is None else inexact))
    A("")
    A("(*inexact k*: discrete quantiles that are not the exact smallest k, each within the error shown.)")
    A("")
    A("### Per family, the four implementations")
    A("")
    A("Over all functions of a family: the worst error, and how many of the points measured are above 1e-13:")
    A("")
    A("| family | classic | accurate | scipy | GSL |")
    A("|---|---|---|---|---|")
    for fr in results:
        cells = []
        for impl in C.IMPLS:
            errs = [e for row in fr["funcs"] if impl in row["impls"] for e in row["impls"][impl]["errs"]
                    if e is not None]
            cells.append("%s (%d of %d)" % (fmt_e(max(errs)), sum(1 for e in errs if e > TARGET), len(errs))
                         if errs else "—")
        A("| [%s](#%s) | %s |" % (fr["family"].name, "accurate-" + fr["family"].name, " | ".join(cells)))
    A("")
    for fr in results:
        f = fr["family"]
        A('<a id="accurate-%s"></a>' % f.name)
        A("")
        A("### %s" % f.title)
        A("")
        A("Parameters: %s." % f.params_text + (" %d point(s) left out: reference not finished in time." %
                                              fr["skipped_refs"] if fr["skipped_refs"] else ""))
        A("")
        A("| function | points | classic | accurate | scipy | GSL |")
        A("|---|---:|---|---|---|---|")
        notes = []
        for row in fr["funcs"]:
            pts = fr["us"] if row["kind"] in C.INVERSES else fr["xs"]
            cells = []
            for impl in C.IMPLS:
                cell = row["impls"].get(impl)
                s = summary(cell) if cell else None
                if s is None:
                    cells.append("—")
                    continue
                txt = "%s / %s" % (fmt_e(s["max"]), fmt_e(s["median"]))
                if s["n"] < len(pts):
                    txt += " (%d pts)" % s["n"]
                cells.append(txt)
                if s["max"] > 0:
                    extra = []
                    if cell["nonfinite"]:
                        extra.append("%d not finite" % cell["nonfinite"])
                    if cell["notrun"]:
                        extra.append("%d did not return" % cell["notrun"])
                    notes.append("`%s` %s (`%s`): worst %s at %s, value %r%s" % (
                        row["short"], impl, cell["name"], fmt_e(s["max"]), where(f, row, s["at"], pts),
                        cell["vals"][s["at"]], "; " + ", ".join(extra) if extra else ""))
            A("| `%s` | %d | %s |" % (row["short"], len(pts), " | ".join(cells)))
        A("")
        A("![%s: error over the parameter range](%s/%s.png)" % (f.title, imgdir_rel, f.name))
        A("")
        for n in notes:
            A("- " + n)
        A("")
    return L


def print_tables(results, out=print):
    for fr in results:
        f = fr["family"]
        out("== %s" % f.title)
        for row in fr["funcs"]:
            pts = fr["us"] if row["kind"] in C.INVERSES else fr["xs"]
            cells = []
            for impl in C.IMPLS:
                cell = row["impls"].get(impl)
                s = summary(cell) if cell else None
                cells.append("%s %s/%s" % (impl, fmt_e(s["max"]), fmt_e(s["median"])) if s else impl + " -")
            out("%-22s %s" % (row["short"], "  ".join(cells)))
            cell = row["impls"].get("accurate")
            s = summary(cell) if cell else None
            if s and s["max"] > 0:
                out("%22s accurate worst at %s -> %r" % ("", where(f, row, s["at"], pts), cell["vals"][s["at"]]))
