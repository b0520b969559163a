#!/usr/bin/python3
"""Accuracy report of nuvmath against mpmath, side by side with GSL.

Every case of accuracy_cases (a function over a stated grid of arguments) is
called in the built libnuvmath.so and compared with a reference that mpmath
computes at 40 significant digits from the same double arguments; GSL's
equivalent, where there is one, is measured on the same points. Writes
docs/accuracy.md, with the range of each function's parameter in which it is
accurate to 1e-10 and to 1e-6, and one plot per family (docs/accuracy-*.png).

The accurate forms of nuvmath_ext.h are measured beside the classic forms,
scipy and GSL against mpmath at 50 digits, one table and one plot per
family (docs/accuracy/<family>.png); --accurate-only measures them alone
(printing the tables and writing the plots and their section as
accurate.md in --out, accuracy.md untouched), --classic-only leaves them
out, --quick takes fewer points of them, --seed draws other points (the
report's draws are those of seed 25).

Run through scripts/accuracy, which installs what is missing and builds the
library first. The parts:
  accuracy_binding     the shared object and GSL through ctypes
  accuracy_references  the mpmath references
  accuracy_cases       the table of cases
  accuracy_harness     running the cases, errors and ranges
  accuracy_report      the report and its plots
  accurate_cases       the accurate forms' families, grids, draws and implementations
  accurate_references  their references
  accurate_measure     their error rule, measurement, tables and plots
(scripts/accurate_measure.py measures random draws of any size with the
same three.)
"""

import argparse
import os
import platform
import subprocess
import sys
import time

import mpmath as mp

import accuracy_binding
import accuracy_cases
import accuracy_harness
import accuracy_references
import accuracy_report
import accurate_cases
import accurate_measure


def tree_commit():
    """The source tree's commit (short), "+" where it has changes."""
    try:
        run = lambda *a: subprocess.run(["git", "-C", accuracy_binding.ROOT] + list(a), capture_output=True,  # noqa: E731
                                        text=True, timeout=10).stdout.strip()
        c = run("rev-parse", "--short", "HEAD")
        return c + ("+" if run("status", "--porcelain", "--untracked-files=no") else "") if c else ""
    except (OSError, subprocess.SubprocessError):
        return ""


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lib", default=os.path.join(accuracy_binding.ROOT, "build", "lib", "libnuvmath.so"))
    ap.add_argument("--header", action="append",
                    help="a public header to type the functions from (default: include/nuvmath*.h)")
    ap.add_argument("--out", default=os.path.join(accuracy_binding.ROOT, "docs"))
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1),
                    help="processes (default 4: the machine is shared)")
    ap.add_argument("--timeout", type=float, default=30.0,
                    help="seconds one call may take before it is recorded as not returning")
    ap.add_argument("--only", default="",
                    help="comma-separated function names or case labels; for the accurate forms their "
                         "names without the nuvmath_ prefix (gamma_p, binomial_isf) or a family (beta, poisson)")
    ap.add_argument("--quick", action="store_true", help="fewer points for the accurate forms")
    ap.add_argument("--accurate-only", action="store_true", help="measure the accurate forms alone")
    ap.add_argument("--classic-only", action="store_true", help="leave the accurate forms out")
    ap.add_argument("--seed", type=int, default=25, help="seed of the accurate forms' draws (default 25)")
    ap.add_argument("--ref-timeout", type=float, default=20.0,
                    help="seconds one reference of the accurate forms may take before its point is left out")
    args = ap.parse_args()
    t0 = time.time()
    mp.mp.dps = accuracy_references.DPS
    lib = accuracy_binding.Library(args.lib, args.header or accuracy_binding.HEADERS)

    only = [n for n in args.only.split(",") if n]
    accurate = []
    if not args.classic_only:
        accurate = accurate_measure.measure(lib, only, args.quick, args.jobs, min(args.timeout, 2.0),
                                            args.ref_timeout, log=lambda s: print(s, file=sys.stderr),
                                            seed=args.seed)
        os.makedirs(os.path.join(args.out, "accuracy"), exist_ok=True)
        for fr in accurate:
            accurate_measure.plot_family(fr, os.path.join(args.out, "accuracy", fr["family"].name + ".png"))
        accurate_measure.print_tables(accurate)
    acc_meta = {"quick": args.quick, "call_timeout": min(args.timeout, 2.0), "ref_timeout": args.ref_timeout,
                "seed": args.seed, "draws": accurate_cases.REPORT_DRAWS[1 if not args.quick else 0],
                "seconds": time.time() - t0, "jobs": args.jobs, "commit": tree_commit(),
                "gsl": lib.gsl_version(), "scipy": accurate_measure.scipy_version()}
    if args.accurate_only:
        with open(os.path.join(args.out, "accurate.md"), "w") as f:
            f.write("\n".join(accurate_measure.headline(accurate) + [""] +
                              accurate_measure.section(accurate, acc_meta, "accuracy")) + "\n")
        print("wrote %s/accurate.md and %s/accuracy/*.png in %.0f s" % (args.out, args.out, time.time() - t0),
              file=sys.stderr)
        return

    cases = accuracy_cases.CASES
    if args.only:
        keep = set(args.only.split(","))
        cases = [c for c in cases if c.fn in keep or c.label in keep]
    missing = sorted({c.fn for c in cases if not lib.has(c.fn)})
    for name in missing:
        print("not measured: %s is not declared in the headers or not exported" % name,
              file=sys.stderr)
    cases = [c for c in cases if c.fn not in missing]

    results = accuracy_harness.measure(lib, cases, args.jobs, args.timeout,
                                       log=lambda s: print(s, file=sys.stderr))
    print("references done after %.0f s" % (time.time() - t0), file=sys.stderr)
    rngs = accuracy_harness.ranges(results)

    os.makedirs(args.out, exist_ok=True)
    accuracy_report.plot_all(results, args.out)
    meta = {"missing": missing, "when": time.strftime("%Y-%m-%d"), "mpmath": mp.__version__,
            "gsl": lib.gsl_version(), "seconds": time.time() - t0, "machine": platform.machine(),
            "python": "Python " + platform.python_version()}
    extra = accurate_measure.section(accurate, acc_meta, "accuracy") if accurate else []
    lead = accurate_measure.headline(accurate) if accurate else []
    accuracy_report.write_report(results, rngs, args.out, meta, extra, lead)
    for name, measure, r10, r6, worst, _ in accuracy_report.range_rows(rngs):
        print("%-34s 1e-10: %-40s 1e-6: %s" % (name, r10, r6))
    print("wrote %s/accuracy.md in %.0f s" % (args.out, time.time() - t0), file=sys.stderr)


if __name__ == "__main__":
    main()
