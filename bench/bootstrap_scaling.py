#!/usr/bin/python3
"""Throughput of examples/bootstrap_superpose.py on local Dask clusters of 1, 2, 4 and 8 workers.

For each worker count: a LocalCluster(n_workers=N, threads_per_worker=1) on
loopback, one warm-up run (imports, the jumped stream cached per worker),
then the best of --repeat timed runs of B replicates in tasks of k. Also: the
same replicates in one plain loop without Dask (the work itself), and the
per-task overhead on one worker (B' replicates as B' tasks of one replicate
against 2 tasks). Every timed run is checked against the plain loop's bits.
Prints a Markdown table for docs/benchmarks.md.

  bench/bootstrap_scaling.py [--replicates B] [--chunk k] [--workers 1,2,4,8] [--repeat 3]
"""

import argparse
import concurrent.futures
import importlib.util
import multiprocessing
import os
import pathlib
import platform
import sys
import time

import numpy as np
from distributed import Client, LocalCluster

ROOT = pathlib.Path(__file__).resolve().parents[1]
loader_spec = importlib.util.spec_from_file_location("bootstrap_superpose", ROOT / "examples" / "bootstrap_superpose.py")
bs = importlib.util.module_from_spec(loader_spec)
sys.modules[loader_spec.name] = bs
loader_spec.loader.exec_module(bs)


def cpu_name():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor()


def _plain_block(args):
    seed, points, first, count = args
    P, Q, _, _ = bs.demo_points(seed, points, 0.05)
    t = time.perf_counter()
    bs.replicates(P, Q, seed, first, count)
    return time.perf_counter() - t


def machine_baseline(n, seed, points, total, repeat):
    """Wall time of n plain processes (no Dask) sharing the replicates in
    contiguous blocks: the parallelism the machine itself gives right now."""
    ctx = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(n, mp_context=ctx) as pool:
        list(pool.map(_plain_block, [(seed, points, 0, 10)] * n))  # start and import
        blocks = [(seed, points, a, c) for a, c in bs.chunks(total, -(-total // n))]
        return min(timed(lambda: list(pool.map(_plain_block, blocks)))[0] for _ in range(repeat))


def timed(fn):
    t = time.perf_counter()
    out = fn()
    return time.perf_counter() - t, out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--replicates", type=int, default=100000)
    p.add_argument("--chunk", type=int, default=1000)
    p.add_argument("--workers", default="1,2,4,8")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--points", type=int, default=300)
    p.add_argument("--overhead-replicates", type=int, default=2000)
    a = p.parse_args()
    seed = 20261220
    P, Q, _, _ = bs.demo_points(seed, a.points, 0.05)
    B, k = a.replicates, a.chunk
    ntasks = len(bs.chunks(B, k))

    print(f"CPU: {cpu_name()}, {os.cpu_count()} logical CPUs, {len(os.sched_getaffinity(0))} usable; "
          f"load average {os.getloadavg()[0]:.1f} at start")
    plain = min(timed(lambda: bs.replicates(P, Q, seed, 0, B))[0] for _ in range(max(1, a.repeat - 1)))
    reference = bs.replicates(P, Q, seed, 0, B)
    print(f"plain loop, no Dask: {B} replicates of {a.points} points in {plain:.3f} s "
          f"({1e6 * plain / B:.1f} us per replicate, {B / plain:.0f} replicates/s)")

    rows = []
    for n in [int(w) for w in a.workers.split(",")]:
        with LocalCluster(n_workers=n, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None) as cluster, Client(cluster) as client:
            client.wait_for_workers(n)
            bs.run_bootstrap(client, P, Q, seed, n * k, k, progress=False)  # warm-up
            best = None
            for _ in range(a.repeat):
                t, got = timed(lambda: bs.run_bootstrap(client, P, Q, seed, B, k, progress=False))
                assert got.tobytes() == reference.tobytes(), "bits differ from the plain loop"
                best = t if best is None else min(best, t)
            overhead = None
            if n == 1:
                m = a.overhead_replicates
                t_many = min(timed(lambda: bs.run_bootstrap(client, P, Q, seed, m, 1, progress=False))[0]
                             for _ in range(a.repeat))
                t_few = min(timed(lambda: bs.run_bootstrap(client, P, Q, seed, m, m // 2, progress=False))[0]
                            for _ in range(a.repeat))
                overhead = (t_many - t_few) / (m - 2)
        plain_n = machine_baseline(n, seed, a.points, B, a.repeat)
        rows.append((n, best, overhead, plain_n))
        print(f"  {n} workers: {best:.3f} s; {n} plain processes: {plain_n:.3f} s", flush=True)

    t1 = rows[0][1]
    print()
    print(f"B = {B} replicates of {a.points} points, {ntasks} tasks of {k} replicates "
          f"({1e3 * plain / ntasks:.1f} ms of work each); best of {a.repeat}")
    print()
    p1 = rows[0][3]
    print("| workers | wall time (s) | replicates/s | speed-up | parallel efficiency |"
          " plain processes, no Dask (s) | their efficiency |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for n, t, _, pn in rows:
        print(f"| {n} | {t:.3f} | {B / t:.0f} | {t1 / t:.2f} | {t1 / (n * t):.2f} | {pn:.3f} | {p1 / (n * pn):.2f} |")
    ov = rows[0][2]
    if ov is not None:
        print()
        print(f"per-task overhead on 1 worker: {1e3 * ov:.2f} ms "
              f"({a.overhead_replicates} tasks of 1 replicate against 2 tasks of {a.overhead_replicates // 2})")
        print(f"Dask on 1 worker against the plain loop: {t1 / plain:.3f}x the time")
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
