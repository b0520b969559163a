"""nuvmath.special: Special functions, broadcasting like numpy's ufuncs.
"""
from . import _core
from ._export import export

__all__ = export(_core.special, globals())
del export
