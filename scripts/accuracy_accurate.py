#!/usr/bin/python3
"""The accurate forms of nuvmath_ext.h alone, beside the classic forms, scipy
and GSL, against mpmath at 50 digits: `scripts/accuracy --accurate-only`
under its former command line, kept for those who call it so. The
measurement is the accuracy report's own (scripts/accuracy_lib/accurate_*).

Usage: /usr/bin/python3 scripts/accuracy_accurate.py [build dir] [draws] [parts] [--out dir]
  draws below 60 take the quick set of points; parts is a comma-separated
  list of families (gamma, beta, poisson, ...), function names without the
  nuvmath_ prefix (binomial_isf), or the former groups gamma (gamma,
  poisson, chisquare, erlang), normal (normal, lognormal), beta (beta,
  binomial, pascal, student) and inverses (every family); the tables are
  printed, the plots and the tables with every worst case written to
  --out (default /tmp/nuvmath-accurate)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
GROUPS = {"gamma": ["gamma", "poisson", "chisquare", "erlang"], "normal": ["normal", "lognormal"],
          "beta": ["beta", "binomial", "pascal", "student"], "inverses": []}

args = sys.argv[1:]
out = "/tmp/nuvmath-accurate"
if "--out" in args:
    i = args.index("--out")
    out = args[i + 1]
    del args[i:i + 2]
build = args[0] if args else os.path.join(here, "..", "build")
draws = int(args[1]) if len(args) > 1 else 120
parts = args[2].split(",") if len(args) > 2 else []
only = []
for p in parts:
    if p == "inverses":
        only = []
        break
    only += GROUPS.get(p, [p])
cmd = [sys.executable, os.path.join(here, "accuracy_lib", "accuracy.py"), "--accurate-only",
       "--lib", os.path.join(build, "lib", "libnuvmath.so"), "--out", out]
if draws < 60:
    cmd.append("--quick")
if only:
    cmd += ["--only", ",".join(only)]
os.execv(cmd[0], cmd)
