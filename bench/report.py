#!/usr/bin/python3
"""Turns the benchmarks' JSON output into one table: routine, size, our
time, the peer's time, the ratio, the target and whether it is met.

Benchmark names are "routine:ours/size" and "routine:peer/size". For a
throughput target the ratio is the peer's time over ours (our throughput as
a fraction of the peer's); for a time target it is our time over the peer's.
When the benchmarks ran with repetitions, each side's best (lowest) time is
used: on a shared machine other work only ever adds time, so the minimum is
the steadiest estimate of what each side can do, and both sides get the
same treatment. The "reps" column shows how many repetitions each row had.
A routine shown as "name [path]" ran on that code path (the benchmark's
label); rows over a fill of n values are shown per value.
"""
import json
import sys

# routine -> (peer, kind, target); kind ">=" throughput ratio, "<=" time
# ratio, "report" for ns per call only (ratio of times), "info" a throughput
# ratio without a target.
GEMM = ("cblas_dgemm", ">=", 0.5)
TARGETS = {
    # The shapes hosts call most, and their targets.
    "MatTransMultGen 3x3 = (Nx3)^T Nx3": ("cblas_dgemm (A^T)", ">=", 1.0),
    "MatMultGen Nx3 * 3x3": ("cblas_dgemm", ">=", 0.9),
    "MatMultGen 3xN * Nx3": ("cblas_dgemm", ">=", 0.9),
    "MatMultGen 8xk * kx1000": ("cblas_dgemm", ">=", 0.9),
    "MatMultGen 1000xk * kx8": ("cblas_dgemm", ">=", 0.9),
    "MatMultGen nxn small": ("cblas_dgemm", ">=", 0.9),
    "MatMultGen": GEMM, "MatTransMultGen": ("cblas_dgemm (A^T)", ">=", 0.5),
    "MatMultSym": GEMM, "MatMultGenIp": GEMM,
    "MatTransMultGenIp": ("cblas_dgemm (A^T)", ">=", 0.5), "MatMultGenUSVOp": GEMM,
    "EigenReconSym": ("cblas_dgemm (B^T)", ">=", 0.5),
    # The rows of each code path are shown for information: the targets are
    # for the path this machine selects (the rows without a path's name).
    "kernel gemm": GEMM,
    "PseudoinvSymGSL reconstruction": ("cblas_dgemm (B^T)", ">=", 0.5),
    "InvSymEigenOp reconstruction": ("cblas_dgemm (B^T)", ">=", 0.5),
    "kernel cholesky_rows": ("dpotrf", ">=", 0.35),
    # What this core can stream from L1, L2 and memory while the table ran.
    "stream read KiB": ("(read rate)", "bandwidth", None),
    # Where a small product's time goes (bench/kernels_bench.cpp): the whole
    # kernel call against dgemm, and its parts for information.
    "small product": ("cblas_dgemm", "info", None),
    "small product entry": ("-", "report", None),
    "small product no terms": ("-", "report", None),
    "small product floor": ("-", "report", None),
    "ludcmp": ("dgetrf", ">=", 0.95),
    # ludcmp's steps timed inside the factorisation (bench/lu_parts_bench.cpp,
    # the split in its counters) against dgetrf in the same process, and its
    # first update through the product kernel against cblas_dgemm.
    "ludcmp parts avx512": ("dgetrf", "info", None),
    "LU first update": ("cblas_dgemm", "info", None),
    "matinv": ("dgetrf+dgetri", ">=", 0.85),
    # matinv against its bound: ludcmp, then the time to read what the
    # solves' sums must read at the rate this core streams it.
    "matinv ceiling": ("ludcmp + stream of its reads", ">=", 0.9),
    "cholesky": ("dpotrf", ">=", 0.8),
    "genrand_int32": ("std::mt19937", ">=", 1.0),
    "genrand_int32_vs_gsl": ("gsl_rng_get", ">=", 1.5),
    "genrand_real2": ("gsl_rng_uniform", ">=", 1.5),
    # Bulk draws of a generator object, per value, against single draws.
    "nuvmath_mt_fill_int32": ("genrand_int32 (.so)", ">=", 4.0),
    "nuvmath_mt_fill_int32_vs_std": ("std::mt19937", ">=", 3.0),
    "nuvmath_mt_fill_real2": ("genrand_real2 (.so)", "info", None),
    "nuvmath_mt_fill_res53": ("nuvmath_mt_res53 (.so)", ">=", 5.0),
    # Skipping n words, per call: the polynomial jump against drawing them.
    "nuvmath_mt_discard": ("std::mt19937::discard", "<=", 1.0),
}
for path in ("sse2", "avx2", "avx512"):
    TARGETS["kernel gemm " + path] = ("cblas_dgemm", "info", None)
    TARGETS["kernel cholesky_rows " + path] = ("dpotrf", "info", None)
    # The factorisation against its bound, the time to read what its sums
    # must read at the rate this core streams it (bench/kernels_bench.cpp).
    TARGETS["cholesky ceiling " + path] = ("stream of its reads", ">=", 0.9)
    TARGETS["fill_int32 " + path] = ("std::mt19937", "info", None)
    TARGETS["fill_res53 " + path] = ("nuvmath_mt_res53 calls", "info", None)
# The full sorts on 10^6 doubles: four kinds of input, the way the library
# orders each in the name (bench/sort_bench.cpp).
for kind in ("random, radix", "sorted, run scan", "reversed, run scan + reversal", "duplicates, radix"):
    TARGETS["quicksort " + kind] = ("std::sort", "<=", 0.5)
for kind in ("random, radix", "sorted, run scan", "reversed, run scan + reversal", "duplicates, radix"):
    TARGETS["quicksort2d " + kind] = ("std::sort (pairs)", "<=", 0.5)
# The in-place path (arrays below 1024 entries), for information: time per
# array of 512 entries, over a batch of 256.
TARGETS["quicksort 512 random, in place"] = ("std::sort", "report", None)
GSL = {
    "gammp": "gsl_sf_gamma_inc_P", "gammq": "gsl_sf_gamma_inc_Q", "betai": "gsl_sf_beta_inc",
    "InGamma": "gsl_sf_gamma_inc_P", "InBeta": "gsl_sf_beta_inc", "bessi0": "gsl_sf_bessel_I0",
    "cdfNormal": "gsl_cdf_gaussian_P", "idfNormal": "gsl_cdf_gaussian_Pinv",
    "cdfChisquare": "gsl_cdf_chisq_P", "idfChisquare": "gsl_cdf_chisq_Pinv",
    "cdfStudent": "gsl_cdf_tdist_P", "idfStudent": "gsl_cdf_tdist_Pinv",
    "cdfPoisson": "gsl_cdf_poisson_P", "cdfBinomial": "gsl_cdf_binomial_P",
}
for name, peer in GSL.items():
    TARGETS[name] = (peer, "report", None)
# Rows timed over a batch of calls: shown per call.
PER_CALL = {"genrand_int32": 1000, "genrand_int32_vs_gsl": 1000, "genrand_real2": 1000}
PER_CALL["quicksort 512 random, in place"] = 256
for name in GSL:
    PER_CALL[name] = 64
# Rows timed over a fill of `size` values: shown per value.
PER_VALUE = {"nuvmath_mt_fill_int32", "nuvmath_mt_fill_int32_vs_std", "nuvmath_mt_fill_real2",
             "nuvmath_mt_fill_res53",
             "fill_int32 sse2", "fill_int32 avx2", "fill_int32 avx512",
             "fill_res53 sse2", "fill_res53 avx2", "fill_res53 avx512"}

# Rows per code path (bench/kernels_bench.cpp, bench/random_paths_bench.cpp)
# are named "<row> <path>" after the list in src/arch/paths.h; a path without
# a target of its own above is shown for information, against the row's peer.
PATH_ROWS = {"kernel gemm": "cblas_dgemm", "kernel cholesky_rows": "dpotrf", "fill_int32": "std::mt19937"}


def learn_path_row(routine):
    row = routine.rpartition(" ")[0]
    if routine not in TARGETS and row in PATH_ROWS:
        TARGETS[routine] = (PATH_ROWS[row], "info", None)
        if row == "fill_int32":
            PER_VALUE.add(routine)


UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def fmt_time(seconds):
    if seconds is None:
        return "n/a"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return "%.3g %s" % (seconds / scale, unit)
    return "%.3g ns" % (seconds / 1e-9)


def main(paths):
    times, order, context, labels = {}, [], {}, {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for key, value in data.get("context", {}).items():
            context.setdefault(key, value)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            head, _, size = b["name"].partition("/")
            routine, _, side = head.partition(":")
            learn_path_row(routine)
            size = size.split("/")[0]
            key = (routine, size)
            if key not in order:
                order.append(key)
            t = None
            if not b.get("error_occurred"):
                per = int(size) if routine in PER_VALUE else PER_CALL.get(routine, 1)
                t = b["real_time"] * UNIT[b["time_unit"]] / per
            if b.get("label"):
                labels[routine] = b["label"]
            times.setdefault((routine, size, side), []).append(t)
    counts = {k: len(v) for k, v in times.items()}
    times = {k: (min(x for x in v if x is not None) if any(x is not None for x in v) else None)
             for k, v in times.items()}

    # A fixed order (that of TARGETS, then by size) whatever order the
    # interleaved repetitions ran in.
    rank = {name: i for i, name in enumerate(TARGETS)}
    order.sort(key=lambda k: (rank.get(k[0], len(rank)), k[0], int(k[1]) if k[1].isdigit() else 0))
    rows = [("routine", "size", "ours", "peer", "peer time", "ratio", "target", "met?", "reps")]
    for routine, size in order:
        peer, kind, target = TARGETS.get(routine, ("?", "report", None))
        ours, theirs = times.get((routine, size, "ours")), times.get((routine, size, "peer"))
        shown_size = "%s calls" % size if routine in PER_CALL else "%s values" % size if routine in PER_VALUE else size
        ratio, met, tgt = "n/a", "n/a", "report"
        if ours and theirs:
            if kind == ">=":
                r = theirs / ours
                ratio, met, tgt = "%.2f" % r, "yes" if r >= target else "NO", ">= %g x throughput" % target
            elif kind == "<=":
                r = ours / theirs
                ratio, met, tgt = "%.2f" % r, "yes" if r <= target else "NO", "<= %g x time" % target
            elif kind == "bandwidth":
                pass
            elif kind == "info":
                ratio, met, tgt = "%.2f" % (theirs / ours), "-", "info (throughput)"
            else:
                ratio, met = "%.2f" % (ours / theirs), "-"
        elif kind in (">=", "<="):
            tgt = (">= %g x throughput" if kind == ">=" else "<= %g x time") % target
        elif kind == "bandwidth" and ours:
            ratio, met = "%.0f GB/s" % (int(size) * 1024 / ours / 1e9), "-"
        per = "/call" if routine in PER_CALL else "/value" if routine in PER_VALUE else ""
        reps = str(min(counts.get((routine, size, "ours"), 0), counts.get((routine, size, "peer"), 0))
                   if kind != "bandwidth" else counts.get((routine, size, "ours"), 0))
        shown = "%s [%s]" % (routine, labels[routine]) if routine in labels else routine
        rows.append((shown, shown_size, fmt_time(ours) + per, peer, fmt_time(theirs) + per, ratio, tgt, met, reps))

    if context:
        print("host %s, %s CPUs at %s MHz (Google Benchmark library built as %s)" % (
            context.get("host_name", "?"), context.get("num_cpus", "?"),
            context.get("mhz_per_cpu", "?"), context.get("library_build_type", "?")))
        print("cpu: %s; dispatched path: %s" % (context.get("cpu", "?"), context.get("dispatched path", "?")))
    widths = [max(len(r[c]) for r in rows) for c in range(len(rows[0]))]
    for i, r in enumerate(rows):
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main(sys.argv[1:])
