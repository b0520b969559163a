#!/usr/bin/python3
"""Measures every accurate function of nuvmath_ext.h (the incomplete gamma
and beta ratios, their inverses, and pmf/pdf, cdf, sf, idf, isf of the
thirteen distributions) against mpmath at 50 digits on a fixed-seed random
draw across the whole range: counts up to 1e15, shapes, means and degrees
of freedom up to 1e300, points near the mean, at multiples of it and in
the far tails, probabilities down to 1e-300 and within 1e-16 of 1, and for
the discrete inverses the true cdf or sf of each drawn point (or the double
next to it), where the answer has to be decided exactly.

The measurement is the accuracy report's own (scripts/accuracy_lib/:
accurate_cases for the families and their draws, accurate_references for
the references, accurate_measure for the error rule, stated there): the
same generator, the same references, the same errors. The report
(scripts/accuracy) adds parameter grids and the classic forms, scipy and
GSL beside; --impls adds them here too, --grids takes the report's points.

Usage:
  /usr/bin/python3 scripts/accurate_measure.py [--lib build/lib/libnuvmath.so]
      [--draws 200] [--seed 25] [--only gamma,beta_i,...] [--jobs 4]
      [--json out.jsonl] [--limit 1e-13] [--all-above] [--impls accurate,scipy]
      [--grids [--quick]] [--ref-timeout 60]
--only takes families (gamma, beta, poisson, binomial, pascal, geometric,
bernoulli, equilikely, chisquare, erlang, exponential, normal, lognormal,
student, uniform) or function names without the nuvmath_ prefix.
Prints a markdown table: function | points | worst (where) | above limit |
inexact discrete quantiles; --json writes one record a line (function,
param, case, value, err)."""
import argparse
import json
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "accuracy_lib"))

import accuracy_binding  # noqa: E402
import accurate_cases as C  # noqa: E402
import accurate_measure as AM  # noqa: E402


def table(results, limit, others=(), impl="accurate"):
    lines = ["| function | points | worst error (where -> value) | above %.0e | inexact k |" % limit
             + "".join(" %s worst |" % o for o in others),
             "|---|---:|---|---:|---:|" + "---|" * len(others)]
    for fr in results:
        f = fr["family"]
        for row in fr["funcs"]:
            cell = row["impls"].get(impl)
            s = AM.summary(cell) if cell else None
            if s is None:
                continue
            inv = row["kind"] in C.INVERSES
            pts = fr["us"] if inv else fr["xs"]
            over = sum(1 for e in cell["errs"] if e is not None and e > limit)
            inexact = sum(1 for e in cell["errs"] if e) if f.discrete and inv else None
            lines.append("| %s | %d | %s (%s -> %r) | %d | %s |" % (
                row["short"], s["n"], AM.fmt_e(s["max"]), AM.where(f, row, s["at"], pts), cell["vals"][s["at"]],
                over, "-" if inexact is None else inexact) + "".join(
                    " %s |" % (AM.fmt_e(AM.summary(row["impls"][o])["max"])
                               if o in row["impls"] and AM.summary(row["impls"][o]) else "-") for o in others))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lib", default=os.path.join(here, "..", "build", "lib", "libnuvmath.so"))
    ap.add_argument("--draws", type=int, default=200, help="draws per family (default 200)")
    ap.add_argument("--seed", type=int, default=25)
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", default="")
    ap.add_argument("--limit", type=float, default=AM.TARGET)
    ap.add_argument("--all-above", action="store_true", help="also list every case above the limit")
    ap.add_argument("--impls", default="accurate", help="comma-separated of classic, accurate, scipy, GSL")
    ap.add_argument("--grids", action="store_true", help="the report's points (grids and its draws)")
    ap.add_argument("--quick", action="store_true", help="with --grids: the report's --quick points")
    ap.add_argument("--ref-timeout", type=float, default=60.0)
    ap.add_argument("--call-timeout", type=float, default=5.0)
    o = ap.parse_args()
    impls = tuple(i for i in C.IMPLS if i in o.impls.split(","))
    if "accurate" not in impls:
        sys.exit("--impls must include accurate")
    only = [w for w in o.only.split(",") if w]
    for w in only:
        if not C.select([w]):
            sys.exit("unknown family or function: " + w)
    lib = accuracy_binding.Library(os.path.abspath(o.lib))
    t0 = time.time()
    res = AM.measure(lib, only, o.quick, o.jobs, o.call_timeout, o.ref_timeout,
                     log=lambda s: print(s, file=sys.stderr), seed=o.seed,
                     draws=None if o.grids else o.draws, impls=impls)
    print(table(res, o.limit, [i for i in impls if i != "accurate"]))
    recs = AM.records(res)
    if o.all_above:
        for r in sorted(recs, key=lambda r: -r["err"]):
            if r["err"] > o.limit:
                print("%s %.2e %s -> %r" % (r["function"], r["err"], r["case"], r["value"]))
    if o.json:
        with open(o.json, "w") as fh:
            for r in recs:
                fh.write(json.dumps(r) + "\n")
    print("%d values measured in %.0f s (seed %d, %s)" % (len(recs), time.time() - t0, o.seed,
                                                        "report points" if o.grids else "%d draws" % o.draws),
          file=sys.stderr)


if __name__ == "__main__":
    main()
