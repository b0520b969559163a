"""nuvmath.stats: the thirteen distributions of the library, broadcasting like numpy's ufuncs.

Each distribution is a namespace with pdf, cdf and idf (nuvmath.stats.normal.cdf(m, s, x)):
parameters first, the point x or probability u last, as in C. Also the support
functions log_factorial, log_choose, ingamma, ingamma_p, ingamma_q and inbeta.
"""
from . import _core
from ._export import export

__all__ = export(_core.stats, globals())
del export
