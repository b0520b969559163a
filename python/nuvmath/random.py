"""MT19937 random numbers: the library's generator objects and its classic stream.

:class:`MT19937` is one generator of the library (a ``nuvmath_mt19937``
object) owned by Python: every draw of the C interface, single or as an
array of any size, gives the bits a C host gets from the same routine on the
same object. It is also a numpy bit generator::

    import numpy, nuvmath.random
    rng = numpy.random.Generator(nuvmath.random.MT19937(2026))
    rng.normal(size=5)           # numpy's distributions, drawn from this stream

Independent streams for parallel work come from :meth:`MT19937.spawn` and
:func:`streams`: the stream of task ``i`` of a run with seed ``s`` is
``MT19937(s)`` advanced by ``(i + 1) * 2**128`` words, whatever the worker,
the chunking or the order in which tasks run (see :func:`streams`).

The module functions (:func:`seed`, :func:`int32`, ... :func:`shufflef`) are
the classic process-wide stream of ``init_genrand``, ``genrand_int32`` and the
rest, the one a C host of the classic interface draws from, behind one lock.

Seeds: an ``int`` in ``[0, 2**32)`` seeds as ``init_genrand`` (numpy's
``RandomState(seed)`` gives the same stream); a non-empty 1-D sequence of such
ints seeds as ``init_by_array`` (as ``RandomState`` does with an array).

``size``: ``None`` returns one Python scalar; an int or a tuple of ints returns
a numpy array of that shape, filled in C-order with the values that as many
single draws would give, the generator left where they would leave it.
``out``: an existing C-contiguous, writeable array of the draw's dtype to fill
instead (its shape is the size; no new memory is touched), returned.
"""

from __future__ import annotations

import operator
import os
import threading

import numpy as np

from . import _core

_c = _core.random

__all__ = [
    "MT19937",
    "streams",
    "seed",
    "seed_array",
    "int32",
    "int31",
    "real1",
    "real2",
    "real3",
    "res53",
    "expondev",
    "gaussdev",
    "normal",
    "shuffle",
    "shufflef",
]

_WORDS = 624
_JUMP_EXPONENT = 128  # one jump: 2**128 words


# ------------------------------------------------------------------ arguments

def _word(value, name):
    """``value`` as an int in [0, 2**32), or TypeError / ValueError naming it."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be an integer, not bool")
    try:
        v = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    if not 0 <= v < 2**32:
        raise ValueError(f"{name} must be in [0, 2**32), got {v}")
    return v


def _key(value, name):
    """A seeding key as a 1-D uint64 array of words below 2**32."""
    a = np.asarray(value)
    if a.ndim == 0:
        raise TypeError(f"{name} must be an int or a 1-D array of ints, not {type(value).__name__}")
    if a.ndim != 1:
        raise ValueError(f"{name} must be an int or a 1-D array of ints, got {a.ndim} dimensions")
    if a.size == 0:
        raise ValueError(f"{name} must not be empty")
    if a.dtype == object:
        words = [_word(v, f"{name}[{i}]") for i, v in enumerate(a.tolist())]
        return np.array(words, dtype=np.uint64)
    if a.dtype.kind not in "iu":
        raise TypeError(f"{name} must hold integers, not {a.dtype}")
    if a.dtype.kind == "i" and a.min() < 0:
        raise ValueError(f"{name} must hold words in [0, 2**32), found {a.min()}")
    if a.max() >= 2**32:
        raise ValueError(f"{name} must hold words in [0, 2**32), found {a.max()}")
    return a.astype(np.uint64)


def _seed_into(stream, value, name="seed"):
    if value is None:
        # Fresh entropy, as numpy does for a missing seed: four words of the
        # operating system's random source through init_by_array.
        stream.seed_array(np.frombuffer(os.urandom(16), dtype=np.uint32).astype(np.uint64))
    elif isinstance(value, (int, np.integer)) and not isinstance(value, (bool, np.bool_)):
        stream.seed(_word(value, name))
    elif isinstance(value, (str, bytes, float, complex, bool, np.bool_, np.floating)):
        raise TypeError(f"{name} must be an int or a 1-D array of ints, not {type(value).__name__}")
    else:
        stream.seed_array(_key(value, name))


def _count(size):
    """(count, shape) for a size argument that is not None."""
    shape = (size,) if not isinstance(size, tuple) else size
    dims = []
    for d in shape:
        if isinstance(d, (bool, np.bool_)):
            raise TypeError("size must be an int or a tuple of ints, not bool")
        try:
            d = operator.index(d)
        except TypeError:
            raise TypeError(f"size must be an int or a tuple of ints, not {type(d).__name__}") from None
        if d < 0:
            raise ValueError(f"size must not be negative, got {d}")
        dims.append(d)
    count = 1
    for d in dims:
        count *= d
    if count >= 2**63:
        raise ValueError(f"size {tuple(dims)} has more than 2**63 elements")
    return count, tuple(dims)


def _draw(lock, single, bulk, size, out=None, dtype=None):
    if out is not None:
        if not isinstance(out, np.ndarray):
            raise TypeError(f"out must be a numpy array, not {type(out).__name__}")
        if out.dtype != dtype:
            raise TypeError(f"out must have dtype {np.dtype(dtype)}, not {out.dtype}")
        if not out.flags.c_contiguous or not out.flags.writeable:
            raise ValueError("out must be C-contiguous and writeable")
        if size is not None and _count(size)[1] != out.shape:
            raise ValueError(f"size {_count(size)[1]} does not match out's shape {out.shape}")
        with lock:
            bulk(out.size, out.reshape(-1))
        return out
    if size is None:
        with lock:
            return single()
    count, shape = _count(size)
    with lock:
        a = bulk(count)
    return a.reshape(shape)


def _inplace_array(a, name="a"):
    if not isinstance(a, np.ndarray):
        raise TypeError(f"{name} must be a numpy array of float64 (it is permuted in place), not {type(a).__name__}")
    if a.dtype != np.float64:
        raise TypeError(f"{name} must have dtype float64 (it is permuted in place), not {a.dtype}")
    if a.ndim != 1:
        raise ValueError(f"{name} must be 1-D, got {a.ndim} dimensions")
    if not a.flags.c_contiguous:
        raise ValueError(f"{name} must be contiguous (it is permuted in place)")
    if not a.flags.writeable:
        raise ValueError(f"{name} is read-only")
    return a


def _jumps(value):
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("jumps must be an integer, not bool")
    try:
        j = operator.index(value)
    except TypeError:
        raise TypeError(f"jumps must be an integer, not {type(value).__name__}") from None
    if j < 0:
        raise ValueError(f"jumps must not be negative, got {j}")
    return j


def _advance_jumps(stream, jumps):
    """Advances stream by jumps * 2**128 words: one library jump of 2**(128 + b)
    words for each set bit b of jumps, so the cost grows with log2(jumps)."""
    b = 0
    while jumps:
        if jumps & 1:
            stream.jump(_JUMP_EXPONENT + b)
        jumps >>= 1
        b += 1


# ------------------------------------------------------------------ the class

class MT19937:
    """An MT19937 generator of the library, also usable as a numpy bit generator.

    Parameters
    ----------
    seed : int, 1-D array of ints, or None
        An int in ``[0, 2**32)`` seeds as ``init_genrand`` (``nuvmath_mt_seed``);
        a non-empty 1-D sequence of such words seeds as ``init_by_array``
        (``nuvmath_mt_seed_array``). ``None`` seeds from the operating system's
        entropy (an unrepeatable stream).

    Raises
    ------
    TypeError
        ``seed`` is not an int, an array of ints or None.
    ValueError
        A word is outside ``[0, 2**32)``, or the key is empty or not 1-D.

    Notes
    -----
    The stream is the published MT19937 sequence: ``MT19937(s)`` draws what
    ``init_genrand(s)`` followed by ``genrand_int32()`` calls gives in C, and
    what numpy's ``RandomState(s)`` gives.

    ``lock`` (a :class:`threading.Lock`) guards the object: every method takes
    it, and numpy's Generator takes it around its draws, so several threads
    may share one object (they then take turns). ``capsule`` is the
    ``"BitGenerator"`` capsule numpy's Generator reads; as numpy's own MT19937
    does, it draws 32 bits as one word, 64 bits as two words (the first one
    high), and a double as :meth:`res53` does.

    A copy (:meth:`copy`, :func:`copy.copy`, :func:`copy.deepcopy`, pickling)
    is an independent generator at the same point of the same stream.
    """

    def __init__(self, seed=None):
        self._stream = _c._Stream()
        self.lock = threading.Lock()
        _seed_into(self._stream, seed)
        self._set_origin()

    # The origin of spawn(): the state at the last seeding or state
    # assignment, and how many children it has handed out since.
    def _set_origin(self):
        self._origin = self._stream.copy()
        self._children = 0

    # ---------------------------------------------------------------- seeding

    def seed(self, seed):
        """Seeds the generator again, as the constructor does (``nuvmath_mt_seed``
        or ``nuvmath_mt_seed_array``); the next draw starts the new stream, and
        :meth:`spawn` starts again from its first child."""
        with self.lock:
            _seed_into(self._stream, seed)
            self._set_origin()

    # ------------------------------------------------------------ numpy's form

    @property
    def capsule(self):
        """The ``"BitGenerator"`` PyCapsule over this object's ``bitgen_t``, for
        numpy's Generator; it keeps the generator alive while it exists."""
        return self._stream.capsule

    @property
    def state(self):
        """The state in numpy's MT19937 form.

        ``{'bit_generator': 'MT19937', 'state': {'key': uint32[624], 'pos': int}}``:
        the 624 words of the current block and the index of the next word to be
        read (624: the block is used up and is renewed at the next draw), the
        form numpy's ``MT19937.state`` gets and sets, so a state moves between
        the two generators both ways (``nuvmath_mt_get_state``,
        ``nuvmath_mt_set_state``). Assigning a state also makes it the origin of
        :meth:`spawn`.

        Raises (on assignment)
        ----------------------
        TypeError
            Not a dict of that form, or a key that is not integer.
        ValueError
            Another bit generator's name, a key not of 624 words, a word outside
            ``[0, 2**32)``, a position outside 0 ... 624, or an all-zero key
            (the generator is then unchanged).
        """
        with self.lock:
            key, pos = self._stream.get_state()
        return {"bit_generator": "MT19937", "state": {"key": key, "pos": int(pos)}}

    @state.setter
    def state(self, value):
        if not isinstance(value, dict):
            raise TypeError(f"state must be a dict, not {type(value).__name__}")
        name = value.get("bit_generator")
        if name != "MT19937":
            raise ValueError(f"state must be for a MT19937 bit generator, got {name!r}")
        inner = value.get("state")
        if not isinstance(inner, dict) or "key" not in inner or "pos" not in inner:
            raise TypeError("state['state'] must be a dict with 'key' and 'pos'")
        key = np.asarray(inner["key"])
        if key.dtype.kind not in "iu":
            raise TypeError(f"state key must hold integers, not {key.dtype}")
        if key.shape != (_WORDS,):
            raise ValueError(f"state key must have shape (624,), got {key.shape}")
        if key.size and (key.min() < 0 or key.max() >= 2**32):
            raise ValueError("state key must hold words in [0, 2**32)")
        try:
            pos = operator.index(inner["pos"])
        except TypeError:
            raise TypeError(f"state pos must be an integer, not {type(inner['pos']).__name__}") from None
        if not 0 <= pos <= _WORDS:
            raise ValueError(f"state pos must be in 0 ... 624, got {pos}")
        with self.lock:
            if self._stream.set_state(key.astype(np.uint32), pos) != 0:
                raise ValueError("state key is all zero: a degenerate MT19937 state")
            self._set_origin()

    # ---------------------------------------------------------------- copying

    def copy(self):
        """An independent generator at the same point of the same stream (and
        with the same spawn origin and count of children handed out)."""
        new = MT19937.__new__(MT19937)
        new.lock = threading.Lock()
        with self.lock:
            new._stream = self._stream.copy()
            new._origin = self._origin.copy()
            new._children = self._children
        return new

    __copy__ = copy

    def __deepcopy__(self, memo):
        return self.copy()

    # Pickling: (constructor, (name,), state), the form numpy's Generator
    # expects of its bit generator when it is pickled itself; the state is the
    # numpy form plus this object's spawn origin and count of children.
    def __reduce__(self):
        with self.lock:
            key, pos = self._stream.get_state()
            okey, opos = self._origin.get_state()
            extra = {"origin": (okey, int(opos)), "children": self._children}
        return (_bit_generator_ctor, ("MT19937",),
                {"bit_generator": "MT19937", "state": {"key": key, "pos": int(pos)}, **extra})

    def __setstate__(self, value):
        self.state = value
        if "origin" in value:
            okey, opos = value["origin"]
            if self._origin.set_state(np.asarray(okey, dtype=np.uint32), int(opos)) != 0:
                raise ValueError("not a pickled nuvmath.random.MT19937")
            self._children = int(value["children"])

    def __repr__(self):
        return f"<nuvmath.random.MT19937 at {id(self):#x}>"

    # ---------------------------------------------------- streams for parallel work

    def jumped(self, jumps=1):
        """A new generator ``jumps * 2**128`` words ahead of this one.

        This object is unchanged. The advance is exact: ``g.jumped(j)`` draws
        what ``g`` would draw after ``j * 2**128`` draws of :meth:`int32`. It is
        made with the library's jump-ahead (``nuvmath_mt_jump``), one jump of
        ``2**(128 + b)`` words for each set bit ``b`` of ``jumps``, a few
        milliseconds each.

        Raises
        ------
        TypeError, ValueError
            ``jumps`` is not an integer, or is negative.
        """
        jumps = _jumps(jumps)
        new = self.copy()
        _advance_jumps(new._stream, jumps)
        new._set_origin()
        return new

    def discard(self, n):
        """Advances this generator by ``n`` words (``0 <= n < 2**64``), as ``n``
        draws of :meth:`int32` would, in time that grows with log n
        (``nuvmath_mt_discard``)."""
        if isinstance(n, (bool, np.bool_)):
            raise TypeError("n must be an integer, not bool")
        n = operator.index(n)
        if not 0 <= n < 2**64:
            raise ValueError(f"n must be in [0, 2**64), got {n}")
        with self.lock:
            self._stream.discard(n)

    def spawn(self, n):
        """``n`` independent child generators, for ``n`` parallel tasks.

        Child ``c`` (``c = 1, 2, 3, ...`` over all the calls on this object) is
        the generator at the origin advanced by ``c * 2**128`` words, the origin
        being the state this object was seeded to or given last (its draws since
        then do not matter). So ``MT19937(s).spawn(n)[i]`` is
        ``MT19937(s).jumped(i + 1)``: it depends only on ``s`` and ``i``, and the
        children never overlap each other or the parent for fewer than
        ``2**128`` draws each. A second call hands out the next ``n`` children,
        never the same ones again.

        Raises
        ------
        TypeError, ValueError
            ``n`` is not an integer, or is negative.
        """
        n = _jumps(n)
        with self.lock:
            first = self._children + 1
            self._children += n
            cursor = self._origin.copy()
        out = []
        if n:
            _advance_jumps(cursor, first)
            for i in range(n):
                if i:
                    cursor.jump(_JUMP_EXPONENT)
                child = MT19937.__new__(MT19937)
                child.lock = threading.Lock()
                child._stream = cursor.copy()
                child._set_origin()
                out.append(child)
        return out

    # ------------------------------------------------------------------ draws

    def int32(self, size=None, out=None):
        """Tempered 32-bit words, 0 ... 4294967295 (``nuvmath_mt_int32``, bulk
        ``nuvmath_mt_fill_int32``). Array dtype uint32."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.int32()
        return _draw(self.lock, s.int32, s.int32_array, size, out, np.uint32)

    def int31(self, size=None, out=None):
        """Words shifted right by one, 0 ... 2147483647 (``nuvmath_mt_int31``).
        Array dtype int64."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.int31()
        return _draw(self.lock, s.int31, s.int31_array, size, out, np.int64)

    def real1(self, size=None, out=None):
        """Doubles on [0, 1]: word / 4294967295 (``nuvmath_mt_real1``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.real1()
        return _draw(self.lock, s.real1, s.real1_array, size, out, np.float64)

    def real2(self, size=None, out=None):
        """Doubles on [0, 1): word * 2**-32 (``nuvmath_mt_real2``, bulk
        ``nuvmath_mt_fill_real2``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.real2()
        return _draw(self.lock, s.real2, s.real2_array, size, out, np.float64)

    def real3(self, size=None, out=None):
        """Doubles on (0, 1): (word + 0.5) * 2**-32 (``nuvmath_mt_real3``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.real3()
        return _draw(self.lock, s.real3, s.real3_array, size, out, np.float64)

    def res53(self, size=None, out=None):
        """Doubles on [0, 1) with 53-bit resolution, two words each
        (``nuvmath_mt_res53``); numpy's ``random()`` on this stream."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.res53()
        return _draw(self.lock, s.res53, s.res53_array, size, out, np.float64)

    def random(self, size=None, out=None):
        """The same as :meth:`res53` (the name numpy uses)."""
        return self.res53(size, out)

    def expondev(self, size=None, out=None):
        """Exponential deviates with mean 1 (``nuvmath_mt_expondev``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.expondev()
        return _draw(self.lock, s.expondev, s.expondev_array, size, out, np.float64)

    def gaussdev(self, size=None, out=None):
        """Standard normal deviates by the polar method (``nuvmath_mt_gaussdev``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.gaussdev()
        return _draw(self.lock, s.gaussdev, s.gaussdev_array, size, out, np.float64)

    def normal(self, size=None, out=None):
        """Standard normal deviates by inversion, one word each
        (``nuvmath_mt_normal``)."""
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return s.normal()
        return _draw(self.lock, s.normal, s.normal_array, size, out, np.float64)

    def bounded(self, range, size=None, out=None):
        """Integers 0 ... range - 1 without bias, for ``1 <= range < 2**32``, by
        rejection (``nuvmath_mt_bounded``); the number of words drawn varies.
        Array dtype uint32."""
        r = _word(range, "range")
        if r == 0:
            raise ValueError("range must be at least 1")
        s = self._stream
        return _draw(self.lock, lambda: s.bounded(r), lambda c, o=None: s.bounded_array(r, c, o), size, out,
                     np.uint32)

    def random_raw(self, size=None, output=True):
        """Raw words as numpy's ``BitGenerator.random_raw`` gives them: uint64
        values below 2**32, one word each. ``output=False`` draws and returns
        None."""
        s = self._stream
        got = _draw(self.lock, s.int32, s.raw_array, size)
        return got if output else None

    def shuffle(self, n):
        """A random permutation of 0 ... n-1 as an int32 array, by Fisher-Yates from
        the top, ``n - 1`` words (``nuvmath_mt_shuffle``); ``n <= 2147483647``."""
        n = _nonnegative(n, "n")
        with self.lock:
            return self._stream.shuffle(n)

    def shufflef(self, a):
        """Permutes the float64 array ``a`` in place, ``len(a) - 1`` words
        (``nuvmath_mt_shufflef``). ``a`` must be a 1-D, contiguous, writeable
        float64 array (no converted copy is made: it would be permuted instead
        of ``a``)."""
        a = _inplace_array(a)
        with self.lock:
            self._stream.shufflef(a)


def _nonnegative(value, name):
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be an integer, not bool")
    try:
        v = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    if v < 0:
        raise ValueError(f"{name} must not be negative, got {v}")
    if v > 2147483647:
        raise ValueError(f"{name} must be at most 2147483647, got {v}")
    return v


def _bit_generator_ctor(name="MT19937"):
    if name != "MT19937":
        raise ValueError(f"not a nuvmath.random bit generator: {name!r}")
    return MT19937(0)


def streams(seed, n, start=0):
    """Generators for tasks ``start ... start + n - 1`` of a run with ``seed``.

    Task ``i``'s generator is ``MT19937(seed)`` advanced by ``(i + 1) * 2**128``
    words, that is ``MT19937(seed).jumped(i + 1)`` and ``MT19937(seed).spawn(N)[i]``
    for any ``N > i``. It depends only on ``seed`` and ``i``: not on the worker
    that makes it, on how the tasks are grouped, or on how many were made
    before, so a worker may make just its own (``streams(seed, 1, start=i)[0]``).
    The streams do not overlap for fewer than ``2**128`` draws each, and task
    streams never meet the stream of ``MT19937(seed)`` itself.

    Cost: ``streams(seed, 1, start=i)`` takes one library jump for each set bit
    of ``i + 1``; each further generator of the same call one jump.

    Raises
    ------
    TypeError, ValueError
        A bad seed (as for :class:`MT19937`), or a negative ``n`` or ``start``.
    """
    n = _jumps(n)
    start = _jumps(start)
    g = MT19937(seed)
    g._children = start
    return g.spawn(n)


# ---------------------------------------------------------- the classic stream

_classic_lock = threading.Lock()


def seed(s):
    """Seeds the classic stream from one word in ``[0, 2**32)`` (``init_genrand``)."""
    s = _word(s, "s")
    with _classic_lock:
        _c._classic_seed(s)


def seed_array(key):
    """Seeds the classic stream from a non-empty 1-D array of words
    (``init_by_array``)."""
    k = _key(key, "key")
    with _classic_lock:
        _c._classic_seed_array(k)


def int32(size=None, out=None):
    """Words of the classic stream (``genrand_int32``); array dtype uint32."""
    return _draw(_classic_lock, _c._classic_int32, _c._classic_int32_array, size, out, np.uint32)


def int31(size=None, out=None):
    """Words shifted right by one (``genrand_int31``); array dtype int64."""
    return _draw(_classic_lock, _c._classic_int31, _c._classic_int31_array, size, out, np.int64)


def real1(size=None, out=None):
    """Doubles on [0, 1] (``genrand_real1``)."""
    return _draw(_classic_lock, _c._classic_real1, _c._classic_real1_array, size, out, np.float64)


def real2(size=None, out=None):
    """Doubles on [0, 1) (``genrand_real2``)."""
    return _draw(_classic_lock, _c._classic_real2, _c._classic_real2_array, size, out, np.float64)


def real3(size=None, out=None):
    """Doubles on (0, 1) (``genrand_real3``)."""
    return _draw(_classic_lock, _c._classic_real3, _c._classic_real3_array, size, out, np.float64)


def res53(size=None, out=None):
    """Doubles on [0, 1) with 53-bit resolution (``genrand_res53``)."""
    return _draw(_classic_lock, _c._classic_res53, _c._classic_res53_array, size, out, np.float64)


def expondev(size=None, out=None):
    """Exponential deviates with mean 1 (``expondev``)."""
    return _draw(_classic_lock, _c._classic_expondev, _c._classic_expondev_array, size, out, np.float64)


def gaussdev(size=None, out=None):
    """Standard normal deviates by the polar method (``gaussdev``)."""
    return _draw(_classic_lock, _c._classic_gaussdev, _c._classic_gaussdev_array, size, out, np.float64)


def normal(size=None, out=None):
    """Standard normal deviates by inversion (``Normal``)."""
    return _draw(_classic_lock, _c._classic_normal, _c._classic_normal_array, size, out, np.float64)


def shuffle(n):
    """A random permutation of 0 ... n-1 from the classic stream (``shuffle``)."""
    n = _nonnegative(n, "n")
    with _classic_lock:
        return _c._classic_shuffle(n)


def shufflef(a):
    """Permutes the 1-D contiguous float64 array ``a`` in place (``shufflef``)."""
    a = _inplace_array(a)
    with _classic_lock:
        _c._classic_shufflef(a)
