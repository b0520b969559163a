"""An interpreter as host: Python loads the shared object with dlopen
(ctypes), installs an error handler written in Python that turns the
library's fatal conditions into Python exceptions, and goes on after each;
takes the library's printed output through a sink, reads a warning code, and
has a GSL error inside the library routed to the handler.
Exit status 0 when every check holds."""
import ctypes
import math
import sys

# The host supplies libm and GSL, as a linked program would.
for dep in ("libm.so.6", "libgslcblas.so.0", "libgsl.so.27"):
    ctypes.CDLL(dep, mode=ctypes.RTLD_GLOBAL)
lib = ctypes.CDLL(sys.argv[1])

HANDLER = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int)
lib.nuvmath_set_error_handler.restype = ctypes.c_void_p
lib.nuvmath_set_error_handler.argtypes = [ctypes.c_void_p]
for name in ("gser", "betai"):
    getattr(lib, name).restype = ctypes.c_double
lib.gser.argtypes = [ctypes.c_double] * 2
lib.betai.argtypes = [ctypes.c_double] * 3
DoubleRows = ctypes.POINTER(ctypes.POINTER(ctypes.c_double))
lib.MatAlloc.restype = DoubleRows
lib.MatAlloc.argtypes = [ctypes.c_int, ctypes.c_int]
lib.MatDestroy.argtypes = [ctypes.POINTER(DoubleRows)]
lib.cholesky.argtypes = [DoubleRows, ctypes.c_int, ctypes.POINTER(ctypes.c_double)]
lib.CholeskyGSLDest.argtypes = [DoubleRows, ctypes.c_int]
lib.VecPrint.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_int]


class NuvmathError(Exception):
    pass


pending = []


def on_error(routine, message, code):
    # Nothing may propagate through C frames: keep the error, raise it
    # once the call has returned.
    pending.append(NuvmathError(routine.decode(), message.decode(), code))


def call(fn, *args):
    result = fn(*args)
    if pending:
        raise pending.pop()
    return result


handler = HANDLER(on_error)
assert lib.nuvmath_set_error_handler(ctypes.cast(handler, ctypes.c_void_p)) is None

a = lib.MatAlloc(2, 2)
p = (ctypes.c_double * 2)()
a[0][0], a[0][1], a[1][0], a[1][1] = 1.0, 2.0, 2.0, 1.0
try:
    call(lib.cholesky, a, 2, p)
    raise SystemExit("cholesky of (1 2; 2 1) returned without an error")
except NuvmathError as e:
    assert e.args == ("cholesky", "\nERROR: matrix in cholesky() singular ...", 3), e.args
    assert math.isnan(p[0]) and math.isnan(p[1])
assert lib.nuvmath_last_error() == 3
lib.nuvmath_clear_error()

a[0][0], a[0][1], a[1][0], a[1][1] = 4.0, 2.0, 2.0, 3.0
call(lib.cholesky, a, 2, p)
assert (p[0], p[1]) == (2.0, math.sqrt(2.0)), (p[0], p[1])
lib.MatDestroy(ctypes.byref(a))

try:
    call(lib.MatAlloc, -1, 4)
    raise SystemExit("MatAlloc(-1, 4) returned without an error")
except NuvmathError as e:
    assert e.args[0] == "MatAlloc" and e.args[2] == 1, e.args

try:
    call(lib.gser, 1.0, -1.0)
    raise SystemExit("gser(1, -1) returned without an error")
except NuvmathError as e:
    assert e.args == ("gser", "\n ERROR15: x < 0.0 in routine gser(). \n\n", 4), e.args
assert abs(call(lib.betai, 2.0, 2.0, 0.5) - 0.5) < 1e-15

# A notebook's view: what the library prints, taken by a sink written in
# Python, and the warning left as a code.
SINK = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p)
printed = {1: b"", 2: b""}


def on_output(stream, text, length, data):
    printed[stream] += ctypes.string_at(text, length)


sink = SINK(on_output)
lib.nuvmath_set_output(sink, None)
v = (ctypes.c_double * 2)(1.5, -0.25)
lib.VecPrint(v, 2)
lib.gammp.restype = ctypes.c_double
lib.gammp.argtypes = [ctypes.c_double] * 2
lib.nuvmath_clear_warning()
assert lib.gammp(-1.0, 1.0) == 0.0
assert lib.nuvmath_last_warning() == 2  # nuvmath_warning_invalid_argument
lib.nuvmath_set_output(None, None)
assert printed[1] == b"    0 [  1.50000000e+00 ]\n    1 [ -2.50000000e-01 ]\n\n", printed
assert printed[2] == b"\n ERROR12: Invalid arguments in gammp(). \n", printed

# A GSL error inside the library, routed: an exception instead of an abort.
lib.nuvmath_route_gsl_errors(1)
try:
    c = lib.MatAlloc(2, 2)
    c[0][0], c[0][1], c[1][0], c[1][1] = 1.0, 2.0, 2.0, 1.0
    call(lib.CholeskyGSLDest, c, 2)
    raise SystemExit("CholeskyGSLDest of (1 2; 2 1) returned without an error")
except NuvmathError as e:
    assert e.args[0] == "CholeskyGSLDest" and e.args[2] == 6, e.args
    assert e.args[1].startswith("\n ERROR: GSL error 1 in CholeskyGSLDest(): "), e.args
finally:
    lib.MatDestroy(ctypes.byref(c))
assert lib.nuvmath_route_gsl_errors(0) == 1

assert lib.nuvmath_set_error_handler(None) == ctypes.cast(handler, ctypes.c_void_p).value
print("interpreter recovered from every fatal condition")
