from . import integrate as integrate
from . import linalg as linalg
from . import random as random
from . import rotation as rotation
from . import sort as sort
from . import special as special
from . import stats as stats
from ._errors import DomainError as DomainError
from ._errors import GSLError as GSLError
from ._errors import NoConvergenceError as NoConvergenceError
from ._errors import NotPositiveDefiniteError as NotPositiveDefiniteError
from ._errors import NuvmathError as NuvmathError
from ._errors import NuvmathMemoryError as NuvmathMemoryError
from ._errors import NuvmathWarning as NuvmathWarning
from ._errors import ZeroPivotColumnError as ZeroPivotColumnError

__version__: str
