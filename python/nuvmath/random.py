"""nuvmath.random: MT19937 generators (see the random family's documentation)."""
from . import _core
from ._export import export

__all__ = export(_core.random, globals())
del export
