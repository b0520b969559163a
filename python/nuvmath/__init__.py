"""nuvmath for Python: the nuvmath C library on numpy arrays.

Families: nuvmath.linalg, nuvmath.rotation, nuvmath.special, nuvmath.stats,
nuvmath.integrate, nuvmath.sort, nuvmath.random. Every function returns the
bits its C function returns on the same input. Arrays are float64 (int where
the C routine takes int): other real dtypes and non-contiguous arrays are
converted (copied), and shapes, dimensions, dtypes and sizes are checked
before any C call (TypeError, ValueError naming the argument).

Importing the package installs the library's error handler: a fatal
condition of the library raises an exception (see nuvmath.NuvmathError and
its subclasses) instead of ending the process; conditions the library
reports and carries on from become NuvmathWarning; what it prints goes to
sys.stdout and sys.stderr.
"""
from ._errors import (DomainError, GSLError, NoConvergenceError, NotPositiveDefiniteError,  # noqa: F401
                      NuvmathError, NuvmathMemoryError, NuvmathWarning, ZeroPivotColumnError)
from . import _core  # noqa: F401  (installs the error handler)
from . import linalg, rotation, special, stats, integrate, sort, random  # noqa: F401

__version__ = "1.0.0"

__all__ = ["linalg", "rotation", "special", "stats", "integrate", "sort", "random",
           "NuvmathError", "NotPositiveDefiniteError", "ZeroPivotColumnError", "NuvmathMemoryError",
           "DomainError", "NoConvergenceError", "GSLError", "NuvmathWarning"]
