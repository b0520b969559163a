"""docs/accuracy.md and its plots from the measured results."""

import math
import os

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import mpmath as mp  # noqa: E402

from accuracy_cases import FAMILIES, INTEGRANDS  # noqa: E402
from accuracy_harness import TOLERANCES, judged_absolutely  # noqa: E402
from accuracy_references import DPS  # noqa: E402

PLOT_FLOOR = 1e-19     # exact results are drawn here on the log axis
PLOT_CLIP = 1e2        # larger finite errors are drawn here
PLOT_TOP = 1e3         # NaN/Inf results are drawn here
YLABEL = {"rel": "relative error", "log": "error (abs < 1 < rel)", "int": "|x - x*| (integers)",
          "mat": "max |Y - Y*| / max |Y*|", "sv": "max |s - s*| / s1*",
          "rot": "angle rel. / axis abs. error"}


def fmt_err(v):
    if v is None:
        return "—"
    if v == 0:
        return "0"
    if math.isinf(v):
        return "not finite"
    return "%.1e" % v


def fmt_num(v):
    if isinstance(v, str):
        return v
    if isinstance(v, float) and v != 0 and (abs(v) >= 1e5 or abs(v) < 1e-3):
        return "%.3g" % v
    return "%.6g" % v


def fmt_args(p):
    return "(" + ", ".join(("%.12g" % a) if isinstance(a, float) else str(a) for a in p) + ")"


def fmt_value(v, kind):
    if isinstance(v, list):
        return "[" + ", ".join("%.6g" % x for x in v[:4]) + (", ...]" if len(v) > 4 else "]")
    return ("%d" % v) if kind == "int" else "%.17g" % v


def fmt_ref(rf):
    if isinstance(rf, list):
        return "[" + ", ".join(mp.nstr(x, 6) for x in rf[:4]) + (", ...]" if len(rf) > 4 else "]")
    return mp.nstr(rf, 17)


def plot_family(fam, title, results, path):
    rs = [r for r in results if r["case"].family == fam]
    ncol = 4
    nrow = (len(rs) + ncol - 1) // ncol
    fig, axes = plt.subplots(nrow, ncol, figsize=(4.3 * ncol, 3.1 * nrow), squeeze=False)
    for ax in axes.flat[len(rs):]:
        ax.set_visible(False)
    for ax, r in zip(axes.flat, rs):
        c = r["case"]
        xs = [c.xfun(*p) if c.xfun else p[c.xi] for p in c.points]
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
        for tol in TOLERANCES:
            ax.axhline(tol, color="tab:red", lw=0.5, ls="--", alpha=0.5)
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
        ax.set_ylabel(YLABEL[c.kind], fontsize=7)
        ax.tick_params(labelsize=7)
    handles = {}
    for ax in axes.flat:
        for h, l in zip(*ax.get_legend_handles_labels()):
            handles.setdefault(l, h)
    fig.legend(list(handles.values()), list(handles.keys()), loc="upper right", fontsize=8)
    fig.suptitle("nuvmath accuracy: %s (errors against mpmath at %d digits; exact results "
                 "drawn at %g, errors above %g at %g; dotted line 1.1e-16, dashed 1e-10 and 1e-6)"
                 % (title, DPS, PLOT_FLOOR, PLOT_CLIP, PLOT_CLIP), fontsize=10)
    fig.tight_layout(rect=(0, 0, 0.93, 0.97))
    fig.savefig(path, dpi=90)
    plt.close(fig)


def notes_for(r):
    c = r["case"]
    out = []
    def at(p):
        return "integrand %d" % (p[0] + 1) if c.family == "integration" else fmt_args(p)
    errs, vals, pts = r["ours_err"], r["ours"], c.points
    bad = [(p, v, s) for p, v, e, s in zip(pts, vals, errs, r["status"]) if e is None]
    if bad:
        ex = "; ".join("%s -> %s" % (at(p), s if s != "ok" else fmt_value(v, c.kind))
                       for p, v, s in bad[:3])
        out.append("%d point(s) not finite or not run, e.g. %s." % (len(bad), ex))
    if c.kind != "int":
        far = [e for e in errs if e is not None and e > 1e-6]
        if far:
            out.append("%d of %d errors above 1e-6." % (len(far), len(errs)))
    fin = [(e, p, v, rf) for e, p, v, rf in zip(errs, pts, vals, r["ref"]) if e is not None]
    if fin:
        e, p, v, rf = max(fin, key=lambda t: t[0])
        if e > (0 if c.kind == "int" else 1e-12):
            out.append("Worst at %s: %s, reference %s (error %s)." %
                       (at(p), fmt_value(v, c.kind), fmt_ref(rf), fmt_err(e)))
    if c.kind == "int":
        miss = sum(1 for e in errs if e not in (None, 0.0))
        out.append("%d of %d quantiles differ from the exact one." % (miss, len(errs)))
    if c.kind == "sv":
        st = sorted({int(v[0]) for v in vals if v is not None})
        out.append("GSL status returned: %s." % ", ".join(str(s) for s in st))
    if r["text"].strip():
        msgs = ['"%s"' % m.strip() if m.startswith("ERROR: ") else m for m in r["messages"]]
        out.append("printed a message at %d point(s) (and at any that did not return): %s." %
                   (sum(r["printed"]), ", ".join(msgs) or "?"))
    if r["peer_err"] is not None:
        pb = [(p, v) for p, v, e in zip(pts, r["peer"], r["peer_err"]) if e is None]
        if pb:
            out.append("GSL: %d point(s) NaN/Inf (with its error handler off), e.g. %s." % (
                len(pb), "; ".join("%s -> %r" % (at(p), v) for p, v in pb[:3])))
    return out


def range_text(g, tol):
    c = g["case"]
    name = c.by_name
    if g["set"]:
        ok = g["within"][tol]
        if not ok:
            return "none"
        if len(ok) == len(g["keys"]):
            return "all %d integrands" % len(ok)
        return "integrands " + ", ".join(str(k + 1) for k in sorted(ok))
    last, first_bad = g["reach"][tol]
    keys = g["keys"]
    rel = "≥" if c.direction == "down" else "≤"
    if last is None:
        return "none (%s = %s: %s)" % (name, fmt_num(keys[0]), fmt_err(g["worst"][keys[0]]))
    if first_bad is None:
        return "%s %s %s (all tried)" % (name, rel, fmt_num(last))
    return "%s %s %s (%s at %s)" % (name, rel, fmt_num(last), fmt_err(g["worst"][first_bad]),
                                    fmt_num(first_bad))


def range_rows(rngs):
    rows = []
    fam_order = {f: i for i, (f, _, _) in enumerate(FAMILIES)}
    for g in sorted(rngs, key=lambda g: (fam_order.get(g["case"].family, 99), g["order"], g["split"])):
        c = g["case"]
        measure = ("absolute" if judged_absolutely(c) else
                   "backward (u)" if c.kind == "int" else
                   {"rel": "relative", "log": "abs < 1 < rel", "mat": "normwise", "sv": "rel. to s1",
                    "rot": "angle rel., axis abs."}[c.kind])
        worst = max(g["worst"].values())
        qual = ", ".join(t for t in (g["split"], c.where_text) if t)
        rows.append((g["group"] + (" (%s)" % qual if qual else ""), measure,
                     range_text(g, 1e-10), range_text(g, 1e-6), fmt_err(worst), c.family))
    return rows


def write_report(results, rngs, outdir, meta, extra=(), lead=()):
    """docs/accuracy.md: the classic cases, then the lines of extra (the
    accurate forms' section)."""
    lines = []
    A = lines.append
    A("# Accuracy of the special functions, distributions and numerical routines")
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
    A("- **mat**, **sv**, **rot**: for matrices, singular values and axis–angle pairs, as the "
      "section on them says.")
    A("")
    A("A correctly rounded result has a relative error of at most 1.1e-16. Results that are "
      "NaN or infinite where the reference is finite, and calls that end the process, are "
      "counted under *not finite* and left out of the maximum and median. *N* is the number "
      "of points of the grid. A dash marks a function GSL has no equivalent for.")
    A("")
    A("Run time %.0f s on %s (%s)." % (meta["seconds"], meta["machine"], meta["python"]))
    A("")
    if extra:
        A("The accurate forms of `nuvmath_ext.h`, beside the classic forms, scipy and GSL, are measured "
          "at the end: [Accurate forms](#accurate-forms-nuvmath_exth-beside-the-classic-forms-scipy-and-gsl).")
        A("")
    for line in lead:
        A(line)
    if lead:
        A("")
    A("## Where each function is accurate")
    A("")
    A("For every function, the range of its parameter over which the worst error on the grids "
      "below stays within 1e-10 and within 1e-6. The parameter's values are taken in order "
      "(upwards for ≤, downwards for ≥) and the range ends before the first value at which "
      "some point of its grid is off by more; the error there and that value follow in "
      "parentheses. The measure is the one of the tables, except that a distribution "
      "function (the cdfs and the support functions InGamma, InGammaP, InGammaQ and InBeta) "
      "is judged by its absolute error, as a probability or p-value is read, "
      "and a discrete quantile by its backward error: how far u would have to move for the "
      "result to be the exact quantile. A NaN or infinite result counts as inaccurate. The "
      "grids are finite: a range holds on the points measured, between them by "
      "interpolation only. \"all tried\" means the grid ended first.")
    A("")
    A("| function | measure | to 1e-10 | to 1e-6 | worst on the grids |")
    A("|---|---|---|---|---|")
    for name, measure, r10, r6, worst, _ in range_rows(rngs):
        A("| `%s` | %s | %s | %s | %s |" % (name, measure, r10.replace("|", "\\|"),
                                            r6.replace("|", "\\|"), worst))
    A("")
    A("## Summary")
    A("")
    if meta["missing"]:
        A("- Not measured (not declared in the headers or not exported by this build): %s." %
          ", ".join("`%s`" % m for m in meta["missing"]))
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
        if fam == "integration":
            A("Integrands:")
            A("")
            for i, (name, *_rest) in enumerate(INTEGRANDS):
                A("%d. %s" % (i + 1, name.replace("|", "\\|").replace("*", "\\*")))
            A("")
            A("Errors per integrand (relative):")
            A("")
            A("| integrand | " + " | ".join("`%s`" % r["case"].label for r in rs) + " |")
            A("|---|" + "---:|" * len(rs))
            for i, (name, *_rest) in enumerate(INTEGRANDS):
                A("| %d. %s | " % (i + 1, name.replace("|", "\\|").replace("*", "\\*")) +
                  " | ".join(fmt_err(r["ours_err"][i]) if r["ours_err"][i] is not None
                             else "not finite" for r in rs) + " |")
            A("")
        A("Notes:")
        A("")
        for r in rs:
            items = notes_for(r)
            if items:
                A("- `%s`: %s" % (r["case"].label, " ".join(items)))
        A("")
    lines += list(extra)
    with open(os.path.join(outdir, "accuracy.md"), "w") as f:
        f.write("\n".join(lines))


def plot_all(results, outdir):
    for fam, title, _ in FAMILIES:
        if any(r["case"].family == fam for r in results):
            plot_family(fam, title, results, os.path.join(outdir, "accuracy-%s.png" % fam))
