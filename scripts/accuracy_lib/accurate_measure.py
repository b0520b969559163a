"""Measures the accurate forms side by side with the classic forms, scipy and
GSL (accurate_cases) and writes their part of the report: a table per family,
one plot per family (accuracy/<family>.png) and the worst cases.

Library calls (classic, accurate, GSL) run in forked children as the rest of
the report's (accuracy_harness.run_guarded): a call that ends the process or
does not return is recorded, not fatal. References run in a pool of
processes, each with a time limit; a point whose reference does not finish
in time is left out and counted.

Errors: for a value, the relative error against the reference; where the
reference is below the normal range (< 2.2e-308), the absolute error in
units of 2^-52 of the smallest subnormal, so that a few units of the last
place count as a few 1e-16. A NaN or infinite result, and a probability
outside [0, 1], count as 1 (and are counted). For a continuous quantile x of
u, the relative distance of x from the root, |F(x) - u| / (|x| f(x)) to
first order (a returned 0 or end of the support is exact where the root is
beyond the last double); for a discrete quantile 0 when x is the smallest
integer with cdf(x) >= u (sf(x) <= q), else |x - x*| / max(|x*|, 1), and
beyond 2^53, where not every integer is a double, as a continuous one with
the probability of x as the density. All errors are capped at 1.
"""

import math
import multiprocessing
import os
import signal
import statistics
import struct
import time
import types

import mpmath as mp

import accurate_cases as C
import accurate_references as AR
from accuracy_harness import run_guarded

TINY = 2.2250738585072014e-308
SUB = 4.9406564584124654e-324
TARGET = 1e-13
COLOURS = {"classic": "tab:red", "accurate": "tab:blue", "scipy": "tab:green", "GSL": "tab:orange"}


class Slow(Exception):
    pass


def _alarm(signum, frame):
    raise Slow()


# ---- set before the pool forks ---------------------------------------------
_S = types.SimpleNamespace(lib=None, fams=[], points={}, ref_timeout=20.0, call_timeout=5.0)


def _values_task(task):
    """Values of one implementation of one function at its points."""
    fi, kind, impl = task
    fam, _ = _S.fams[fi]
    xs, us = _S.points[fi]
    pts = us if kind in C.INVERSES else xs
    f = fam.impls[kind].get(impl)
    t0 = time.time()
    if f is None:
        return fi, kind, impl, None, None, 0.0
    # scipy's calls too: some of its series run for seconds at large parameters.
    case = types.SimpleNamespace(points=[(i,) for i in range(len(pts))],
                                 call=lambda lib, i: f(lib, *pts[i]))
    vals, _, status, _ = run_guarded(_S.lib, case, _S.call_timeout)
    return fi, kind, impl, vals, status, time.time() - t0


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


# ---- the errors of quantiles -------------------------------------------------

def _quantile_error(fam, kind, p, u, x, cache):
    """The error of quantile x of u (see the module's text); None where the
    reference did not finish."""
    if x is None:
        return None
    if not math.isfinite(x):
        return 1.0
    upper = kind == "isf"

    def R(v):
        key = v
        if key not in cache:
            cache[key] = _ref(fam, p, v)
            if cache[key] is None:
                raise Slow()
        return cache[key]

    def tail(v):
        r = R(v)
        return r[2] if upper else r[1]
    uu = mp.mpf(u)
    try:
        if fam.discrete:
            if x != math.floor(x):
                return 1.0
            # Candidates: the integers, and beyond 2^53 (where not every
            # integer is a double) the doubles, numbered by their bits.
            big = abs(x) >= 2.0 ** 53
            if big:
                def val(i):
                    return mp.mpf(struct.unpack("<d", struct.pack("<q", int(i)))[0])
                i0 = struct.unpack("<q", struct.pack("<d", x))[0]
            else:
                def val(i):
                    return mp.mpf(i)
                i0 = int(x)

            pmf = getattr(fam.ref, "pmf", None)

            def below(i):
                """The tail at the candidate below i: from the tail at i and
                the probability of i where they are integers (cheaper than a
                second tail; the lower one directly where that cancels)."""
                v, w = val(i), val(i - 1)
                if big or pmf is None:
                    return tail(w)
                if upper:
                    return tail(v) + pmf(p, v)
                t = tail(v) - pmf(p, v)
                return t if t > tail(v) * mp.mpf(10) ** -30 else tail(w)

            def side(i):
                """0 where candidate i is the quantile, +1 where it is too
                small, -1 where too large."""
                v = val(i)
                t = tail(v)
                if (t < uu) if not upper else (t > uu):
                    return 1
                if val(i - 1) >= fam.lo and ((below(i) >= uu) if not upper else (below(i) <= uu)):
                    return -1
                return 0
            d = side(i0)
            if d == 0:
                return 0.0
            # Far from the quantile, the distance to first order (the search
            # below would cost a reference per step).
            dens, lo_t, up_t = R(val(i0))
            t = up_t if upper else lo_t
            est = abs(t - uu) / (max(abs(val(i0)), 1) * dens) if dens > 0 else mp.inf
            if est > 1e-3:
                return 1.0 if mp.isinf(est) else min(1.0, float(est))
            # Gallop to a bracket (16 doublings at most), then bisect.
            near, step = i0, 1
            for _ in range(16):
                far = near + d * step
                if val(far) < fam.lo:
                    far = int(fam.lo)
                if side(far) != d:
                    break
                near, step = far, step * 2
            else:
                # Farther than the gallop reaches: as far as it reached.
                return min(1.0, float(abs(val(far) - val(i0)) / max(abs(val(far)), 1)))
            lo_i, hi_i = (near, far) if d > 0 else (far, near)
            while hi_i - lo_i > 1:
                mid = (lo_i + hi_i) // 2
                if side(mid) > 0:
                    lo_i = mid
                else:
                    hi_i = mid
            star = val(hi_i if side(lo_i) != 0 else lo_i)
            return min(1.0, float(abs(mp.mpf(x) - star) / max(abs(star), 1)))
        dens, lo_t, up_t = R(x)
        t = up_t if upper else lo_t
        if t == uu:
            return 0.0
        at_end = (x == fam.lo) or (x == fam.hi)
        if x == 0 or at_end:
            # Exact where the root lies beyond the last double before the end.
            edge = (SUB if x == 0 else (math.nextafter(x, -math.inf) if x == fam.hi else
                                        math.nextafter(x, math.inf)))
            te = tail(edge)
            beyond = (te >= uu if not upper else te <= uu) if x <= 0 or x == fam.lo else \
                (te < uu if not upper else te > uu)
            if beyond:
                return 0.0
            if x == 0:
                return 1.0
        dist = abs(t - uu) / dens if dens > 0 else mp.inf     # |x - root| to first order
        if abs(x) < TINY:
            # A subnormal quantile: in units of 2^-52 of the smallest subnormal.
            est = dist / SUB * mp.mpf(2) ** -52
        else:
            est = dist / abs(mp.mpf(x))
        if est > 1e-6:
            # The first order may fail (a distribution narrower than the
            # spacing of doubles at x): if the root lies between the doubles
            # next to x, x is within one unit of its last place.
            below_, above_ = math.nextafter(x, -math.inf), math.nextafter(x, math.inf)
            if fam.lo <= below_ and above_ <= fam.hi:
                tb, ta = tail(below_), tail(above_)
                if (tb <= uu <= ta) if not upper else (ta <= uu <= tb):
                    return min(float(est), (above_ - x) / abs(x) if x else 2.0 ** -52)
        return 1.0 if mp.isinf(est) else min(1.0, float(est))
    except Slow:
        return None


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


# ---- the errors of values -------------------------------------------------------

def value_error(v, ref, prob):
    """(error, not finite) of value v against ref."""
    if v is None or ref is None:
        return None, False
    if not math.isfinite(v):
        if math.isinf(v) and mp.isinf(ref) or (math.isinf(v) and abs(ref) > 1.7976931348623157e308):
            return 0.0, False
        return 1.0, True
    if prob and (v < 0 or v > 1.0000000000000004):
        return 1.0, False
    if abs(ref) > 1.7976931348623157e308:
        return 1.0, False
    d = abs(mp.mpf(v) - ref)
    if abs(ref) < TINY:
        return min(1.0, float(d / SUB * mp.mpf(2) ** -52)), False
    return min(1.0, float(d / abs(ref))), False


def measure(lib, only, quick, jobs, call_timeout, ref_timeout, log=print):
    """Results: one dict per family, with per function and implementation the
    errors at every point."""
    _S.lib = lib
    _S.fams = C.select(only)
    _S.points = {fi: C.family_points(f, quick) for fi, (f, _) in enumerate(_S.fams)}
    _S.call_timeout, _S.ref_timeout = call_timeout, ref_timeout
    t0 = time.time()
    vtasks = [(fi, kind, impl) for fi, (f, fs) in enumerate(_S.fams) for _, kind in fs
              for impl in C.IMPLS if impl in f.impls[kind]]
    values = {}
    rtasks = []
    for fi, (f, fs) in enumerate(_S.fams):
        if any(k not in C.INVERSES for _, k in fs):
            n = len(_S.points[fi][0])
            rtasks += [(fi, lo, min(lo + 6, n)) for lo in range(0, n, 6)]
    refs = {fi: [None] * len(_S.points[fi][0]) for fi in range(len(_S.fams))}
    ctx = multiprocessing.get_context("fork")
    with ctx.Pool(jobs) as pool:
        # Values and references together: the pool stays busy.
        vres = pool.imap_unordered(_values_task, vtasks)
        rres = pool.imap_unordered(_refs_task, rtasks)
        for fi, kind, impl, vals, status, dt in vres:
            values[(fi, kind, impl)] = (vals, status)
        log("accurate forms: values of %d functions x implementations after %.0f s" %
            (len(vtasks), time.time() - t0))
        for fi, lo, out, dt in rres:
            refs[fi][lo:lo + len(out)] = out
        log("accurate forms: references of %d points after %.0f s" %
            (sum(len(v) for v in refs.values()), time.time() - t0))
        itasks = []
        for fi, (f, fs) in enumerate(_S.fams):
            for _, kind in fs:
                if kind not in C.INVERSES:
                    continue
                us = _S.points[fi][1]
                items = []
                for j in range(len(us)):
                    xs = sorted({v[j] for impl in C.IMPLS
                                 for v in [values.get((fi, kind, impl), (None, None))[0]]
                                 if v is not None and v[j] is not None and math.isfinite(v[j])})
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
            for impl in C.IMPLS:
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
                        elif not math.isfinite(v):
                            nonfinite += 1
                            errs.append(1.0)
                        else:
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
    A("Each cell is *worst / median* over the points; below each table the place of each worst case. "
      "The error of a value is relative (where the reference is below the normal range, in units of 2^-52 of "
      "the smallest subnormal, so a few units of the last place count as a few 1e-16); a NaN or infinite "
      "result, or a probability outside [0, 1], counts as 1, as does a call that does not return within "
      "%g s. A continuous quantile is judged by the relative distance of x from the root, "
      "|F(x) − u| / (|x| f(x)); a discrete one is 0 where it is the smallest integer with cdf(x) ≥ u "
      "(sf(x) ≤ q), else |x − x\\*| / x\\*. The points: for each family the parameter grids below (to "
      "1e15 for counts, 1e300 for shapes, means and degrees of freedom) with x at fixed numbers of standard "
      "deviations from the mean (up to ±37), at multiples 1e-3 ... 100 of the mean and at draws from a "
      "generator seeded by the family's name (the same points on every run); u on a grid from 1e-300 to "
      "1 − 1e-8 and drawn. References: mpmath's incomplete gamma and beta where they converge quickly, the "
      "uniform expansion of `scripts/accurate_reference.py` for the incomplete gamma ratio at large shapes near "
      "the mean, elsewhere the tail integral of the density by tanh-sinh quadrature at raised precision "
      "(`scripts/accuracy_lib/accurate_references.py`); a point whose reference takes more than %g s is "
      "left out and counted. %s" % (meta["call_timeout"], meta["ref_timeout"],
                                   "Measured with `--quick` (fewer points)." if meta["quick"] else ""))
    A("")
    A("The line plots show, over the family's parameter, the worst error in each of 24 bins for each "
      "implementation (the dots are the single points); the dashed line is 1e-13, the dotted one 1.1e-16.")
    A("")
    A("Headline, over all functions of a family: the worst error, and how many of the points measured "
      "are above 1e-13:")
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
