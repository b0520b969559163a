#!/usr/bin/python3
# Long-stream oracles and the jump's timing against numpy, through the shared
# object as a Python host loads it (ctypes; numpy from Debian's python3-numpy).
#
# Oracle: nuvmath_mt_discard(g, n) leaves g exactly as n draws do, for counts
# up to 10^8 at offsets chosen by a fixed-seed generator; the n draws are made
# by nuvmath_mt_fill_int32 in pieces (the tests hold it equal to single draws).
# Timing: nuvmath_mt_jump(g, 128) and nuvmath_mt_jump_numpy(g, 1) against
# numpy's MT19937.jumped(), interleaved, best of several rounds.
# Usage: bench/streams_vs_numpy.py path/to/libnuvmath.so
import ctypes
import sys
import time

import numpy as np

ctypes.CDLL("libgslcblas.so.0", mode=ctypes.RTLD_GLOBAL)
ctypes.CDLL("libgsl.so.27", mode=ctypes.RTLD_GLOBAL)
lib = ctypes.CDLL(sys.argv[1])


class Generator(ctypes.Structure):
    _fields_ = [("state", ctypes.c_uint32 * 624), ("left", ctypes.c_uint32), ("seeded", ctypes.c_uint32)]


G = ctypes.POINTER(Generator)
lib.nuvmath_mt_seed.argtypes = [G, ctypes.c_ulong]
lib.nuvmath_mt_discard.argtypes = [G, ctypes.c_uint64]
lib.nuvmath_mt_jump.argtypes = [G, ctypes.c_uint]
lib.nuvmath_mt_jump_numpy.argtypes = [G, ctypes.c_uint]
lib.nuvmath_mt_fill_int32.argtypes = [G, ctypes.c_void_p, ctypes.c_size_t]


def same(a, b):
    return bytes(a) == bytes(b)


def oracle():
    pick = np.random.Generator(np.random.PCG64(20261221))
    buf = np.empty(1 << 20, dtype=np.uint32)
    counts = [10 ** 8, 10 ** 8 - 1, 99999937, 5 * 10 ** 7 + 311, 12345678, 10 ** 7, 5123456]
    for n in counts:
        g = Generator()
        lib.nuvmath_mt_seed(ctypes.byref(g), int(pick.integers(1, 2 ** 32)))
        offset = int(pick.integers(0, 625))
        lib.nuvmath_mt_fill_int32(ctypes.byref(g), buf.ctypes.data, offset)
        jumped = Generator.from_buffer_copy(g)
        t = time.perf_counter()
        lib.nuvmath_mt_discard(ctypes.byref(jumped), n)
        t = time.perf_counter() - t
        rest = n
        while rest:
            k = min(rest, buf.size)
            lib.nuvmath_mt_fill_int32(ctypes.byref(g), buf.ctypes.data, k)
            rest -= k
        ok = same(g, jumped)
        print("discard(%d) at offset %d equals %d draws: %s (%.2f ms)" % (n, offset, n, "yes" if ok else "NO", t * 1e3))
        if not ok:
            return False
    return True


def timing(rounds=9):
    bits = np.random.MT19937(1234)
    g = Generator()
    lib.nuvmath_mt_seed(ctypes.byref(g), 1234)
    best = {"nuvmath_mt_jump(g, 128)": 1e9, "nuvmath_mt_jump_numpy(g, 1)": 1e9, "numpy MT19937.jumped()": 1e9}
    for _ in range(rounds):
        for name in best:
            t = time.perf_counter()
            if name.startswith("nuvmath_mt_jump("):
                lib.nuvmath_mt_jump(ctypes.byref(g), 128)
            elif name.startswith("nuvmath_mt_jump_numpy"):
                lib.nuvmath_mt_jump_numpy(ctypes.byref(g), 1)
            else:
                bits = bits.jumped()
            best[name] = min(best[name], time.perf_counter() - t)
    ref = best["numpy MT19937.jumped()"]
    for name, t in best.items():
        print("%-30s %7.3f ms  (%.2f x numpy's time)" % (name, t * 1e3, t / ref))


if __name__ == "__main__":
    ok = oracle()
    timing()
    sys.exit(0 if ok else 1)
