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

import contextlib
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

    Returns
    -------
    MT19937
        A seeded generator (never an unseeded one).

    Raises
    ------
    TypeError
        ``seed`` is not an int, an array of ints or None.
    ValueError
        A word is outside ``[0, 2**32)``, or the key is empty or not 1-D.

    C function: nuvmath_mt_seed (an int), nuvmath_mt_seed_array (a key); the
    draws are the nuvmath_mt_ routines on this object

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
        """seed(seed)

        Seeds the generator again, as the constructor does: the next draw starts
        the new stream, and :meth:`spawn` starts again from its first child.

        Parameters
        ----------
        seed : int, 1-D array of ints, or None
            As for :class:`MT19937`.

        Returns
        -------
        None

        Raises
        ------
        TypeError, ValueError
            As for :class:`MT19937`; the generator is then unchanged.

        C function: nuvmath_mt_seed (an int), nuvmath_mt_seed_array (a key)
        """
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
        """copy()

        An independent generator at the same point of the same stream, with the
        same spawn origin and count of children handed out, and a lock of its own.

        Parameters
        ----------
        (none)

        Returns
        -------
        MT19937

        C function: none (a copy of the nuvmath_mt19937 object, as memcpy in C)
        """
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

    def jumped(self, jumps=1, *, like_numpy=False):
        """jumped(jumps=1, *, like_numpy=False)

        A new generator ``jumps * 2**128`` words ahead of this one, which is
        unchanged. The advance is exact: ``g.jumped(j)`` draws what ``g`` would
        draw after ``j * 2**128`` draws of :meth:`int32`. It takes one library
        jump of ``2**(128 + b)`` words for each set bit ``b`` of ``jumps``.

        numpy's ``MT19937.jumped()`` is not this stream: it advances the window
        of the 624 words last made by 2**128 words but stores it back rotated,
        so the stream that follows is a valid MT19937 stream, not the one 2**128
        draws ahead (the two agree only from a used-up block). ``like_numpy=True``
        reproduces numpy's ``jumped(jumps)`` state bit for bit instead.

        Parameters
        ----------
        jumps : int, optional
            How many jumps of 2**128 words, at least 0 (default 1).
        like_numpy : bool, optional
            True: numpy's transformation of the state, for hosts that must
            reproduce numpy's jumped streams (``nuvmath_mt_jump_numpy``).

        Returns
        -------
        MT19937
            Its spawn origin is its own starting state.

        Raises
        ------
        TypeError, ValueError
            ``jumps`` is not an integer, or is negative.

        C function: nuvmath_mt_jump (like_numpy: nuvmath_mt_jump_numpy)
        """
        jumps = _jumps(jumps)
        new = self.copy()
        if like_numpy:
            while jumps:
                step = min(jumps, 2**32 - 1)
                new._stream.jump_numpy(step)
                jumps -= step
        else:
            _advance_jumps(new._stream, jumps)
        new._set_origin()
        return new

    def discard(self, n):
        """discard(n)

        Advances this generator by ``n`` words, as ``n`` draws of :meth:`int32`
        would, in time that grows with log n.

        Parameters
        ----------
        n : int
            Words to skip, 0 <= n < 2**64.

        Returns
        -------
        None

        Raises
        ------
        TypeError, ValueError
            ``n`` is not an integer or is out of range.

        C function: nuvmath_mt_discard
        """
        if isinstance(n, (bool, np.bool_)):
            raise TypeError("n must be an integer, not bool")
        n = operator.index(n)
        if not 0 <= n < 2**64:
            raise ValueError(f"n must be in [0, 2**64), got {n}")
        with self.lock:
            self._stream.discard(n)

    def spawn(self, n):
        """spawn(n)

        ``n`` independent child generators, one for each of ``n`` parallel tasks.

        Child ``c`` (``c = 1, 2, 3, ...`` counted over all the calls on this
        object) is the origin advanced by ``c * 2**128`` words, the origin being
        the state this object was seeded to or given last (its draws since then
        do not matter). So ``MT19937(s).spawn(n)[i]`` is
        ``MT19937(s).jumped(i + 1)``: it depends only on ``s`` and ``i``, and the
        children overlap neither each other nor the parent unless one of them
        draws 2**128 words. A second call hands out the next ``n`` children,
        never the same ones again. Cost: one jump per child, plus one per set
        bit of the first child's number.

        Parameters
        ----------
        n : int
            How many children, at least 0.

        Returns
        -------
        list of MT19937

        Raises
        ------
        TypeError, ValueError
            ``n`` is not an integer, or is negative.

        C function: nuvmath_mt_jump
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

    def bounded(self, range, size=None, out=None):
        r = _word(range, "range")
        if r == 0:
            raise ValueError("range must be at least 1")
        s = self._stream
        return _draw(self.lock, lambda: s.bounded(r), lambda c, o=None: s.bounded_array(r, c, o), size, out,
                     np.uint32)

    def random_raw(self, size=None, output=True):
        """random_raw(size=None, output=True)

        Raw words, as numpy's ``BitGenerator.random_raw`` gives them: values
        below 2**32 as uint64, one word each.

        Parameters
        ----------
        size : None, int or tuple of ints, optional
            None: one word as a Python int; otherwise the shape of the array.
        output : bool, optional
            False: draw and return None.

        Returns
        -------
        int, numpy.ndarray of uint64, or None

        C function: nuvmath_mt_int32
        """
        s = self._stream
        got = _draw(self.lock, s.int32, s.raw_array, size)
        return got if output else None

    def shuffle(self, n):
        """shuffle(n)

        A random permutation of 0 ... n-1, by Fisher-Yates from the top, n - 1
        real2 uniforms (none for n <= 1).

        Parameters
        ----------
        n : int
            0 <= n <= 2147483647.

        Returns
        -------
        numpy.ndarray of intc (C int), shape (n,)

        Raises
        ------
        TypeError, ValueError
            ``n`` is not an integer or is out of range.

        C function: nuvmath_mt_shuffle
        """
        n = _nonnegative(n, "n")
        with self.lock:
            return self._stream.shuffle(n)

    def shufflef(self, a):
        """shufflef(a)

        Permutes the entries of ``a`` in place, bit for bit, with len(a) - 1
        real2 uniforms (none for len(a) <= 1).

        Parameters
        ----------
        a : numpy.ndarray of float64
            1-D, C-contiguous and writeable, at most 2147483647 entries. It is
            never converted: a converted copy would be permuted instead of it.

        Returns
        -------
        None

        Raises
        ------
        TypeError
            ``a`` is not a float64 array.
        ValueError
            ``a`` is not 1-D, not contiguous, read-only, or too long.

        C function: nuvmath_mt_shufflef
        """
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
    """streams(seed, n, start=0)

    Generators for tasks ``start ... start + n - 1`` of a run with ``seed``.

    Task ``i``'s generator is ``MT19937(seed)`` advanced by ``(i + 1) * 2**128``
    words, that is ``MT19937(seed).jumped(i + 1)`` and ``MT19937(seed).spawn(N)[i]``
    for any ``N > i``. It depends only on ``seed`` and ``i``: not on the worker
    that makes it, on how the tasks are grouped, or on how many were made
    before, so a worker may make just its own (``streams(seed, 1, start=i)[0]``).
    The streams do not overlap for fewer than ``2**128`` draws each, and task
    streams never meet the stream of ``MT19937(seed)`` itself.

    Cost: ``streams(seed, 1, start=i)`` takes one library jump for each set bit
    of ``i + 1``; each further generator of the same call one jump.

    Parameters
    ----------
    seed : int or 1-D array of ints
        The run's seed, as for :class:`MT19937` (None gives an unrepeatable run).
    n : int
        How many task generators, at least 0.
    start : int, optional
        The first task's number (default 0).

    Returns
    -------
    list of MT19937
        Element ``j`` is task ``start + j``'s generator.

    Raises
    ------
    TypeError, ValueError
        A bad seed (as for :class:`MT19937`), or a negative ``n`` or ``start``.

    C function: nuvmath_mt_seed or nuvmath_mt_seed_array, then nuvmath_mt_jump
    """
    n = _jumps(n)
    start = _jumps(start)
    g = MT19937(seed)
    g._children = start
    return g.spawn(n)


# ---------------------------------------------------------- the classic stream

# The classic stream is locked in the compiled layer (the package's lock of
# process-wide state), one call at a time.
_classic_lock = contextlib.nullcontext()


def seed(s):
    """seed(s)

    Seeds the classic process-wide stream from one word.

    Parameters
    ----------
    s : int
        In [0, 2**32).

    Returns
    -------
    None

    Raises
    ------
    TypeError, ValueError
        ``s`` is not an integer or is out of range.

    C function: init_genrand
    """
    s = _word(s, "s")
    _c._classic_seed(s)


def seed_array(key):
    """seed_array(key)

    Seeds the classic process-wide stream from an array of words.

    Parameters
    ----------
    key : 1-D array or sequence of ints
        Non-empty, every word in [0, 2**32).

    Returns
    -------
    None

    Raises
    ------
    TypeError, ValueError
        Not integers, empty, not 1-D, or a word out of range.

    C function: init_by_array
    """
    k = _key(key, "key")
    _c._classic_seed_array(k)


def shuffle(n):
    """shuffle(n)

    A random permutation of 0 ... n-1 from the classic process-wide stream.

    Parameters
    ----------
    n : int
        0 <= n <= 2147483647.

    Returns
    -------
    numpy.ndarray of intc (C int), shape (n,)

    Raises
    ------
    TypeError, ValueError
        ``n`` is not an integer or is out of range.

    C function: shuffle
    """
    n = _nonnegative(n, "n")
    return _c._classic_shuffle(n)


def shufflef(a):
    """shufflef(a)

    Permutes ``a`` in place with the classic process-wide stream.

    Parameters
    ----------
    a : numpy.ndarray of float64
        1-D, C-contiguous and writeable (never converted).

    Returns
    -------
    None

    Raises
    ------
    TypeError, ValueError
        As for :meth:`MT19937.shufflef`.

    C function: shufflef
    """
    a = _inplace_array(a)
    _c._classic_shufflef(a)


# ------------------------------------------------- the draws, object and classic

# name, dtype of arrays, Python scalar, C routine on an object, its bulk form
# (None: a loop of single calls in C), classic C routine, what it draws.
_DRAWS = [
    ("int32", np.uint32, "int", "nuvmath_mt_int32", "nuvmath_mt_fill_int32", "genrand_int32",
     "Tempered 32-bit words of the stream, 0 ... 4294967295: one word each."),
    ("int31", np.int64, "int", "nuvmath_mt_int31", None, "genrand_int31",
     "Words shifted right by one bit, 0 ... 2147483647: one word each."),
    ("real1", np.float64, "float", "nuvmath_mt_real1", "nuvmath_mt_fill_real1", "genrand_real1",
     "Doubles on [0, 1]: the word times 1/4294967295, one word each."),
    ("real2", np.float64, "float", "nuvmath_mt_real2", "nuvmath_mt_fill_real2", "genrand_real2",
     "Doubles on [0, 1): the word times 2**-32 (exact), one word each."),
    ("real3", np.float64, "float", "nuvmath_mt_real3", "nuvmath_mt_fill_real3", "genrand_real3",
     "Doubles on (0, 1): (word + 0.5) times 2**-32, one word each."),
    ("res53", np.float64, "float", "nuvmath_mt_res53", "nuvmath_mt_fill_res53", "genrand_res53",
     "Doubles on [0, 1) with 53-bit resolution, two words each (27 and 26 high bits)."),
    ("expondev", np.float64, "float", "nuvmath_mt_expondev", "nuvmath_mt_fill_expondev", "expondev",
     "Exponential deviates with mean 1: -log(u) of a real2 uniform u, drawn again while u is 0."),
    ("gaussdev", np.float64, "float", "nuvmath_mt_gaussdev", "nuvmath_mt_fill_gaussdev", "gaussdev",
     "Standard normal deviates by Marsaglia's polar method, two real2 uniforms per attempt."),
    ("normal", np.float64, "float", "nuvmath_mt_normal", None, "Normal",
     "Standard normal deviates by inversion (Odeh and Evans), one real2 uniform each."),
]

_SIZE_DOC = """size : None, int or tuple of ints, optional
    None (the default): one draw, returned as a Python {scalar}. Otherwise the
    shape of an array of draws, filled in C order with the values as many
    single draws give; the generator is left where they would leave it.
out : numpy.ndarray of {dtype}, optional
    A C-contiguous, writeable array to fill instead of a new one (its shape is
    the size; a size given as well must equal it)."""

_RETURNS_DOC = """{scalar} or numpy.ndarray of {dtype}
    The draws (out itself when it is given)."""

_RAISES_DOC = """TypeError
    size is not an int or a tuple of ints; out is not an array of {dtype}.
ValueError
    A negative dimension; out not C-contiguous, read-only, or of another shape."""


def _draw_doc(call, summary, scalar, dtype, cname, extra=""):
    dtype = np.dtype(dtype).name
    return (f"{call}\n\n{summary}\n\nParameters\n----------\n{extra}"
            f"{_SIZE_DOC.format(scalar=scalar, dtype=dtype)}\n\n"
            f"Returns\n-------\n{_RETURNS_DOC.format(scalar=scalar, dtype=dtype)}\n\n"
            f"Raises\n------\n{_RAISES_DOC.format(dtype=dtype)}\n\nC function: {cname}\n")


def _c_names(single, bulk):
    return f"{single} (arrays: {bulk})" if bulk else f"{single} (arrays: a loop of it in C)"


def _object_draw(name, dtype, scalar, single_c, bulk_c, summary):
    single = getattr(_c._Stream, name)
    bulk = getattr(_c._Stream, name + "_array")

    def draw(self, size=None, out=None):
        s = self._stream
        if size is None and out is None:
            with self.lock:
                return single(s)
        return _draw(self.lock, lambda: single(s), lambda n, o=None: bulk(s, n, o), size, out, dtype)

    draw.__name__ = name
    draw.__qualname__ = f"MT19937.{name}"
    draw.__doc__ = _draw_doc(f"{name}(size=None, out=None)", summary, scalar, dtype, _c_names(single_c, bulk_c))
    return draw


def _classic_draw(name, dtype, scalar, classic_c, summary):
    single = getattr(_c, f"_classic_{name}")
    bulk = getattr(_c, f"_classic_{name}_array")

    def draw(size=None, out=None):
        if size is None and out is None:
            return single()
        return _draw(_classic_lock, single, bulk, size, out, dtype)

    draw.__name__ = name
    draw.__qualname__ = name
    draw.__doc__ = _draw_doc(f"{name}(size=None, out=None)", summary + " From the classic process-wide stream.",
                             scalar, dtype, f"{classic_c} (arrays: a loop of it in C)")
    return draw


for _name, _dtype, _scalar, _single_c, _bulk_c, _classic_c, _summary in _DRAWS:
    setattr(MT19937, _name, _object_draw(_name, _dtype, _scalar, _single_c, _bulk_c, _summary))
    globals()[_name] = _classic_draw(_name, _dtype, _scalar, _classic_c, _summary)
del _name, _dtype, _scalar, _single_c, _bulk_c, _classic_c, _summary

MT19937.bounded.__doc__ = _draw_doc(
    "bounded(range, size=None, out=None)",
    "Integers 0 ... range - 1 without bias, by an exact rejection method: the number of words each takes varies.",
    "int", np.uint32, "nuvmath_mt_bounded (arrays: nuvmath_mt_fill_bounded)",
    extra="range : int\n    1 <= range < 2**32.\n")
