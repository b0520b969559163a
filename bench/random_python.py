#!/usr/bin/python3
"""nuvmath.random against numpy's generators, side by side, best of several interleaved runs.

Rows: 10**7 32-bit words (a new array, and into an existing one with out=)
against numpy's RandomState.randint(0, 2**32, dtype=uint32) and
Generator(MT19937).integers; 10**6 doubles on [0, 1) and normal deviates;
one single draw; numpy's Generator on our bit generator against numpy's own
MT19937 (the capsule's draws); a jump and a spawn of 8 children against numpy's
MT19937.jumped(). Pin it with taskset; prints a Markdown table.
"""

import os
import sys
import time

import numpy as np

import nuvmath.random as nr

REPEAT = 7


def best(fn, repeat=REPEAT):
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return min(times)


def per_call(fn, calls=100000):
    def loop():
        for _ in range(calls):
            fn()
    return best(loop, 5) / calls


def cpu_name():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "?"


def main():
    g = nr.MT19937(1)
    rs = np.random.RandomState(1)
    npg = np.random.Generator(np.random.MT19937(1))
    ours_gen = np.random.Generator(nr.MT19937(1))
    n = 10**7
    buf = np.empty(n, np.uint32)
    m = 10**6
    rows = []

    def row(what, ours, theirs, peer):
        rows.append((what, ours, theirs, peer))

    row("10^7 words, new array: int32(10**7)", best(lambda: g.int32(n)),
        best(lambda: rs.randint(0, 2**32, n, dtype=np.uint32)), "RandomState.randint(0, 2**32, uint32)")
    row("10^7 words into out=", best(lambda: g.int32(out=buf)),
        best(lambda: rs.randint(0, 2**32, n, dtype=np.uint32)), "RandomState.randint(0, 2**32, uint32)")
    row("10^7 words, new array: int32(10**7)", best(lambda: g.int32(n)),
        best(lambda: npg.integers(0, 2**32, n, dtype=np.uint32)), "Generator(MT19937).integers(uint32)")
    row("10^6 doubles: real2(10**6)", best(lambda: g.real2(m)), best(lambda: rs.random_sample(m)),
        "RandomState.random_sample (53-bit)")
    row("10^6 doubles: res53(10**6)", best(lambda: g.res53(m)), best(lambda: rs.random_sample(m)),
        "RandomState.random_sample (53-bit)")
    row("10^6 normals: gaussdev(10**6)", best(lambda: g.gaussdev(m)), best(lambda: rs.standard_normal(m)),
        "RandomState.standard_normal (polar)")
    row("one draw: real2()", per_call(g.real2), per_call(rs.random_sample), "RandomState.random_sample()")
    row("Generator over ours: random(10**6)", best(lambda: ours_gen.random(m)), best(lambda: npg.random(m)),
        "Generator(numpy MT19937).random")
    row("Generator over ours: standard_normal(10**6)", best(lambda: ours_gen.standard_normal(m)),
        best(lambda: npg.standard_normal(m)), "Generator(numpy MT19937).standard_normal")
    base = np.random.MT19937(1)
    row("jumped()", best(lambda: g.jumped(), 5), best(lambda: base.jumped(), 5), "numpy MT19937.jumped()")
    def chain8():
        b, out = base, []
        for _ in range(8):
            b = b.jumped()
            out.append(b)
        return out

    row("spawn(8)", best(lambda: nr.MT19937(1).spawn(8), 3), best(chain8, 3),
        "numpy: 8 chained jumped()")

    print(f"CPU: {cpu_name()}; affinity {sorted(os.sched_getaffinity(0))}; numpy {np.__version__}; "
          f"Python {sys.version.split()[0]}; best of {REPEAT}")
    print()
    print("| what | nuvmath.random | numpy | numpy call | ratio (numpy / ours) |")
    print("|---|---:|---:|---|---:|")
    for what, ours, theirs, peer in rows:
        unit, scale = ("us", 1e6) if max(ours, theirs) < 1e-3 else ("ms", 1e3)
        print(f"| {what} | {ours * scale:.3g} {unit} | {theirs * scale:.3g} {unit} | {peer} | {theirs / ours:.2f} |")


if __name__ == "__main__":
    main()
