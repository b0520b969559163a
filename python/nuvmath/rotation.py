"""nuvmath.rotation: 3x3 rotations: the nearest proper rotation, the rotation check, axis and angle,
rotations of 3-vectors and superposition of two point sets.
"""
from . import _core
from ._export import export

__all__ = export(_core.rotation, globals())
del export
