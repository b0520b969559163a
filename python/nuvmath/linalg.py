"""nuvmath.linalg: Linear algebra on float64 matrices: products, LU, order-five elimination, Cholesky,
symmetric log-determinant, symmetric eigen-decomposition, SVDs, pseudo-inverse,
eigen-inverse and reconstruction, norms and printing.
"""
from . import _core
from ._export import export

__all__ = export(_core.linalg, globals())
del export
