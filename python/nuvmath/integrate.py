"""nuvmath.integrate: Trapezoid stages, Simpson's rule and Romberg extrapolation of Python callables.
"""
from . import _core
from ._export import export

__all__ = export(_core.integrate, globals())
del export
