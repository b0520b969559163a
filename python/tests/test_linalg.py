"""nuvmath.linalg and the 3x3 routines of nuvmath.rotation: the same bits as
the C functions on the same input (called through ctypes with row-pointer
matrices), shapes, bad input and the fatal conditions as exceptions."""
import ctypes
import math
import warnings

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st
from hypothesis.extra import numpy as hnp

import nuvmath
from nuvmath import linalg, rotation

import cdriver as c
from cdriver import D, DP, DPP, I, IP, Matrix, fn, same_bits, vec

ELEM = st.floats(-8, 8, width=64)


def mats(n, m=None):
    return hnp.arrays(np.float64, (n, m or n), elements=ELEM)


SIZES = st.integers(1, 9)


def spd(a):
    n = a.shape[0]
    return a @ a.T + n * np.eye(n)


@settings(max_examples=25)
@given(data=st.data())
def test_products(data):
    m, k, n = data.draw(SIZES), data.draw(SIZES), data.draw(SIZES)
    a, b = data.draw(mats(m, k)), data.draw(mats(k, n))
    C = Matrix(np.zeros((m, n)))
    fn("MatMultGen", None, DPP, DPP, I, I, DPP, I)(C.ptr, Matrix(a).ptr, m, k, Matrix(b).ptr, n)
    assert same_bits(linalg.matmul(a, b), C.a)
    # the in-place form gives the same bits
    if m == k == n:
        A = Matrix(a)
        fn("MatMultGenIp", None, DPP, I, I, DPP, I)(A.ptr, k, m, Matrix(b).ptr, n)
        assert same_bits(A.a, C.a)
    at = data.draw(mats(m, k))
    C2 = Matrix(np.zeros((k, n)))
    bt = data.draw(mats(m, n))
    fn("MatTransMultGen", None, DPP, DPP, I, I, DPP, I)(C2.ptr, Matrix(at).ptr, m, k, Matrix(bt).ptr, n)
    assert same_bits(linalg.matmul_tn(at, bt), C2.a)
    s1, s2 = data.draw(mats(n)), data.draw(mats(n))
    C3 = Matrix(np.zeros((n, n)))
    fn("MatMultSym", None, DPP, DPP, DPP, I)(C3.ptr, Matrix(s1).ptr, Matrix(s2).ptr, n)
    assert same_bits(linalg.matmul_sym(s1, s2), C3.a)
    fn("MatMultSymDiag", None, DPP, DPP, DPP, I)(C3.ptr, Matrix(s1).ptr, Matrix(s2).ptr, n)
    assert same_bits(linalg.matmul_sym_diag(s1, s2), C3.a)
    assert same_bits(linalg.matmul_sym_diag(s1, np.diag(s2)), C3.a)
    sv, svp = vec(data.draw(hnp.arrays(np.float64, (k,), elements=ELEM)))
    C4 = Matrix(np.zeros((m, n)))
    fn("MatMultGenUSVOp", None, DPP, DPP, DP, DPP, I, I, I)(C4.ptr, Matrix(a).ptr, svp, Matrix(b).ptr, m, k, n)
    assert same_bits(linalg.usv(a, sv, b), C4.a)
    # norms
    b2 = data.draw(mats(m, k))
    for name, py in [("MatFrobNorm", linalg.frob_diff), ("MatDiff", linalg.mean_abs_diff)]:
        assert same_bits(py(a, b2), fn(name, D, DPP, DPP, I, I)(Matrix(a).ptr, Matrix(b2).ptr, m, k))
    assert same_bits(linalg.trace(s1), fn("MatTrace", D, DPP, I)(Matrix(s1).ptr, n))
    assert same_bits(linalg.identity_distance(s1), fn("FrobDiffNormIdentMat", D, DPP, I)(Matrix(s1).ptr, n))
    for tol in (0.5, 10.0):
        assert linalg.is_offdiag_zero(s1, tol) == bool(fn("TestZeroOffDiag", I, DPP, I, D)(Matrix(s1).ptr, n, tol))
        assert linalg.is_identity(s1, tol) == bool(fn("TestIdentMat", I, DPP, I, D)(Matrix(s1).ptr, n, tol))


@settings(max_examples=25)
@given(data=st.data())
def test_lu_inverse_cholesky(data):
    n = data.draw(SIZES)
    a = data.draw(mats(n)) + 20 * np.eye(n)
    A = Matrix(a)
    idx, idxp = vec(np.zeros(n), np.intc)
    d = ctypes.c_double()
    fn("ludcmp", None, DPP, I, IP, ctypes.POINTER(D))(A.ptr, n, idxp, ctypes.byref(d))
    lu, index, dd = linalg.lu_factor(a)
    assert same_bits(lu, A.a) and np.array_equal(index, idx) and index.dtype == np.intc and dd == d.value
    b, bp = vec(data.draw(hnp.arrays(np.float64, (n,), elements=ELEM)))
    x = linalg.lu_solve(lu, index, b)
    fn("lubksb", None, DPP, I, IP, DP)(A.ptr, n, idxp, bp)
    assert same_bits(x, b)
    B = np.stack([b, 2 * b + 1], axis=1)
    X = linalg.lu_solve(lu, index, B)
    assert same_bits(X[:, 1], linalg.lu_solve(lu, index, B[:, 1]))
    Y = Matrix(np.zeros((n, n)))
    fn("matinv", None, DPP, DPP, I, IP)(Matrix(a).ptr, Y.ptr, n, idxp)
    assert same_bits(linalg.matinv(a), Y.a)
    s = spd(data.draw(mats(n)))
    S = Matrix(s)
    p, pp = vec(np.zeros(n))
    fn("cholesky", None, DPP, I, DP)(S.ptr, n, pp)
    L = linalg.cholesky(s)
    assert same_bits(np.diag(L), p) and same_bits(np.tril(L, -1), np.tril(S.a, -1))
    assert same_bits(linalg.logdet_sym(s), fn("MatSymLnDet", D, DPP, I)(Matrix(s).ptr, n))


@settings(max_examples=20)
@given(data=st.data())
def test_order_five(data):
    a = data.draw(mats(5)) + 50 * np.eye(5)
    b = data.draw(hnp.arrays(np.float64, (5,), elements=ELEM))
    A5 = ctypes.c_double * 25
    ca, cb = A5(*a.ravel()), (D * 5)(*b)
    fn("gepp", None, ctypes.c_void_p, DP)(ctypes.addressof(ca), cb)
    assert same_bits(linalg.solve5(a, b), np.array(cb[:]))
    ca, ci = A5(*a.ravel()), A5()
    fn("mipp", None, ctypes.c_void_p, ctypes.c_void_p)(ctypes.addressof(ca), ctypes.addressof(ci))
    assert same_bits(linalg.inv5(a), np.array(ci[:]).reshape(5, 5))
    ca, perm = A5(*a.ravel()), (I * 5)()
    fn("lupp", None, ctypes.c_void_p, IP)(ctypes.addressof(ca), perm)
    lu, p = linalg.lu_factor5(a)
    assert same_bits(lu, np.array(ca[:]).reshape(5, 5)) and list(p) == list(perm)
    cb = (D * 5)(*b)
    fn("sslu", None, ctypes.c_void_p, IP, DP)(ctypes.addressof(ca), perm, cb)
    assert same_bits(linalg.lu_solve5(lu, p, b), np.array(cb[:]))


@pytest.mark.parametrize("sort", [0, 1, 2, -1])
@settings(max_examples=10)
@given(data=st.data())
def test_eigen_svd(sort, data):
    n = data.draw(SIZES)
    a = data.draw(mats(n))
    s = a + a.T
    w, wp = vec(np.zeros(n))
    V = Matrix(np.zeros((n, n)))
    fn("EigenGSL", None, DPP, I, DP, DPP, I)(Matrix(s).ptr, n, wp, V.ptr, sort)
    pw, pv = linalg.eigh(s, sort)
    assert same_bits(pw, w) and same_bits(pv, V.a)
    fn("EigenGSLDest", None, DPP, I, DP, DPP, I)(Matrix(s).ptr, n, wp, V.ptr, sort)
    assert same_bits(pw, w) and same_bits(pv, V.a)
    fn("EigenvalsGSL", None, DPP, I, DP)(Matrix(s).ptr, n, wp)
    assert same_bits(linalg.eigvalsh(s), w)
    fn("EigenvalsGSLDest", None, DPP, I, DP)(Matrix(s).ptr, n, wp)
    assert same_bits(linalg.eigvalsh(s, sorted=False), w)
    for name, method in [("svdGSLDest", "golub-reinsch"), ("svdGSLJacobiDest", "jacobi")]:
        U, V = Matrix(a), Matrix(np.zeros((n, n)))
        fn(name, I, DPP, I, DP, DPP)(U.ptr, n, wp, V.ptr)
        pu, ps, pvv = linalg.svd(a, method)
        assert same_bits(pu, U.a) and same_bits(ps, w) and same_bits(pvv, V.a)
    Y = Matrix(np.zeros((n, n)))
    fn("PseudoinvSymGSL", None, DPP, DPP, I, D)(Matrix(a).ptr, Y.ptr, n, 1e-3)
    assert same_bits(linalg.pinv_sym(a, 1e-3), Y.a)
    sp = spd(a)
    E = Matrix(np.zeros((n, n)))
    ratio = fn("InvSymEigenOp", D, DPP, DPP, I, DP, DPP, D)(Y.ptr, Matrix(sp).ptr, n, wp, E.ptr, 1e-3)
    py = linalg.inv_sym_eigen(sp, 1e-3)
    assert same_bits(py[0], Y.a) and same_bits(py[1], w) and same_bits(py[2], E.a) and same_bits(py[3], ratio)
    R = Matrix(np.zeros((n, n)))
    fn("EigenReconSym", None, DPP, DPP, DP, I)(R.ptr, E.ptr, wp, n)
    assert same_bits(linalg.eigen_recon_sym(E.a, w), R.a)
    G = Matrix(sp)
    fn("CholeskyGSLDest", I, DPP, I)(G.ptr, n)
    assert same_bits(linalg.cholesky_gsl(sp), G.a)


@settings(max_examples=20)
@given(a=mats(3), b=mats(3), v=hnp.arrays(np.float64, (3,), elements=ELEM))
def test_three_by_three(a, b, v):
    for name, py in [("Mat3Add", rotation.mat3_add), ("Mat3MultOp", rotation.mat3_mul),
                     ("Mat3MultTransA", rotation.mat3_mul_at), ("Mat3MultTransB", rotation.mat3_mul_bt)]:
        O = Matrix(np.zeros((3, 3)))
        fn(name, None, DPP, DPP, DPP)(O.ptr, Matrix(a).ptr, Matrix(b).ptr)
        assert same_bits(py(a, b), O.a), name
    O = Matrix(np.zeros((3, 3)))
    fn("Mat3Sub", None, DPP, DPP, DPP)(Matrix(a).ptr, Matrix(b).ptr, O.ptr)
    assert same_bits(rotation.mat3_sub(a, b), O.a)
    A = Matrix(a)
    fn("Mat3MultIp", None, DPP, DPP)(A.ptr, Matrix(b).ptr)
    assert same_bits(rotation.mat3_mul(a, b), A.a)
    B = Matrix(b)
    fn("Mat3PreMultIp", None, DPP, DPP)(Matrix(a).ptr, B.ptr)
    assert same_bits(rotation.mat3_mul(b, a), B.a)
    for name, py in [("Mat3Sqr", rotation.mat3_sqr), ("Mat3SqrTrans2", rotation.mat3_aat),
                     ("Mat3SqrTrans1", rotation.mat3_ata), ("Mat3TransSqr", rotation.mat3_sqr_t),
                     ("Mat3Invert", rotation.mat3_inv), ("Mat3SymInvert", rotation.mat3_inv_sym)]:
        O = Matrix(np.zeros((3, 3)))
        fn(name, None, DPP, DPP)(O.ptr, Matrix(a).ptr)
        assert same_bits(py(a), O.a), name
    assert same_bits(rotation.mat3_det(a), fn("Mat3Det", D, DPP)(Matrix(a).ptr))
    assert same_bits(rotation.mat2_det(a), fn("Mat2Det", D, DPP)(Matrix(a).ptr))
    assert same_bits(rotation.det2(*a.ravel()[:4]), fn("Mat2DetVals", D, D, D, D, D)(*a.ravel()[:4]))
    assert same_bits(rotation.mat3_frob_diff(a, b), fn("Mat3FrobDiff", D, DPP, DPP)(Matrix(a).ptr, Matrix(b).ptr))
    for tol in (0.5, 20.0):
        assert rotation.mat3_eq(a, b, tol) == bool(fn("Mat3Eq", I, DPP, DPP, D)(Matrix(a).ptr, Matrix(b).ptr, tol))
        assert rotation.mat3_eq(a, b, tol, frobenius=True) == bool(
            fn("Mat3FrobEq", I, DPP, DPP, D)(Matrix(a).ptr, Matrix(b).ptr, tol))
    out, op = vec(np.zeros(3))
    vv, vp = vec(v)
    fn("Mat3MultVec", None, DP, DPP, DP)(op, Matrix(a).ptr, vp)
    assert same_bits(rotation.mat3_mul_vec(a, v), out)
    sv, svp = vec(np.abs(v))
    fn("Mat3MultUSVOp", None, DPP, DPP, DP, DPP)(O.ptr, Matrix(a).ptr, svp, Matrix(b).ptr)
    assert same_bits(rotation.mat3_usv(a, np.abs(v), b), O.a)
    U, Vt = Matrix(np.zeros((3, 3))), Matrix(np.zeros((3, 3)))
    s3, s3p = vec(np.zeros(3))
    fn("CalcGSLSVD3", None, DPP, DPP, DP, DPP)(Matrix(a).ptr, U.ptr, s3p, Vt.ptr)
    pu, ps, pvt = linalg.svd3(a)
    assert same_bits(pu, U.a) and same_bits(ps, s3) and same_bits(pvt, Vt.a)


def test_inputs_never_changed_and_converted():
    a = np.arange(16, dtype=np.int32).reshape(4, 4) + 10 * np.eye(4, dtype=np.int32)
    keep = a.copy()
    lu, idx, d = linalg.lu_factor(a)
    assert np.array_equal(a, keep)
    f = np.asfortranarray(a.astype(np.float64))
    assert same_bits(linalg.lu_factor(f)[0], lu)
    assert same_bits(linalg.matmul(f[:, ::2], f[::2, :]), linalg.matmul(f[:, ::2].copy(), f[::2, :].copy()))
    s = spd(np.arange(9.0).reshape(3, 3))
    s0 = s.copy()
    linalg.cholesky(s)
    linalg.eigh(s)
    linalg.svd(s)
    assert np.array_equal(s, s0)


BAD = [
    (lambda: linalg.matmul(np.zeros((2, 3)), np.zeros((2, 3))), ValueError, "^b: expected 3 rows"),
    (lambda: linalg.matmul(np.zeros(3), np.zeros((3, 3))), ValueError, "^a: expected 2 dimensions"),
    (lambda: linalg.matmul(np.zeros((2, 2), dtype=complex), np.zeros((2, 2))), TypeError, "^a:"),
    (lambda: linalg.matmul([["x"]], [[1.0]]), TypeError, "^a:"),
    (lambda: linalg.lu_factor(np.zeros((2, 3))), ValueError, "^a: expected a square matrix"),
    (lambda: linalg.lu_factor(np.zeros((0, 0))), ValueError, "^a: expected a non-empty"),
    (lambda: linalg.cholesky(np.zeros((3, 3, 3))), ValueError, "^a: expected 2 dimensions"),
    (lambda: linalg.eigh(np.zeros((2, 3))), ValueError, "^a:"),
    (lambda: linalg.eigh(np.eye(2), 2**31), TypeError, ""),
    (lambda: linalg.svd(np.eye(2), "qr"), ValueError, "^method:"),
    (lambda: linalg.lu_solve(np.eye(3), [0, 1, 3], np.ones(3)), ValueError, "^index: entry 2"),
    (lambda: linalg.lu_solve(np.eye(3), [0.0, 1.0, 2.0], np.ones(3)), TypeError, "^index:"),
    (lambda: linalg.lu_solve(np.eye(3), [0, 1, 2], np.ones(4)), ValueError, "^b:"),
    (lambda: linalg.lu_solve5(np.eye(5), [0, 1, 2, 3, -1], np.ones(5)), ValueError, "^perm:"),
    (lambda: linalg.solve5(np.eye(4), np.ones(4)), ValueError, "^a: expected shape \\(5, 5\\)"),
    (lambda: linalg.usv(np.eye(3), np.ones(2), np.eye(3)), ValueError, "^s:"),
    (lambda: linalg.pinv_sym(np.eye(3), np.ones(2)), ValueError, "^tol:"),
    (lambda: linalg.eigen_recon_sym(np.eye(3), np.ones(2)), ValueError, "^eval:"),
    (lambda: rotation.superpose(np.zeros((4, 3)), np.zeros((5, 3))), ValueError, "^q:"),
    (lambda: rotation.superpose(np.zeros((4, 2)), np.zeros((4, 2))), ValueError, "^p:"),
    (lambda: rotation.rotate(np.zeros(4), np.eye(3)), ValueError, "^v:"),
    (lambda: rotation.axis_angle(np.eye(3), "euler"), ValueError, "^method:"),
    (lambda: rotation.mat3_inv(np.eye(4)), ValueError, "^a:"),
    (lambda: rotation.rotate_add(np.zeros(3, dtype=np.float32), np.zeros(3), np.eye(3)), TypeError, "^out:"),
    # Sizes past the C int range are refused before anything is copied (a zero-stride view).
    (lambda: linalg.matmul(np.lib.stride_tricks.as_strided(np.zeros(1), (2**31, 1), (0, 0)), np.zeros((1, 1))),
     ValueError, "^a: size 2147483648 exceeds"),
    (lambda: linalg.matmul(np.lib.stride_tricks.as_strided(np.zeros(1), (2**16, 2**16), (0, 0)), np.zeros((2**16, 1))),
     ValueError, "^a: 65536 x 65536 elements exceed"),
]


@pytest.mark.parametrize("call, exc, text", BAD)
def test_bad_input(call, exc, text):
    with pytest.raises(exc, match=text):
        call()


def test_nan_inputs_do_not_crash():
    nan = np.full((3, 3), np.nan)
    linalg.matmul(nan, nan)
    with pytest.raises(nuvmath.NotPositiveDefiniteError):
        linalg.cholesky(nan)
    linalg.eigh(nan)
    linalg.svd(nan)
    rotation.axis_angle(nan)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        linalg.lu_factor(nan)


def test_fatal_conditions_raise_with_library_text():
    with pytest.raises(nuvmath.NotPositiveDefiniteError) as e:
        linalg.cholesky([[1.0, 2.0], [2.0, 1.0]])
    assert str(e.value) == "\nERROR: matrix in cholesky() singular ..." and e.value.routine == "cholesky"
    assert isinstance(e.value, np.linalg.LinAlgError)
    for call in (lambda: linalg.solve5(np.zeros((5, 5)), np.ones(5)), lambda: linalg.inv5(np.zeros((5, 5))),
                 lambda: linalg.lu_factor5(np.zeros((5, 5)))):
        with pytest.raises(nuvmath.ZeroPivotColumnError) as e:
            call()
        assert str(e.value) == "Matrix A is singular (at k=0).\n"
    with pytest.raises(nuvmath.GSLError) as e:
        linalg.cholesky_gsl(-np.eye(3))
    assert str(e.value) == "\n ERROR: GSL error 1 in CholeskyGSLDest(): matrix is not positive definite\n"
    # empty products are fine
    assert linalg.matmul(np.zeros((0, 3)), np.zeros((3, 2))).shape == (0, 2)
    assert np.array_equal(linalg.matmul(np.zeros((2, 0)), np.zeros((0, 2))), np.zeros((2, 2)))
    # the process is intact and the next calls are clean
    assert same_bits(linalg.cholesky([[4.0, 2.0], [2.0, 3.0]]), [[2.0, 0.0], [1.0, math.sqrt(2.0)]])


def test_ludcmp_warning_and_row_on_stdout(capsys):
    with pytest.warns(nuvmath.NuvmathWarning) as w:
        linalg.lu_factor(np.zeros((2, 2)))
    assert str(w[0].message) == "\nERROR: Singular Matrix in Routine ludcmp()\n" * 2
    assert w[0].message.code == 1
    assert capsys.readouterr().out == " 0.000000  0.000000 \n" * 2


def test_prints_go_to_sys_stdout(capsys):
    linalg.print_mat3(np.eye(3))
    linalg.print_vector([1.5])
    linalg.print_matrix(np.eye(2))
    linalg.print_matrix(np.ones((1, 2)), fixed=True)
    out = capsys.readouterr().out
    assert out == ("\n" + "".join(" [ % 14.8f % 14.8f % 14.8f ]\n" % tuple(r) for r in np.eye(3))
                   + "    0 [  1.50000000e+00 ]\n\n"
                   + "\n[  1.00e+00  0.00e+00 ]\n[  0.00e+00  1.00e+00 ]\n\n"
                   + "\n [     1.00000000     1.00000000 ]\n\n")


def test_rotation_bits_and_superpose(capsys):
    rng = np.random.default_rng(7)
    a = rng.standard_normal((3, 3))
    A = Matrix(a)
    fn("ClosestRotMatIp", None, DPP)(A.ptr)
    r = rotation.nearest_rotation(a)

    def mat3print(m):
        return "\n" + "".join(" [ % 14.8f % 14.8f % 14.8f ]\n" % tuple(row) for row in m)

    assert same_bits(r, A.a) and capsys.readouterr().out == mat3print(a) + mat3print(r)
    assert same_bits(rotation.nearest_rotation(a, show=False), A.a) and capsys.readouterr().out == ""
    for name, method in [("RotMat2AxisAngle", "direct"), ("RotMat2AxisAngleQuat", "quaternion")]:
        ax, axp = vec(np.zeros(3))
        ang = fn(name, D, DPP, DP)(A.ptr, axp)
        pax, pang = rotation.axis_angle(r, method)
        assert same_bits(pax, ax) and same_bits(pang, ang)
    assert rotation.is_rotation(r, 1e-9) and capsys.readouterr().out == ""
    assert not rotation.is_rotation(a, 1e-9) and "ERROR: rotation matrix" in capsys.readouterr().out
    v = rng.standard_normal((5, 3))
    for name, inverse in [("RotVec", False), ("InvRotVec", True)]:
        want = np.zeros((5, 3))
        for i in range(5):
            o, op = vec(np.zeros(3))
            vv, vp = vec(v[i])
            fn(name, None, DP, DP, DPP)(op, vp, A.ptr)
            want[i] = o
        assert same_bits(rotation.rotate(v, r, inverse=inverse), want)
        assert same_bits(rotation.rotate(v[2], r, inverse=inverse), want[2])
        acc = np.ones((5, 3))
        rotation.rotate_add(acc, v, r, inverse=inverse)
        want_acc = np.ones((5, 3))
        for i in range(5):
            o, op = vec(want_acc[i])
            vv, vp = vec(v[i])
            fn(name + "Add", None, DP, DP, DPP)(op, vp, A.ptr)
            want_acc[i] = o
        assert same_bits(acc, want_acc)
    p = rng.uniform(-10, 10, (200, 3))
    q = rotation.rotate(p, r, inverse=True) + 0.01 * rng.standard_normal((200, 3)) + 3.0
    rr, before, after = rotation.superpose(p, q)
    assert capsys.readouterr().out == ""
    assert rotation.is_rotation(rr, 1e-9) and np.abs(rr - r).max() < 1e-3
    assert after < 0.03 < before


MEMORY_CHILD = r'''
import resource, numpy as np, nuvmath
from nuvmath import linalg
a = np.eye(3000)
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
vm = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (vm + 40 * 2**20, hard))
for f in (lambda: linalg.logdet_sym(a), lambda: linalg.eigvalsh(a)):
    try:
        f()
        print("no error")
    except nuvmath.NuvmathMemoryError as e:
        print(repr((str(e), e.routine, e.code, isinstance(e, MemoryError))))
print(linalg.logdet_sym(np.eye(3)))
'''


def test_exhausted_memory_is_memory_error():
    # In a child whose address space is capped just above what it uses: the
    # library's own allocations fail and raise; the interpreter goes on.
    import subprocess
    import sys
    out = subprocess.run([sys.executable, "-c", MEMORY_CHILD], capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    assert out.stdout.splitlines() == [
        repr(("\n ERROR: Failure to allocate matrix in MatAlloc(): (3000 x 3000)\n", "MatAlloc", 1, True)),
        repr(("\n ERROR: Failure to allocate array in EigenvalsGSL(): (9000000)\n", "EigenvalsGSL", 1, True)),
        "0.0"]
