"""nuvmath.random against the C library it wraps, and against numpy as a black box.

The C side is reached through ctypes on the very libnuvmath.so the package
carries (cdriver), so an object driven from Python and one driven by the C
functions directly must agree word for word and byte for byte.
"""

import copy
import ctypes
import pickle
import threading

import numpy as np
import pytest

import cdriver
import nuvmath.random as nr


# ------------------------------------------------------------ the C oracle

C = cdriver.lib


class CGen(ctypes.Structure):
    """nuvmath_mt19937 as the header lays it out."""
    _fields_ = [("state", ctypes.c_uint32 * 624), ("left", ctypes.c_uint32), ("seeded", ctypes.c_uint32)]


_G = ctypes.POINTER(CGen)
for name, res in [("int32", ctypes.c_ulong), ("int31", ctypes.c_long), ("real1", ctypes.c_double),
                  ("real2", ctypes.c_double), ("real3", ctypes.c_double), ("res53", ctypes.c_double),
                  ("expondev", ctypes.c_double), ("gaussdev", ctypes.c_double), ("normal", ctypes.c_double)]:
    f = getattr(C, "nuvmath_mt_" + name)
    f.argtypes, f.restype = [_G], res
C.nuvmath_mt_seed.argtypes = [_G, ctypes.c_ulong]
C.nuvmath_mt_seed_array.argtypes = [_G, ctypes.POINTER(ctypes.c_ulong), ctypes.c_ulong]
C.nuvmath_mt_bounded.argtypes, C.nuvmath_mt_bounded.restype = [_G, ctypes.c_uint32], ctypes.c_uint32
C.nuvmath_mt_shuffle.argtypes = [_G, ctypes.POINTER(ctypes.c_int), ctypes.c_int]
C.nuvmath_mt_shufflef.argtypes = [_G, ctypes.POINTER(ctypes.c_double), ctypes.c_int]
C.nuvmath_mt_jump.argtypes = [_G, ctypes.c_uint]
C.nuvmath_mt_discard.argtypes = [_G, ctypes.c_uint64]
for name, res in [("genrand_int32", ctypes.c_ulong), ("genrand_int31", ctypes.c_long),
                  ("genrand_real1", ctypes.c_double), ("genrand_real2", ctypes.c_double),
                  ("genrand_real3", ctypes.c_double), ("genrand_res53", ctypes.c_double),
                  ("expondev", ctypes.c_double), ("gaussdev", ctypes.c_double), ("Normal", ctypes.c_double)]:
    getattr(C, name).restype = res
C.init_genrand.argtypes = [ctypes.c_ulong]
C.init_by_array.argtypes = [ctypes.POINTER(ctypes.c_ulong), ctypes.c_ulong]
C.shuffle.argtypes = [ctypes.POINTER(ctypes.c_int), ctypes.c_int]
C.shufflef.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_int]


def c_seeded(seed):
    g = CGen()
    if isinstance(seed, int):
        C.nuvmath_mt_seed(ctypes.byref(g), seed)
    else:
        words = (ctypes.c_ulong * len(seed))(*seed)
        C.nuvmath_mt_seed_array(ctypes.byref(g), words, len(seed))
    return g


def raw(py_gen):
    """The bytes of the Python object's nuvmath_mt19937."""
    return py_gen._stream.raw_bytes()


SEEDS = [5489, 0, 2**32 - 1, [0x123, 0x234, 0x345, 0x456], list(range(700))]

# method, dtype of its arrays, the C call on a CGen
DRAWS = [
    ("int32", np.uint32, lambda g: C.nuvmath_mt_int32(g)),
    ("int31", np.int64, lambda g: C.nuvmath_mt_int31(g)),
    ("real1", np.float64, lambda g: C.nuvmath_mt_real1(g)),
    ("real2", np.float64, lambda g: C.nuvmath_mt_real2(g)),
    ("real3", np.float64, lambda g: C.nuvmath_mt_real3(g)),
    ("res53", np.float64, lambda g: C.nuvmath_mt_res53(g)),
    ("expondev", np.float64, lambda g: C.nuvmath_mt_expondev(g)),
    ("gaussdev", np.float64, lambda g: C.nuvmath_mt_gaussdev(g)),
    ("normal", np.float64, lambda g: C.nuvmath_mt_normal(g)),
    ("bounded", np.uint32, lambda g: C.nuvmath_mt_bounded(g, 1000003)),
]


def call(gen, method, size=None):
    if method == "bounded":
        return gen.bounded(1000003, size)
    return getattr(gen, method)(size)


# ------------------------------------------------------------ published values

def test_published_sequences():
    assert nr.MT19937(5489).int32(5).tolist() == [3499211612, 581869302, 3890346734, 3586334585, 545404204]
    assert nr.MT19937(5489).int32(10000)[-1] == 4123659995
    assert nr.MT19937([0x123, 0x234, 0x345, 0x456]).int32(5).tolist() == [
        1067595299, 955945823, 477289528, 4107218783, 4228976476]
    assert nr.MT19937(np.uint32(7)).int32(3).tolist() == np.random.RandomState(7).randint(
        0, 2**32, 3, dtype=np.uint32).tolist()


# --------------------------------------------------------- bits of the C library

@pytest.mark.parametrize("method,dtype,cdraw", DRAWS, ids=[d[0] for d in DRAWS])
@pytest.mark.parametrize("seed", SEEDS, ids=["5489", "0", "max", "key4", "key700"])
def test_draws_equal_c_calls(method, dtype, cdraw, seed):
    # Singles and arrays in runs that start and end at every kind of place in
    # a block of 624 words; the C object must end where the Python one ends.
    py, c = nr.MT19937(seed), c_seeded(seed)
    for size in [1, None, 622, 624, 625, 0, (3, 7), 2000, None]:
        got = call(py, method, size)
        count = 1 if size is None else int(np.prod(size))
        want = np.array([cdraw(ctypes.byref(c)) for _ in range(count)], dtype=dtype)
        if size is None:
            assert type(got) in (int, float)
            assert np.array([got], dtype=dtype).tobytes() == want.tobytes()
        else:
            assert isinstance(got, np.ndarray) and got.dtype == dtype
            assert got.shape == ((size,) if isinstance(size, int) else size)
            assert got.tobytes() == want.tobytes()
    assert raw(py) == bytes(c)


@pytest.mark.parametrize("method,dtype,cdraw", DRAWS, ids=[d[0] for d in DRAWS])
def test_out_fills_in_place(method, dtype, cdraw):
    g = nr.MT19937(31)
    twin = g.copy()
    out = np.full((4, 250), 7, dtype=dtype)
    kwargs = dict(out=out)
    got = g.bounded(1000003, **kwargs) if method == "bounded" else getattr(g, method)(**kwargs)
    assert got is out
    assert out.tobytes() == call(twin, method, (4, 250)).tobytes()
    assert raw(g) == raw(twin)
    for bad, error in [(np.zeros(3, dtype=np.int16), TypeError), (np.zeros((4, 4), dtype=dtype).T, ValueError),
                       ([0.0], TypeError)]:
        with pytest.raises(error, match="out"):
            g.bounded(5, out=bad) if method == "bounded" else getattr(g, method)(out=bad)
    with pytest.raises(ValueError, match="size"):
        g.bounded(5, 3, out=out) if method == "bounded" else getattr(g, method)(3, out=out)
    assert raw(g) == raw(twin)


FILLS = [("int32", np.uint32, "fill_int32"), ("real1", np.float64, "fill_real1"),
         ("real2", np.float64, "fill_real2"), ("real3", np.float64, "fill_real3"),
         ("res53", np.float64, "fill_res53"), ("expondev", np.float64, "fill_expondev"),
         ("gaussdev", np.float64, "fill_gaussdev"), ("normal", np.float64, "fill_normal")]


@pytest.mark.parametrize("method,dtype,cfill", FILLS, ids=[f[0] for f in FILLS])
def test_long_fills_equal_c_fills(method, dtype, cfill):
    # Long enough to run without the GIL; started inside a block.
    py, c = nr.MT19937(11), c_seeded(11)
    py.int32(5)
    for _ in range(5):
        C.nuvmath_mt_int32(ctypes.byref(c))
    got = getattr(py, method)(50001)
    want = np.empty(50001, dtype=dtype)
    f = getattr(C, "nuvmath_mt_" + cfill)
    f(ctypes.byref(c), want.ctypes.data_as(ctypes.c_void_p), ctypes.c_size_t(len(want)))
    assert got.tobytes() == want.tobytes()
    assert raw(py) == bytes(c)


def test_shuffles_equal_c_calls():
    py, c = nr.MT19937(99), c_seeded(99)
    for n in [0, 1, 2, 10, 1000]:
        got = py.shuffle(n)
        want = (ctypes.c_int * n)()
        C.nuvmath_mt_shuffle(ctypes.byref(c), want, n)
        assert got.dtype == np.intc and got.tolist() == list(want)
        a = np.arange(n, dtype=np.float64) * 0.5 - 3.0
        b = (ctypes.c_double * n)(*a)
        py.shufflef(a)
        C.nuvmath_mt_shufflef(ctypes.byref(c), b, n)
        assert a.tobytes() == bytes(b)
    assert raw(py) == bytes(c)


def test_discard_and_jump_are_the_library_routines():
    py, c = nr.MT19937(3), c_seeded(3)
    py.discard(10**9 + 7)
    C.nuvmath_mt_discard(ctypes.byref(c), 10**9 + 7)
    assert py.int32(700).tobytes() == np.array([C.nuvmath_mt_int32(ctypes.byref(c)) for _ in range(700)],
                                               dtype=np.uint32).tobytes()
    j, c = nr.MT19937(3).jumped(5), c_seeded(3)
    C.nuvmath_mt_jump(ctypes.byref(c), 128)  # 5 = 1 + 4: 2^128 and 2^130 words
    C.nuvmath_mt_jump(ctypes.byref(c), 130)
    assert j.int32(10).tolist() == [C.nuvmath_mt_int32(ctypes.byref(c)) for _ in range(10)]


# ------------------------------------------------------------ the classic stream

CLASSIC = [
    ("int32", np.uint32, C.genrand_int32), ("int31", np.int64, C.genrand_int31),
    ("real1", np.float64, C.genrand_real1), ("real2", np.float64, C.genrand_real2),
    ("real3", np.float64, C.genrand_real3), ("res53", np.float64, C.genrand_res53),
    ("expondev", np.float64, C.expondev), ("gaussdev", np.float64, C.gaussdev),
    ("normal", np.float64, C.Normal),
]


@pytest.mark.parametrize("method,dtype,cdraw", CLASSIC, ids=[d[0] for d in CLASSIC])
def test_classic_stream_is_the_c_stream(method, dtype, cdraw):
    # The module functions and the classic C routines draw from one stream:
    # after the same seeding they agree, and interleaved they continue it.
    f = getattr(nr, method)
    nr.seed(20261220)
    first = f(700)
    single = f()
    C.init_genrand(20261220)
    want = np.array([cdraw() for _ in range(701)], dtype=dtype)
    assert first.tobytes() + np.array([single], dtype=dtype).tobytes() == want.tobytes()
    nr.seed_array([1, 2, 3])
    a = f(5)
    b = np.array([cdraw() for _ in range(5)], dtype=dtype)
    C.init_by_array((ctypes.c_ulong * 3)(1, 2, 3), 3)
    assert a.tobytes() + b.tobytes() == np.array([cdraw() for _ in range(10)], dtype=dtype).tobytes()


def test_classic_shuffles():
    nr.seed(5)
    p = nr.shuffle(50)
    a = np.linspace(0, 1, 33)
    nr.shufflef(a)
    C.init_genrand(5)
    q = (ctypes.c_int * 50)()
    C.shuffle(q, 50)
    b = (ctypes.c_double * 33)(*np.linspace(0, 1, 33))
    C.shufflef(b, 33)
    assert p.tolist() == list(q) and a.tobytes() == bytes(b)


# ------------------------------------------------------------ numpy's state form

@pytest.mark.parametrize("drawn", [0, 1, 623, 624, 625, 5000])
def test_state_round_trips_with_numpy(drawn):
    ours = nr.MT19937(12345)
    ours.int32(drawn)
    theirs = np.random.MT19937()
    theirs.state = ours.state
    assert theirs.random_raw(1500).tobytes() == ours.random_raw(1500).tobytes()
    s = theirs.state
    assert s["bit_generator"] == "MT19937" and set(s["state"]) == {"key", "pos"}
    back = nr.MT19937(0)
    back.state = theirs.state
    assert back.int32(2000).tolist() == theirs.random_raw(2000).tolist()
    st = back.state
    assert st["state"]["key"].dtype == np.uint32 and st["state"]["key"].shape == (624,)
    assert st["state"]["pos"] == theirs.state["state"]["pos"]
    assert np.array_equal(st["state"]["key"], theirs.state["state"]["key"])


def test_state_is_a_copy():
    g = nr.MT19937(1)
    s = g.state
    s["state"]["key"][:] = 0
    assert g.int32() == nr.MT19937(1).int32()


GENERATOR_DRAWS = [
    ("random", dict(size=2000)),
    ("integers", dict(low=0, high=2**32, size=999, dtype=np.uint32)),
    ("integers", dict(low=0, high=2**64, size=999, dtype=np.uint64)),
    ("integers", dict(low=-5, high=17, size=999, dtype=np.int8)),
    ("integers", dict(low=0, high=3, size=999, dtype=np.uint16)),
    ("integers", dict(low=0, high=2, size=999, dtype=bool)),
    ("standard_normal", dict(size=2001)),
    ("standard_exponential", dict(size=2001)),
    ("standard_gamma", dict(shape=0.7, size=999)),
    ("random", dict(size=99, dtype=np.float32)),
    ("choice", dict(a=1000, size=77, replace=False)),
    ("permutation", dict(x=500)),
    ("bytes", dict()),
    ("shuffle", dict()),
    ("binomial", dict(n=40, p=0.3, size=500)),
]


@pytest.mark.parametrize("method,kwargs", GENERATOR_DRAWS, ids=[m for m, _ in GENERATOR_DRAWS])
def test_numpy_generator_draws_as_from_numpy_mt19937(method, kwargs):
    ours = nr.MT19937([7, 8, 9])
    ours.int32(3)  # start inside a block
    theirs = np.random.MT19937()
    theirs.state = ours.state
    results = []
    for bitgen in (ours, theirs):
        args = {"bytes": (33,), "shuffle": (np.arange(300.0),)}.get(method, ())
        got = getattr(np.random.Generator(bitgen), method)(*args, **kwargs)
        results.append(np.asarray(args[0] if method == "shuffle" else got).tobytes())
    assert results[0] == results[1]
    assert ours.state["state"]["pos"] == theirs.state["state"]["pos"]
    assert np.array_equal(ours.state["state"]["key"], theirs.state["state"]["key"])


def test_capsule_keeps_generator_alive():
    g = nr.MT19937(4)
    want = nr.MT19937(4)
    rng = np.random.Generator(g)
    del g
    assert rng.random(5).tobytes() == np.random.Generator(want).random(5).tobytes()


# ------------------------------------------------------------ streams for tasks

def test_spawn_and_streams_are_jumps_from_the_seed():
    parent = nr.MT19937(77)
    parent.int32(1000)  # the parent's own draws do not move its children
    kids = parent.spawn(3) + parent.spawn(2)  # the second call continues
    for i, kid in enumerate(kids):
        want = nr.MT19937(77).jumped(i + 1).int32(50)
        assert kid.int32(50).tobytes() == want.tobytes()
    for start, n in [(0, 5), (3, 2), (4, 1)]:
        got = [s.int32(50).tobytes() for s in nr.streams(77, n, start=start)]
        assert got == [nr.MT19937(77).jumped(start + i + 1).int32(50).tobytes() for i in range(n)]
    # jumped(j) is j single jumps
    g = nr.MT19937(77)
    for _ in range(3):
        g = g.jumped()
    assert g.int32(10).tolist() == nr.MT19937(77).jumped(3).int32(10).tolist()
    assert nr.MT19937(77).jumped(0).int32(5).tolist() == nr.MT19937(77).int32(5).tolist()


@pytest.mark.parametrize("drawn", [0, 5, 623, 624])
def test_jumped_like_numpy_and_exact(drawn):
    ours = nr.MT19937(2024)
    ours.int32(drawn)
    theirs = np.random.MT19937()
    theirs.state = ours.state
    for jumps in (1, 2):
        mimic, want = ours.jumped(jumps, like_numpy=True), theirs.jumped(jumps)
        assert mimic.state["state"]["pos"] == want.state["state"]["pos"]
        assert np.array_equal(mimic.state["state"]["key"], want.state["state"]["key"])
        assert mimic.random_raw(700).tolist() == want.random_raw(700).tolist()
    # The exact jump is 2**128 words: as two jumps of 2**127 (the library's
    # jump of any power of two), and not numpy's stream.
    half = ours.copy()
    half._stream.jump(127)
    half._stream.jump(127)
    exact = ours.jumped().int32(700).tolist()
    assert exact == half.int32(700).tolist()
    assert exact != theirs.jumped().random_raw(700).tolist()


def test_state_assignment_is_a_new_origin():
    g = nr.MT19937(5)
    g.spawn(4)
    h = nr.MT19937(6)
    g.state = h.state
    assert g.spawn(1)[0].int32(5).tolist() == h.jumped(1).int32(5).tolist()


# ------------------------------------------------------------ copies and pickling

@pytest.mark.parametrize("duplicate", [lambda g: g.copy(), copy.copy, copy.deepcopy,
                                       lambda g: pickle.loads(pickle.dumps(g))],
                         ids=["copy", "copy.copy", "deepcopy", "pickle"])
def test_copies_are_independent(duplicate):
    g = nr.MT19937([1, 2])
    g.int32(100)
    g.spawn(2)
    d = duplicate(g)
    assert d is not g and d.lock is not g.lock
    a = d.int32(1000)
    assert g.int32(1000).tobytes() == a.tobytes()  # d's draws did not move g
    assert raw(d) == raw(g)
    assert d.spawn(1)[0].int32(9).tolist() == g.spawn(1)[0].int32(9).tolist()
    assert d.spawn(1)[0].int32(9).tolist() == nr.MT19937([1, 2]).jumped(4).int32(9).tolist()


def test_generator_over_us_pickles():
    rng = np.random.Generator(nr.MT19937(3))
    rng.random(7)
    again = pickle.loads(pickle.dumps(rng))
    assert again.random(10).tobytes() == rng.random(10).tobytes()


# ------------------------------------------------------------ threads

def test_threads_share_one_generator_through_its_lock():
    g = nr.MT19937(8)
    got = [None] * 8

    def work(i):
        got[i] = np.concatenate([np.atleast_1d(g.int32(None if j % 2 else 1 + j)) for j in range(200)])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    drawn = np.sort(np.concatenate(got))
    total = len(drawn)
    assert np.array_equal(drawn, np.sort(nr.MT19937(8).int32(total)))  # nothing lost or drawn twice
    assert g.int32() == nr.MT19937(8).int32(total + 1)[-1]


# ------------------------------------------------------------ bad input

BAD_SEEDS = [(-1, ValueError), (2**32, ValueError), (1.5, TypeError), ("7", TypeError), (True, TypeError),
             ([], ValueError), ([[1, 2]], ValueError), ([-1], ValueError), ([2**32], ValueError),
             ([1.0], TypeError), ([1, "a"], TypeError), (object(), TypeError), ({1: 2}, TypeError)]


@pytest.mark.parametrize("seed,error", BAD_SEEDS, ids=[repr(s) for s, _ in BAD_SEEDS])
def test_bad_seeds(seed, error):
    with pytest.raises(error, match="seed"):
        nr.MT19937(seed)
    g = nr.MT19937(1)
    with pytest.raises(error):
        g.seed(seed)
    assert g.int32() == nr.MT19937(1).int32()


def _state(key=None, pos=0, name="MT19937"):
    return {"bit_generator": name, "state": {"key": np.arange(1, 625, dtype=np.uint32) if key is None else key,
                                              "pos": pos}}


BAD_STATES = [
    ("a", TypeError), (_state(name="PCG64"), ValueError), ({"bit_generator": "MT19937"}, TypeError),
    (_state(pos=-1), ValueError), (_state(pos=625), ValueError), (_state(pos=1.0), TypeError),
    (_state(key=np.zeros(624, np.uint32)), ValueError), (_state(key=np.arange(623)), ValueError),
    (_state(key=np.full(624, 0.5)), TypeError), (_state(key=np.full(624, 2**32)), ValueError),
    (_state(key=np.full(624, -1)), ValueError),
]


@pytest.mark.parametrize("state,error", BAD_STATES, ids=[str(i) for i in range(len(BAD_STATES))])
def test_bad_states_leave_the_generator_unchanged(state, error):
    g = nr.MT19937(2)
    g.int32(5)
    with pytest.raises(error, match="state"):
        g.state = state
    assert g.int32(3).tolist() == nr.MT19937(2).int32(8)[5:].tolist()


BAD_CALLS = [
    (lambda g: g.int32(-1), ValueError, "size"), (lambda g: g.real2(1.5), TypeError, "size"),
    (lambda g: g.res53((2, -3)), ValueError, "size"), (lambda g: g.shuffle(-1), ValueError, "n"),
    (lambda g: g.shuffle(2**31), ValueError, "n"), (lambda g: g.bounded(0), ValueError, "range"),
    (lambda g: g.bounded(2**32), ValueError, "range"), (lambda g: g.jumped(-1), ValueError, "jumps"),
    (lambda g: g.jumped(1.0), TypeError, "jumps"), (lambda g: g.spawn(-2), ValueError, "jumps|n"),
    (lambda g: g.discard(-1), ValueError, "n"), (lambda g: g.discard(2**64), ValueError, "n"),
    (lambda g: g.shufflef([1.0, 2.0]), TypeError, "a"),
    (lambda g: g.shufflef(np.arange(4)), TypeError, "float64"),
    (lambda g: g.shufflef(np.zeros((2, 2))), ValueError, "1-D"),
    (lambda g: g.shufflef(np.zeros(8)[::2]), ValueError, "contiguous"),
    (lambda g: g.shufflef(np.frombuffer(bytes(64))), ValueError, "read-only"),
]


@pytest.mark.parametrize("bad,error,text", BAD_CALLS, ids=[str(i) for i in range(len(BAD_CALLS))])
def test_bad_calls_raise_and_draw_nothing(bad, error, text):
    g = nr.MT19937(3)
    with pytest.raises(error, match=text):
        bad(g)
    assert g.int32() == nr.MT19937(3).int32()


def test_bad_classic_calls():
    for bad, error in [(lambda: nr.seed(-1), ValueError), (lambda: nr.seed_array([]), ValueError),
                       (lambda: nr.int32(-1), ValueError), (lambda: nr.shufflef(np.arange(3)), TypeError),
                       (lambda: nr.shuffle(2.0), TypeError)]:
        with pytest.raises(error):
            bad()


# ------------------------------------------------------------ documentation

def test_every_public_name_documented():
    # As the package's own check does for the other modules: a call line,
    # parameters, returns and the C function, for the functions and for each
    # public method of the class.
    missing = []
    for name in nr.__all__:
        obj = getattr(nr, name)
        subs = [obj] + ([getattr(obj, n) for n in dir(obj) if not n.startswith("_") and callable(getattr(obj, n))]
                        if isinstance(obj, type) else [])
        for f in subs:
            doc = f.__doc__ or ""
            if not all(part in doc for part in ("Parameters", "Returns", "C function")):
                missing.append(f"{name}.{f.__name__}")
    assert not missing, missing
