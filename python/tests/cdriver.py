"""The C side of the bit-identity tests: the very libnuvmath.so the package
carries, called through ctypes as a C host calls it (row-pointer matrices
included), so that each Python function can be compared bit for bit with
its C function on the same input."""
import ctypes
import os

import numpy as np

import nuvmath

PATH = os.path.join(os.path.dirname(nuvmath.__file__), "libnuvmath.so")
# Already loaded by the extension module, with GSL and libm beside it.
lib = ctypes.CDLL(PATH)

D = ctypes.c_double
L = ctypes.c_long
I = ctypes.c_int
DP = ctypes.POINTER(ctypes.c_double)
DPP = ctypes.POINTER(DP)
IP = ctypes.POINTER(ctypes.c_int)


def fn(name, restype, *argtypes):
    f = getattr(lib, name)
    f.restype = restype
    f.argtypes = list(argtypes)
    return f


def bits(x):
    """The float64 bits of x (scalar or array) as uint64, for exact comparison."""
    return np.ascontiguousarray(np.asarray(x, dtype=np.float64)).view(np.uint64)


def same_bits(a, b):
    a = np.asarray(a, dtype=np.float64)
    b = np.asarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(bits(a), bits(b))


class Matrix:
    """A C-contiguous float64 copy of a with its row pointers (double **)."""

    def __init__(self, a, rows=None, cols=None):
        self.a = np.array(a, dtype=np.float64, order="C", copy=True)
        if self.a.ndim == 1:
            self.a = self.a.reshape(rows or 1, cols or self.a.size)
        r = self.a.shape[0]
        self.rowptrs = (DP * max(r, 1))()
        base = self.a.ctypes.data
        for i in range(r):
            self.rowptrs[i] = ctypes.cast(base + i * self.a.strides[0], DP)
        self.ptr = ctypes.cast(self.rowptrs, DPP)


def vec(a, dtype=np.float64):
    """A C-contiguous copy of a and its pointer."""
    v = np.array(a, dtype=dtype, order="C", copy=True)
    ct = D if dtype == np.float64 else I
    return v, v.ctypes.data_as(ctypes.POINTER(ct))
