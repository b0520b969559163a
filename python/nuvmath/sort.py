"""nuvmath.sort: In-place sorts of float64 arrays (with an optional companion), extremes and scalar helpers.
"""
from . import _core
from ._export import export

__all__ = export(_core.sort, globals())
del export
