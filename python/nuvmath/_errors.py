"""Exceptions and the warning category of nuvmath.

The extension module installs the library's error handler once, at import:
every fatal condition of the C library (which would otherwise print its
message and end the process) is recorded on the calling thread, the routine
returns as its header describes, and the Python function raises one of the
classes below with the library's own message, byte for byte, as its text.
"""
import numpy.linalg


class NuvmathError(Exception):
    """Base class of the library's fatal conditions.

    Attributes
    ----------
    message : str
        The library's own text, exactly as it would have printed it.
    routine : str
        The C routine that met the condition ("cholesky", "MatAlloc", ...).
    code : int
        The library's error code (nuvmath_error_code; -1 for a GSL error).
    """

    def __init__(self, message, routine="", code=0):
        super().__init__(message)
        self.message = message
        self.routine = routine
        self.code = code


class NotPositiveDefiniteError(NuvmathError, numpy.linalg.LinAlgError):
    """cholesky: the matrix is not positive definite (code 3)."""


class ZeroPivotColumnError(NuvmathError, numpy.linalg.LinAlgError):
    """The order-five elimination met a zero pivot column (code 2)."""


class NuvmathMemoryError(NuvmathError, MemoryError):
    """An allocation of the library failed (code 1)."""


class DomainError(NuvmathError, ValueError):
    """An argument outside a routine's domain: gser's x < 0, betai's x outside [0, 1] (code 4)."""


class NoConvergenceError(NuvmathError, ArithmeticError):
    """A continued fraction did not converge: betacf (code 5)."""


class GSLError(NuvmathError, ArithmeticError):
    """GSL reported an error inside a library call (GSL's reason and error number in the text)."""


class NuvmathWarning(UserWarning):
    """A condition the library reports and carries on from (text unchanged).

    ludcmp's singular matrix, gammp and gammq on negative arguments, gser's
    and gcf's exhausted iterations, Simpson's rule without convergence and
    InBeta's WARNING989. Filter it with the warnings module.
    """


__all__ = ["NuvmathError", "NotPositiveDefiniteError", "ZeroPivotColumnError", "NuvmathMemoryError",
           "DomainError", "NoConvergenceError", "GSLError", "NuvmathWarning"]
