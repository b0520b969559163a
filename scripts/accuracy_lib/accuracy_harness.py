"""Runs the cases: our functions in forked children (a call that ends the
process or does not return is recorded, not fatal), GSL's in this process,
the references in a pool of processes; then errors, summaries and the
accurate ranges."""

import faulthandler
import math
import multiprocessing
import os
import pickle
import re
import select
import signal
import statistics
import struct
import sys
import tempfile
import time

import mpmath as mp

import accuracy_references as R

TINY = 1e-300          # below this |reference| the error is absolute
TOLERANCES = (1e-10, 1e-6)
# Probabilities, judged by their absolute error in the ranges.
PROBABILITIES = ("InGamma", "InGammaP", "InGammaQ", "InBeta")


def judged_absolutely(case):
    return case.fn.startswith("cdf") or case.fn in PROBABILITIES


def run_guarded(lib, case, timeout):
    """Values of our function at every point, whether the call printed, and
    how each call that did not return ended; one child per batch."""
    points = case.points
    n = len(points)
    vals, printed, status = [None] * n, [False] * n, ["ok"] * n
    text = []
    if case.call:
        call = case.call
    else:
        f = getattr(lib, case.fn)
        call = lambda lib_, *p: f(*p)   # noqa: E731
    i = 0
    while i < n:
        sys.stdout.flush()
        sys.stderr.flush()
        lib.libc.fflush(None)
        r, w = os.pipe()
        fd, tmp = tempfile.mkstemp(prefix="nuvmath-accuracy-")
        pid = os.fork()
        if pid == 0:
            try:
                os.close(r)
                os.dup2(fd, 1)
                os.dup2(fd, 2)
                pos = 0
                for j in range(i, n):
                    v = call(lib, *points[j])
                    lib.libc.fflush(None)
                    now = os.lseek(1, 0, os.SEEK_CUR)
                    blob = pickle.dumps((v, now != pos))
                    os.write(w, struct.pack("<I", len(blob)) + blob)
                    pos = now
            finally:
                os._exit(0)
        os.close(w)
        buf, got = b"", 0
        while True:
            ready, _, _ = select.select([r], [], [], timeout)
            if not ready:
                os.kill(pid, signal.SIGKILL)
                break
            chunk = os.read(r, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while len(buf) >= 4:
                size = struct.unpack("<I", buf[:4])[0]
                if len(buf) < 4 + size:
                    break
                v, pr = pickle.loads(buf[4:4 + size])
                buf = buf[4 + size:]
                vals[i + got], printed[i + got] = v, pr
                got += 1
        os.close(r)
        _, st = os.waitpid(pid, 0)
        with open(tmp, errors="replace") as fh:
            text.append(fh.read())
        os.close(fd)
        os.unlink(tmp)
        i += got
        if i < n:   # the call at point i did not come back
            if os.WIFEXITED(st):
                status[i] = "exit %d" % os.WEXITSTATUS(st)
            elif os.WIFSIGNALED(st) and os.WTERMSIG(st) == signal.SIGKILL:
                status[i] = "no return within %gs" % timeout
            else:
                status[i] = "signal %d" % os.WTERMSIG(st)
            i += 1
    return vals, printed, status, "".join(text)


def run_peer(lib, case):
    if not case.peer:
        return None
    f = lib.gsl_fn(case.peer)
    call = case.peer_call or (lambda g, *p: g(*p))
    return [float(call(f, *p)) for p in case.points]


# ---- references ------------------------------------------------------------

_CASES = []   # set before the pool forks


def _ref_chunk(task):
    """References of points lo .. hi - 1 of one case; for a discrete quantile
    also the reference cdf at our result and one below it (the backward
    error: how far u would have to move for our result to be exact)."""
    ci, lo, hi, ours = task
    t0 = time.time()
    mp.mp.dps = R.DPS
    case = _CASES[ci]
    out = []
    for k in range(lo, hi):
        p = case.points[k]
        ref = case.ref(*p)
        extra = None
        if case.ref_cdf is not None and ours[k - lo] is not None:
            x = int(ours[k - lo])
            extra = (case.ref_cdf(*p[:-1], x - 1), case.ref_cdf(*p[:-1], x))
        out.append((ref, extra))
    return ci, lo, out, time.time() - t0


def references(cases, ours, jobs, chunk=4, log=print):
    _CASES[:] = cases
    tasks = [(ci, lo, min(lo + chunk, len(c.points)), ours[ci][lo:lo + chunk])
             for ci, c in enumerate(cases) for lo in range(0, len(c.points), chunk)]
    # The slowest cases (large parameters) first, so that the pool ends together.
    tasks.sort(key=lambda t: -max(abs(v) for p in cases[t[0]].points[t[1]:t[2]]
                                  for v in p if isinstance(v, (int, float))))
    refs = {ci: [None] * len(c.points) for ci, c in enumerate(cases)}
    left = {ci: len(c.points) for ci, c in enumerate(cases)}
    seconds = {ci: 0.0 for ci in left}
    # kill -USR1 a worker to see where it is.
    with multiprocessing.get_context("fork").Pool(jobs, faulthandler.register,
                                                  (signal.SIGUSR1,)) as pool:
        for ci, lo, out, dt in pool.imap_unordered(_ref_chunk, tasks):
            refs[ci][lo:lo + len(out)] = out
            left[ci] -= len(out)
            seconds[ci] += dt
            if left[ci] == 0:
                log("references of %-34s %6.1f s" % (cases[ci].label, seconds[ci]))
    return refs


# ---- errors ----------------------------------------------------------------

def _finite(v):
    return v is not None and math.isfinite(v)


def error_of(kind, v, ref):
    """The error of value v against ref (see accuracy_cases for the kinds);
    None where v is not finite."""
    if kind in ("mat", "sv", "rot"):
        if v is None or not all(_finite(x) for x in v):
            return None
        if kind == "sv":
            v, ref = v[1:], ref[1:]
            return float(max(abs(M_(a) - b) for a, b in zip(v, ref)) / ref[0])
        if kind == "rot":
            return float(max([abs(M_(v[0]) - ref[0]) / ref[0]] +
                             [abs(M_(a) - b) for a, b in zip(v[1:], ref[1:])]))
        return float(max(abs(M_(a) - b) for a, b in zip(v, ref)) / max(abs(b) for b in ref))
    if not _finite(v):
        return None
    d = abs(M_(v) - ref)
    if kind == "int":
        return float(d)
    if kind == "log":
        return float(d / max(abs(ref), M_(1)))
    return float(d / abs(ref)) if abs(ref) >= TINY else float(d)


def M_(v):
    return mp.mpf(v)


def backward_error(u, extra):
    """For a discrete quantile x: 0 if x is the exact quantile of u, else the
    distance from u to the u' of which it is (cdf(x - 1) <= u' < cdf(x))."""
    below, at = extra
    u = M_(u)
    if u < below:
        return float(below - u)
    if u >= at:
        return float(u - at) if u > at else 1e-300
    return 0.0


def summarise(errs):
    fin = [e for e in errs if e is not None]
    return {"n": len(errs), "max": max(fin) if fin else None,
            "median": statistics.median(fin) if fin else None,
            "nonfinite": len(errs) - len(fin)}


def range_error(case, p, v, ref, extra, err):
    """The error the accurate range is judged by: absolute for distribution
    functions (a probability, as a p-value is read), the backward error for
    discrete quantiles, the case's own measure for everything else."""
    if err is None:
        return math.inf
    if judged_absolutely(case):
        return float(abs(M_(v) - ref))
    if case.kind == "int":
        return backward_error(p[-1], extra) if extra else err
    return err


def ranges(results):
    """Per range group (and split): the values of the range parameter in the
    order of the direction, the worst error at each, and the extent within
    each tolerance."""
    groups = {}
    for order, r in enumerate(results):
        c = r["case"]
        if c.by is None:
            continue
        key_of = c.by if callable(c.by) else (lambda i: lambda *p: p[i])(c.by)
        for p, e in zip(c.points, r["range_err"]):
            if c.where and not c.where(*p):
                continue
            split = c.split(*p) if c.split else ""
            g = groups.setdefault((c.group, split), {"case": c, "worst": {}, "order": order})
            k = key_of(*p)
            g["worst"][k] = max(g["worst"].get(k, 0.0), e)
    out = []
    for (name, split), g in groups.items():
        c = g["case"]
        keys = list(g["worst"])
        if c.direction == "set":
            within = {tol: [k for k in keys if g["worst"][k] <= tol] for tol in TOLERANCES}
            out.append({"group": name, "split": split, "case": c, "set": True, "order": g["order"],
                        "within": within, "worst": g["worst"], "keys": keys})
            continue
        keys.sort(reverse=(c.direction == "down"))
        reach = {}
        for tol in TOLERANCES:
            last = None
            for k in keys:
                if g["worst"][k] > tol:
                    break
                last = k
            first_bad = next((k for k in keys if g["worst"][k] > tol), None)
            reach[tol] = (last, first_bad)
        out.append({"group": name, "split": split, "case": c, "set": False, "reach": reach,
                    "order": g["order"],
                    "worst": g["worst"], "keys": keys})
    return out


def measure(lib, cases, jobs, timeout, log=print):
    results = []
    for c in cases:
        vals, printed, status, text = run_guarded(lib, c, timeout)
        results.append({"case": c, "ours": vals, "printed": printed, "status": status,
                        "text": text, "peer": run_peer(lib, c)})
        log("ran %-34s %4d points" % (c.label, len(c.points)))
    refs = references(cases, [r["ours"] for r in results], jobs, log=log)
    for ci, r in enumerate(results):
        c = r["case"]
        r["ref"] = [rf for rf, _ in refs[ci]]
        extras = [ex for _, ex in refs[ci]]
        r["ours_err"] = [error_of(c.kind, v, rf) for v, rf in zip(r["ours"], r["ref"])]
        r["ours_sum"] = summarise(r["ours_err"])
        r["range_err"] = [range_error(c, p, v, rf, ex, e) for p, v, rf, ex, e in
                          zip(c.points, r["ours"], r["ref"], extras, r["ours_err"])]
        if r["peer"] is not None:
            r["peer_err"] = [error_of(c.kind, v, rf) for v, rf in zip(r["peer"], r["ref"])]
            r["peer_sum"] = summarise(r["peer_err"])
        else:
            r["peer_err"], r["peer_sum"] = None, None
        r["messages"] = sorted(set(re.findall(r"WARNING\d+|ERROR\d+|ERROR: [^\n]*", r["text"])))
    return results
