#!/usr/bin/python3
"""Accuracy report of nuvmath against mpmath, side by side with GSL.

Every case of accuracy_cases (a function over a stated grid of arguments) is
called in the built libnuvmath.so and compared with a reference that mpmath
computes at 40 significant digits from the same double arguments; GSL's
equivalent, where there is one, is measured on the same points. Writes
docs/accuracy.md, with the range of each function's parameter in which it is
accurate to 1e-10 and to 1e-6, and one plot per family (docs/accuracy-*.png).

Run through scripts/accuracy, which installs what is missing and builds the
library first. The parts:
  accuracy_binding     the shared object and GSL through ctypes
  accuracy_references  the mpmath references
  accuracy_cases       the table of cases
  accuracy_harness     running the cases, errors and ranges
  accuracy_report      the report and its plots
"""

import argparse
import os
import platform
import sys
import time

import mpmath as mp

import accuracy_binding
import accuracy_cases
import accuracy_harness
import accuracy_references
import accuracy_report


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lib", default=os.path.join(accuracy_binding.ROOT, "build", "lib", "libnuvmath.so"))
    ap.add_argument("--header", action="append",
                    help="a public header to type the functions from (default: include/nuvmath*.h)")
    ap.add_argument("--out", default=os.path.join(accuracy_binding.ROOT, "docs"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--timeout", type=float, default=30.0,
                    help="seconds one call may take before it is recorded as not returning")
    ap.add_argument("--only", default="", help="comma-separated function names or case labels")
    args = ap.parse_args()
    t0 = time.time()
    mp.mp.dps = accuracy_references.DPS
    lib = accuracy_binding.Library(args.lib, args.header or accuracy_binding.HEADERS)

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
    accuracy_report.write_report(results, rngs, args.out, meta)
    for name, measure, r10, r6, worst, _ in accuracy_report.range_rows(rngs):
        print("%-34s 1e-10: %-40s 1e-6: %s" % (name, r10, r6))
    print("wrote %s/accuracy.md in %.0f s" % (args.out, time.time() - t0), file=sys.stderr)


if __name__ == "__main__":
    main()
