#!/usr/bin/python3
"""Bootstrap of a 3-D superposition on a Dask cluster, the same bits on any number of workers.

The demo's job at scale. Two point sets -- made as the C demo (examples/demo.c)
makes them, or read from files of x y z rows -- are superposed B times, each
time on a bootstrap resample: n point pairs drawn with replacement from the n
pairs, centred, superposed by the nearest proper rotation, with the RMSD after
superposition and the rotation angle recorded. The B replicates run as Dask
tasks of k replicates each, on a LocalCluster of N single-threaded worker
processes (the default) or on an existing scheduler (--scheduler).

Reproducible bit for bit: replicate r draws the words r*n ... r*n + n - 1 of
one stream, the bootstrap stream of the seed (nuvmath.random.streams(seed, 1)[0],
the seed's generator jumped 2**128 words ahead, so it never meets the stream
that made the point sets), pair j of it being pair int(u_j * n) for the j-th
of those uniforms u_j on [0, 1). A task of replicates a ... a + k - 1 puts its
copy of the stream at word a*n (MT19937.discard, logarithmic in the distance)
and draws from there. So every replicate's values depend only on the seed, the
data and r: not on the worker, the number of workers, the task size k, the
order in which tasks finish, or on a task run twice after a worker was lost.
The results are put back in replicate order, and the summary is computed from
them alone.

  bootstrap_superpose.py [--replicates B] [--chunk k] [--workers N | --scheduler ADDR]
                         [--seed S] [--points N] [--sigma S] [--input FILE [--target FILE]]
                         [--plot FILE.png] [--save FILE.npy] [--no-progress]
"""

from __future__ import annotations

import argparse
import hashlib
import math
import os
import sys
import threading
import uuid

import numpy as np

import nuvmath.random
import nuvmath.rotation

HALF_WIDTH = 10.0  # the demo's points are uniform in a cube of this half-width
QUANTITIES = ("RMSD", "angle (deg)")
PROG = "bootstrap_superpose"


class UsageError(Exception):
    """A bad argument or input file: reported in one line, exit status 2."""


# ------------------------------------------------------------------ the data

def axis_angle_matrix(k, t):
    """R = cos(t) I + sin(t) [k]x + (1 - cos(t)) k k^T, as the demo forms it."""
    c, s = math.cos(t), math.sin(t)
    C = 1.0 - c
    return np.array([
        [c + k[0] * k[0] * C, k[0] * k[1] * C - k[2] * s, k[0] * k[2] * C + k[1] * s],
        [k[1] * k[0] * C + k[2] * s, c + k[1] * k[1] * C, k[1] * k[2] * C - k[0] * s],
        [k[2] * k[0] * C - k[1] * s, k[2] * k[1] * C + k[0] * s, c + k[2] * k[2] * C],
    ])


def demo_points(seed, n, sigma, X=None):
    """The demo's two point sets from the stream of MT19937(seed) (the classic
    stream after init_genrand(seed)): n reference points uniform in the cube
    (unless X is given), a random axis and angle, and the rotated copy with
    Gaussian noise of deviation sigma per coordinate. Returns X, Y, axis, angle."""
    g = nuvmath.random.MT19937(seed)
    if X is None:
        X = HALF_WIDTH * (2.0 * g.real2((n, 3)) - 1.0)
    while True:
        axis = np.array([g.gaussdev() for _ in range(3)])
        length = math.sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2])
        if length >= 1e-3:
            break
    axis = axis / length
    angle = 0.2 + 2.7 * g.real2()  # radians, away from 0 and pi
    R = axis_angle_matrix(axis, angle)
    # y_i = R x_i (InvRotVec), then the noise, point after point, x, y, z.
    Y = nuvmath.rotation.rotate(X, R, inverse=True)
    Y += sigma * g.gaussdev(Y.shape)
    return X, Y, axis, angle


def read_points(path):
    """Rows of three numbers (x y z) separated by white space; blank lines and
    lines starting with '#' are skipped. UsageError names the file and line."""
    rows = []
    try:
        with open(path, encoding="utf-8") as f:
            for lineno, line in enumerate(f, 1):
                text = line.strip()
                if not text or text.startswith("#"):
                    continue
                fields = text.split()
                if len(fields) != 3:
                    raise UsageError(f"{path}:{lineno}: expected 3 numbers (x y z), found {len(fields)} fields")
                try:
                    row = [float(v) for v in fields]
                except ValueError:
                    raise UsageError(f"{path}:{lineno}: not a number in {text!r}") from None
                if not all(math.isfinite(v) for v in row):
                    raise UsageError(f"{path}:{lineno}: coordinates must be finite, got {text!r}")
                rows.append(row)
    except OSError as e:
        raise UsageError(f"{path}: {e.strerror}") from None
    except UnicodeDecodeError:
        raise UsageError(f"{path}: not a text file") from None
    if len(rows) < 3:
        raise UsageError(f"{path}: needs at least 3 points, found {len(rows)}")
    return np.array(rows, dtype=np.float64)


# ----------------------------------------------------------- the replicates

def superpose(P, Q):
    """(RMSD after superposition, rotation angle in degrees) for the point pairs
    P[i] -> Q[i], both centred first: the rotation is the nearest proper
    rotation to the cross-covariance, as in the demo."""
    R, _, rmsd_after = nuvmath.rotation.superpose(P, Q)
    _, angle = nuvmath.rotation.axis_angle(R)
    return rmsd_after, angle * (180.0 / math.pi)


def bootstrap_stream(seed):
    """The stream the resampling draws from: task 0 of the seed's streams."""
    return nuvmath.random.streams(seed, 1)[0]


def replicates(P, Q, seed, first, count, stream=None):
    """Replicates first ... first + count - 1: a (count, 2) float64 array of
    RMSD and angle, row i for replicate first + i. Replicate r resamples with
    the words r*n ... r*n + n - 1 of the bootstrap stream."""
    n = len(P)
    g = (stream or bootstrap_stream(seed)).copy()
    g.discard(first * n)
    out = np.empty((count, 2), dtype=np.float64)
    for i in range(count):
        idx = (g.real2(n) * n).astype(np.intp)  # int part of u * n, 0 ... n - 1
        out[i] = superpose(P[idx], Q[idx])
    return out


# Each worker process keeps the jumped stream of the last seed it saw, so a
# task pays one discard, not a jump and a discard.
_stream_cache = {}


def run_task(data, seed, first, count):
    """One Dask task: the replicates of one chunk (see replicates())."""
    P, Q = data
    g = _stream_cache.get(seed)
    if g is None:
        _stream_cache.clear()
        g = _stream_cache[seed] = bootstrap_stream(seed)
    return first, replicates(P, Q, seed, first, count, stream=g)


def chunks(total, k):
    """(first, count) of each task: tasks of k replicates, the last one shorter
    when k does not divide the total."""
    return [(a, min(k, total - a)) for a in range(0, total, k)]


def run_bootstrap(client, P, Q, seed, total, k, progress=True, on_done=None, timeout=None):
    """Runs the replicates on the client's cluster; a (total, 2) array in
    replicate order, whatever order the tasks finish in. on_done(tasks_done,
    tasks) is called after each task's result arrives; timeout (seconds) bounds
    the whole run (TimeoutError)."""
    from distributed import as_completed

    if total < 1:
        raise UsageError(f"the number of replicates must be at least 1, got {total}")
    if k < 1:
        raise UsageError(f"the chunk size must be at least 1, got {k}")
    [data] = client.scatter([(P, Q)], broadcast=True, hash=False)
    run = uuid.uuid4().hex[:12]
    futures = [client.submit(run_task, data, seed, a, c, key=f"replicates-{a}-{run}")
               for a, c in chunks(total, k)]
    out = np.empty((total, 2), dtype=np.float64)
    bar = None
    if progress:
        from tqdm import tqdm
        bar = tqdm(total=total, unit="replicate", unit_scale=True, desc=PROG, file=sys.stderr, smoothing=0.1)
    expired = threading.Event()

    def expire():
        expired.set()
        client.cancel(futures)

    timer = None
    if timeout is not None:
        timer = threading.Timer(timeout, expire)
        timer.daemon = True
        timer.start()
    try:
        for done, fut in enumerate(as_completed(futures, loop=client.loop), 1):
            if expired.is_set():
                raise TimeoutError(f"the replicates did not finish within {timeout} s")
            first, values = fut.result()
            out[first:first + len(values)] = values
            if bar is not None:
                bar.update(len(values))
            if on_done is not None:
                on_done(done, len(futures))
    finally:
        if timer is not None:
            timer.cancel()
        if bar is not None:
            bar.close()
        client.cancel(futures + [data])
    return out


# -------------------------------------------------------------------- report

def summary(values, level=0.95):
    """Per quantity: (mean, bootstrap standard error = standard deviation of the
    replicates, lower and upper percentile of the central `level` interval)."""
    lo, hi = 100.0 * (1.0 - level) / 2.0, 100.0 * (1.0 + level) / 2.0
    rows = []
    for j in range(values.shape[1]):
        v = values[:, j]
        se = float(np.std(v, ddof=1)) if len(v) > 1 else float("nan")
        p = np.percentile(v, [lo, hi])
        rows.append((float(np.mean(v)), se, float(p[0]), float(p[1])))
    return rows


def digest(values):
    """A short hash of every replicate's bits, in replicate order."""
    return hashlib.sha256(np.ascontiguousarray(values, dtype="<f8").tobytes()).hexdigest()[:16]


def print_summary(values, level, out=sys.stdout):
    pct = f"{100 * level:g}% percentile interval"
    print(f"{'quantity':<12} {'mean':>14} {'std. error':>14}   {pct}", file=out)
    for name, (mean, se, lo, hi) in zip(QUANTITIES, summary(values, level)):
        print(f"{name:<12} {mean:14.9f} {se:14.9f}   [{lo:.9f}, {hi:.9f}]", file=out)
    print(f"replicates digest: {digest(values)} (sha256 of the {len(values)} x 2 values, replicate order)", file=out)


def plot(values, path, level):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 2, figsize=(10, 4))
    for ax, name, v, (mean, se, lo, hi) in zip(axes, QUANTITIES, values.T, summary(values, level)):
        ax.hist(v, bins=80, color="#4477aa")
        for x in (lo, hi):
            ax.axvline(x, color="#cc6677", linestyle="--")
        ax.axvline(mean, color="black")
        ax.set_xlabel(name)
        ax.set_ylabel("replicates")
        ax.set_title(f"{name}: mean {mean:.5g}, s.e. {se:.3g}")
    fig.suptitle(f"{len(values)} bootstrap replicates; dashed: {100 * level:g}% percentile interval")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


# ---------------------------------------------------------------------- main

def parse_args(argv):
    p = argparse.ArgumentParser(prog=PROG, description=__doc__.split("\n\n")[0])
    p.add_argument("-B", "--replicates", type=int, default=100000, help="bootstrap replicates (default 100000)")
    p.add_argument("-k", "--chunk", type=int, default=1000, help="replicates per task (default 1000)")
    p.add_argument("-N", "--workers", type=int, default=None,
                   help="worker processes of the local cluster (default: the CPUs available, at most 8)")
    p.add_argument("--scheduler", metavar="ADDR", help="use the existing scheduler at ADDR (tcp://host:port)")
    p.add_argument("--connect-timeout", type=float, default=10.0, metavar="SECONDS",
                   help="how long to try reaching --scheduler (default 10)")
    p.add_argument("--seed", type=int, default=20261220, help="seed of the point sets and the resampling (default 20261220)")
    p.add_argument("--points", type=int, default=300, help="points the demo makes, 3 ... 1000000 (default 300)")
    p.add_argument("--sigma", type=float, default=0.05, help="noise per coordinate, > 0 (default 0.05)")
    p.add_argument("--input", metavar="FILE", help="reference points, x y z rows (instead of the demo's cube)")
    p.add_argument("--target", metavar="FILE",
                   help="with --input: the second point set, row i paired with row i (default: the demo's rotated noisy copy)")
    p.add_argument("--level", type=float, default=0.95, help="percentile interval level (default 0.95)")
    p.add_argument("--plot", metavar="FILE.png", help="write histograms of both quantities")
    p.add_argument("--save", metavar="FILE.npy", help="write the replicates (B x 2: RMSD, angle in degrees)")
    p.add_argument("--no-progress", action="store_true", help="no progress bar")
    a = p.parse_args(argv)
    if a.replicates < 1:
        raise UsageError(f"--replicates must be at least 1, got {a.replicates}")
    if a.chunk < 1:
        raise UsageError(f"--chunk must be at least 1, got {a.chunk}")
    if a.workers is not None and a.workers < 1:
        raise UsageError(f"--workers must be at least 1, got {a.workers}")
    if a.workers is not None and a.scheduler:
        raise UsageError("--workers and --scheduler exclude each other (the scheduler has its own workers)")
    if not 0 <= a.seed < 2**32:
        raise UsageError(f"--seed must be in [0, 2**32), got {a.seed}")
    if not 3 <= a.points <= 1000000:
        raise UsageError(f"--points must be in 3 ... 1000000, got {a.points}")
    if not (a.sigma > 0 and math.isfinite(a.sigma)):
        raise UsageError(f"--sigma must be positive and finite, got {a.sigma}")
    if not 0 < a.level < 1:
        raise UsageError(f"--level must be between 0 and 1, got {a.level}")
    if a.target and not a.input:
        raise UsageError("--target needs --input")
    return a


def make_data(a):
    """(P, Q, description) from the arguments."""
    if a.input:
        X = read_points(a.input)
        if a.target:
            Y = read_points(a.target)
            if len(Y) != len(X):
                raise UsageError(f"{a.target}: {len(Y)} points, but {a.input} has {len(X)}")
            return X, Y, f"{len(X)} point pairs from {a.input} and {a.target}"
        X, Y, _, _ = demo_points(a.seed, len(X), a.sigma, X=X)
        return X, Y, f"{len(X)} points from {a.input}, rotated copy with noise sigma {a.sigma:g} (seed {a.seed})"
    X, Y, _, _ = demo_points(a.seed, a.points, a.sigma)
    return X, Y, f"{a.points} points as the demo makes them (seed {a.seed}, noise sigma {a.sigma:g})"


def default_workers():
    try:
        cpus = len(os.sched_getaffinity(0))
    except AttributeError:
        cpus = os.cpu_count() or 1
    return max(1, min(8, cpus))


def connect(a):
    """(client, cluster or None). Errors reaching a scheduler become UsageError."""
    from distributed import Client, LocalCluster

    if a.scheduler:
        try:
            return Client(a.scheduler, timeout=a.connect_timeout, set_as_default=False), None
        except (OSError, TimeoutError, ValueError) as e:
            raise UsageError(f"cannot reach the scheduler at {a.scheduler}: {e}") from None
    n = a.workers or default_workers()
    cluster = LocalCluster(n_workers=n, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None)
    try:
        return Client(cluster, set_as_default=False), cluster
    except BaseException:
        cluster.close()
        raise


def main(argv=None):
    try:
        a = parse_args(sys.argv[1:] if argv is None else argv)
        P, Q, what = make_data(a)
        full_rmsd, full_angle = superpose(P, Q)
        client, cluster = connect(a)
        try:
            nworkers = len(client.scheduler_info()["workers"])
            ntasks = len(chunks(a.replicates, a.chunk))
            print(f"{PROG}: {what}")
            print(f"  {a.replicates} replicates in {ntasks} tasks of {a.chunk} on {nworkers} workers"
                  f" ({'scheduler ' + a.scheduler if a.scheduler else 'local cluster'})")
            print(f"  full data: RMSD {full_rmsd:.9f}, rotation angle {full_angle:.9f} deg", flush=True)
            values = run_bootstrap(client, P, Q, a.seed, a.replicates, a.chunk, progress=not a.no_progress)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
        print()
        print_summary(values, a.level)
        if a.save:
            np.save(a.save, values)
            print(f"replicates written to {a.save}")
        if a.plot:
            plot(values, a.plot, a.level)
            print(f"histograms written to {a.plot}")
        return 0
    except UsageError as e:
        print(f"{PROG}: error: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
else:
    # Imported (by a test, or a host's own script): workers cannot import this
    # file by name, so its functions travel to them by value.
    import cloudpickle
    cloudpickle.register_pickle_by_value(sys.modules[__name__])
