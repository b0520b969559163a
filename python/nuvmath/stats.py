"""nuvmath.stats: the thirteen distributions of the library, broadcasting like numpy's ufuncs.

Each distribution is a namespace with pdf, cdf and idf (nuvmath.stats.normal.cdf(m, s, x)):
parameters first, the point x or probability u last, as in C. Beside them the
accurate forms of nuvmath_ext.h: sf and isf (the upper tail, computed directly,
and its inverse), pdf_accurate, cdf_accurate and idf_accurate, and the accurate
ratios gamma_p, gamma_q, gamma_p_inv, gamma_q_inv, beta_i, beta_ic, beta_i_inv and
beta_ic_inv. Also the support functions log_factorial, log_choose, ingamma,
ingamma_p, ingamma_q and inbeta.
"""
from . import _core
from ._export import export

__all__ = export(_core.stats, globals())
del export
