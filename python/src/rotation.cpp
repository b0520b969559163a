// nuvmath.rotation: 3x3 rotations (nearest proper rotation, the rotation
// check, axis and angle both ways, rotations of 3-vectors), superposition
// of two point sets as the demo does it, and the library's 3x3 arithmetic
// (products, determinants, inverses) on 3x3 arrays.
#include "ufunc.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace nuvmath_py;

namespace {

// Dtype and shape are checked on the array as given, before any conversion, so a (9,) or (1, 3, 3)
// input is refused rather than reshaped. nearest_rotation passes copy = true because its C routine
// overwrites the matrix; the other callers pass theirs on as input.
darray m3(py::handle obj, const char *arg, bool copy = false)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_shape(a, {3, 3}, arg);
    return to_double(a, arg, copy);
}

// Exactly (3,): a (1, 3) row or a (3, 1) column is refused. Stacks of vectors go through vectors()
// instead.
darray v3(py::handle obj, const char *arg, bool copy = false)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_shape(a, {3}, arg);
    return to_double(a, arg, copy);
}

// Vectors: shape (3,) or (n, 3).
darray vectors(py::handle obj, const char *arg)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    // A 3 x 3 input is read as three row vectors and (0, 3) passes as an empty set, while (3, 1)
    // fails. The callers step through the result three doubles at a time, so the last axis has to
    // be the components.
    if (!((a.ndim() == 1 && a.shape(0) == 3) || (a.ndim() == 2 && a.shape(1) == 3)))
        value_error(arg, "expected shape (3,) or (n, 3), got " + std::string(py::str(py::tuple(a.attr("shape")))));
    return to_double(a, arg);
}

// A tolerance as a C double. Its sign and NaN are not checked here; they reach the comparison in
// the C routine.
double tol_of(const py::object &o, const char *arg)
{
    // float() would also parse a string such as "0.1", so whatever is not a Python float or int
    // first passes the array checks. A 0-d array or numpy scalar is accepted, an array of shape
    // (1,) is not. A bool counts as a Python int and skips the checks.
    if (!PyFloat_Check(o.ptr()) && !PyLong_Check(o.ptr())) {
        py::array a = as_array(o, arg);
        require_real(a, arg);
        if (a.ndim() != 0)
            value_error(arg, "expected a scalar");
    }
    // The object itself is converted, not the array made for the checks. An int too large for a
    // double raises here.
    return py::float_(o).cast<double>();
}

// Runs f capturing what it prints; shows it (to sys.stdout) or drops it.
template <class F>
void maybe_shown(bool show, F &&f)
{
    // Cleared before the call and raised after it, so that what raise_pending reports comes from
    // this call and not from an earlier one.
    clear_pending();
    if (show) {
        with_output(Warns::none, f);
    } else {
        // The output is captured here as well, but the result of end_capture is not used, which is
        // what drops it. f runs without the GIL, so it must not touch Python objects, and it must
        // not throw, or end_capture would be skipped.
        py::gil_scoped_release nogil;
        begin_capture();
        f();
        end_capture();
    }
    // Outside the branch above, where the GIL is held again: raising a Python exception needs it.
    raise_pending();
}

using Vec3Fn = void (*)(double *, double *, double **);

// Applies f to each vector and returns a new array of v's shape; f takes the output, the input and
// the row pointers of r, in that order. An empty (0, 3) input runs no iteration and gives an empty
// (0, 3) result.
darray rotate_many(Vec3Fn f, py::handle v, py::handle r)
{
    darray V = vectors(v, "v");
    darray R = m3(r, "r");
    darray out(std::vector<py::ssize_t>(V.shape(), V.shape() + V.ndim()));
    Rows rr(R);
    // For one vector shape(0) is 3, its number of components, so the count has to be set to 1 by
    // hand.
    const py::ssize_t n = V.ndim() == 1 ? 1 : V.shape(0);
    // Vector i occupies doubles 3i to 3i + 2 in both arrays: i = 2 starts at 6. The flag to run_c
    // turns true from 64 vectors on.
    run_c(n >= 64, [&] {
        for (py::ssize_t i = 0; i < n; i++)
            f(out.mutable_data() + 3 * i, V.mutable_data() + 3 * i, rr);
    });
    return out;
}

// The in-place form of rotate_many. out is checked strictly and not converted: a conversion could
// produce a new array, and the sums would then go into that copy and not into the caller's array.
void rotate_add_many(Vec3Fn f, py::handle out, py::handle v, py::handle r)
{
    if (!py::isinstance<py::array>(out))
        type_error("out", "expected a numpy array (added to in place)");
    // Only wraps the caller's object with a new reference, so o and out are the same array and
    // writes through o are seen by the caller.
    py::array o = py::reinterpret_borrow<py::array>(out);
    // Both halves are needed: float32 has kind 'f' but 4 bytes, int64 has 8 bytes but kind 'i'.
    if (o.dtype().kind() != 'f' || o.dtype().itemsize() != 8)
        type_error("out", "expected dtype float64, got " + std::string(py::str(o.dtype())));
    // The loop below uses plain 3 * i offsets from the data pointer, which would hit the wrong
    // elements in a strided view or a Fortran-ordered array.
    if (!(o.flags() & py::array::c_style) || !o.writeable())
        value_error("out", "expected a C-contiguous writeable array");
    darray V = vectors(v, "v");
    // The number of dimensions is compared first, so shape(0) is not read on a 0-d out. There is
    // no broadcasting: out (3, 3) with v (3,) fails on ndim, out (5, 3) with v (4, 3) on the first
    // axis.
    if (o.ndim() != V.ndim() || o.shape(0) != V.shape(0) || (o.ndim() == 2 && o.shape(1) != 3))
        value_error("out", "expected the shape of v");
    darray R = m3(r, "r");
    Rows rr(R);
    double *op = static_cast<double *>(o.mutable_data());
    const py::ssize_t n = V.ndim() == 1 ? 1 : V.shape(0);
    // f adds to the three doubles it is given, so the values already in out are part of the
    // result.
    run_c(n >= 64, [&] {
        for (py::ssize_t i = 0; i < n; i++)
            f(op + 3 * i, V.mutable_data() + 3 * i, rr);
    });
}

// The library's 3x3 routines of the forms O = f(A, B), O = f(A), f(A) -> double.
template <void (*F)(double **, double **, double **)>
darray mat3_binary(py::object a, py::object b)
{
    // O is a new matrix, so the output never overlaps an input, even when a and b are the same
    // object. F is a template parameter, which makes each instance an ordinary function that m.def
    // can take by address. F must take its output first.
    darray A = m3(a, "a"), B = m3(b, "b"), O = new_matrix(3, 3);
    Rows ra(A), rb(B), ro(O);
    run_c(false, [&] { F(ro, ra, rb); });
    return O;
}

// The one-input counterpart of mat3_binary, with the same rule: output first, into a new matrix.
template <void (*F)(double **, double **)>
darray mat3_unary(py::object a)
{
    darray A = m3(a, "a"), O = new_matrix(3, 3);
    Rows ra(A), ro(O);
    run_c(false, [&] { F(ro, ra); });
    return O;
}

// Builds the docstring shared by the 3x3 routines; two adds the entry for b. The brace markers are
// left in the text for doc(). s is local, so the pointer returned has to be the one from doc(s),
// not one into s.
const char *mat3_doc(const char *call, const char *what, bool two, const char *cname)
{
    std::string s = std::string(call) + "\n\n" + what +
                    "\n\nParameters\n----------\na : array_like, shape (3, 3)\n    First matrix.\n";
    if (two)
        s += "b : array_like, shape (3, 3)\n    Second matrix.\n";
    s += "\nReturns\n-------\nndarray, shape (3, 3)\n    The result.\n\nRaises\n------\n{real dtype}\n{not 3x3}\n\n"
         "C function: ";
    s += cname;
    return doc(s);
}

// Mat3Sub takes its output last.
void mat3_sub_op(double **O, double **A, double **B) { Mat3Sub(A, B, O); }

}  // namespace

// Fills the submodule that PYBIND11_MODULE passes in. The py::options object there is still alive
// during this call, so generated signatures are off here too and each docstring has to open with
// its own call line. The lambdas validate and convert first, then hand raw pointers to the C
// routine.
void init_rotation(py::module_ &m)
{
    m.def(
        "nearest_rotation",
        [](py::object a, bool show) {
            // A private copy: the routine works in place on the rows of A, and A itself is then
            // returned.
            darray A = m3(a, "a", true);
            Rows ra(A);
            maybe_shown(show, [&] { ClosestRotMatIp(ra); });
            return A;
        },
        py::arg("a"), py::arg("show") = true,
        doc(R"doc(nearest_rotation(a, show=True)

The nearest proper rotation to a 3 x 3 matrix, U @ diag(1, 1, det(U V.T)) @ V.T from its SVD.

Parameters
----------
a : array_like, shape (3, 3)
    Any 3 x 3 matrix (not changed).
show : bool, optional
    The C routine prints the matrix before and after (Mat3Print): True writes that to
    sys.stdout, False drops it.

Returns
-------
ndarray, shape (3, 3)
    The rotation.

Raises
------
{real dtype}
{not 3x3}
{no scratch}

C function: ClosestRotMatIp)doc"));

    m.def(
        "is_rotation",
        [](py::object r, py::object tol, bool show) {
            darray R = m3(r, "r");
            // Converted before the C call because it can raise a Python error and needs the GIL,
            // which maybe_shown may release around its callback.
            const double t = tol_of(tol, "tol");
            Rows rr(R);
            int ok = 0;
            maybe_shown(show, [&] { ok = VerifyRotMat(rr, t); });
            return ok != 0;
        },
        py::arg("r"), py::arg("tol"), py::arg("show") = true,
        doc(R"doc(is_rotation(r, tol, show=True)

Whether r is orthonormal within tol; a failure prints the library's diagnostic.

Parameters
----------
r : array_like, shape (3, 3)
    The matrix.
tol : float
    The tolerance (an error equal to tol passes; NaN fails).
show : bool, optional
    True writes the diagnostic of a failure to sys.stdout, False drops it.

Returns
-------
bool
    The verdict.

Raises
------
{real dtype}
{not 3x3}
{no scratch}

C function: VerifyRotMat)doc"));

    m.def(
        "axis_angle",
        [](py::object r, const std::string &method) {
            // Tested before r is looked at, so the selection below can treat anything other than
            // "direct" as the quaternion form.
            if (method != "direct" && method != "quaternion")
                value_error("method", "expected 'direct' or 'quaternion', got '" + method + "'");
            darray R = m3(r, "r");
            darray axis = new_vector(3);
            Rows rr(R);
            double angle = 0;
            run_c(false, [&] {
                // The angle is the return value, while the axis is written through the pointer
                // into the new vector. By angle = 2 acos(w), a w of -0.01 gives about 3.1616, just
                // over pi.
                angle = method == "direct" ? RotMat2AxisAngle(rr, axis.mutable_data())
                                           : RotMat2AxisAngleQuat(rr, axis.mutable_data());
            });
            return py::make_tuple(axis, angle);
        },
        py::arg("r"), py::arg("method") = "direct",
        doc(R"doc(axis_angle(r, method='direct')

The unit axis and the angle of a rotation.

Parameters
----------
r : array_like, shape (3, 3)
    A rotation (not checked).
method : str, optional
    'direct' (RotMat2AxisAngle: angle in [0, pi]) or 'quaternion' (RotMat2AxisAngleQuat, by the unit
    quaternion: angle 2 acos(w), slightly above pi near a half turn).

Returns
-------
tuple of (ndarray, float)
    axis (3,), angle in radians.

Raises
------
{real dtype}
ValueError
    Not 3 x 3, or an unknown method.

C function: RotMat2AxisAngle, RotMat2AxisAngleQuat)doc"));

    m.def(
        "rotate",
        [](py::object v, py::object r, bool inverse) {
            // Both functions have the Vec3Fn signature, so the direction is only a choice of
            // pointer. The default is the transpose: for r = [[0, -1, 0], [1, 0, 0], [0, 0, 1]]
            // and v = (1, 0, 0) it gives (0, -1, 0), and inverse gives (0, 1, 0).
            return rotate_many(inverse ? &InvRotVec : &RotVec, v, r);
        },
        py::arg("v"), py::arg("r"), py::arg("inverse") = false,
        doc(R"doc(rotate(v, r, inverse=False)

r.T @ v for each 3-vector (RotVec), or r @ v with inverse (InvRotVec).

Parameters
----------
v : array_like, shape (3,) or (n, 3)
    One vector or n of them in rows.
r : array_like, shape (3, 3)
    The rotation.
inverse : bool, optional
    False: r.T @ v; True: r @ v.

Returns
-------
ndarray, shape of v
    The rotated vectors.

Raises
------
{real dtype}
{wrong shapes}

C function: RotVec, InvRotVec)doc"));

    m.def(
        "rotate_add",
        [](py::object out, py::object v, py::object r, bool inverse) {
            // The same meaning of inverse as in rotate. The result exists only in out; nothing is
            // returned.
            rotate_add_many(inverse ? &InvRotVecAdd : &RotVecAdd, out, v, r);
        },
        py::arg("out"), py::arg("v"), py::arg("r"), py::arg("inverse") = false,
        R"doc(rotate_add(out, v, r, inverse=False)

out += r.T @ v for each 3-vector (RotVecAdd), or out += r @ v with inverse (InvRotVecAdd),
products added one at a time, in place.

Parameters
----------
out : ndarray of float64, shape of v
    C-contiguous and writeable: added to in place.
v : array_like, shape (3,) or (n, 3)
    The vectors.
r : array_like, shape (3, 3)
    The rotation.
inverse : bool, optional
    False: r.T @ v; True: r @ v.

Returns
-------
None

Raises
------
TypeError
    A non-real dtype, or out not a float64 array.
ValueError
    Wrong shapes, or out not C-contiguous and writeable.

C function: RotVecAdd, InvRotVecAdd)doc");

    m.def(
        "superpose",
        [](py::object p, py::object q, bool show) {
            // As the demo: centre both sets, cross-covariance Q^T P, nearest
            // proper rotation R (so that R p_i ~ q_i), RMSD before and after.
            py::array pa = as_array(p, "p"), qa = as_array(q, "q");
            // One loop checks both inputs; comparing the address with &pa picks the name for the
            // error message.
            for (auto *x : {&pa, &qa}) {
                const char *arg = x == &pa ? "p" : "q";
                require_real(*x, arg);
                if (x->ndim() != 2 || x->shape(1) != 3)
                    value_error(arg, "expected shape (n, 3), got " + std::string(py::str(py::tuple(x->attr("shape")))));
            }
            if (qa.shape(0) != pa.shape(0))
                value_error("q", "expected " + std::to_string(pa.shape(0)) + " points like p, got " +
                                     std::to_string(qa.shape(0)));
            // The means and both RMSDs divide by the number of points, so zero points must be
            // stopped here.
            if (pa.shape(0) < 1)
                value_error("p", "expected at least one point");
            // Has to come before the narrowing cast to int below, since the C routine takes its
            // sizes as int.
            require_int_elements(pa.shape(0), 3, "p");
            // Copies, because centring writes into them. Without them the caller's points could be
            // shifted, and passing the same array as p and q could centre it twice.
            darray X = to_double(pa, "p", true), Y = to_double(qa, "q", true);
            const int n = static_cast<int>(X.shape(0));
            Rows rx(X), ry(Y);
            darray R = new_matrix(3, 3);
            Rows rr(R);
            // Subtracts each column's mean in place: a column 1, 2, 6 has mean 3 and becomes -2,
            // -1, 3.
            auto centre = [n](double **M) {
                for (int j = 0; j < 3; j++) {
                    double mean = 0.0;
                    for (int i = 0; i < n; i++)
                        mean += M[i][j];
                    mean /= n;
                    for (int i = 0; i < n; i++)
                        M[i][j] -= mean;
                }
            };
            // Sum of squared distances between the rows of A, rotated by Rm, and those of B. A
            // null Rm means no rotation. The rotated point goes into rx3, so A stays as it is and
            // can be measured again afterwards.
            auto rss = [n](double **Rm, double **A, double **B) {
                double s = 0.0, rx3[3];
                for (int i = 0; i < n; i++) {
                    if (Rm)
                        InvRotVec(rx3, A[i], Rm);
                    else
                        std::memcpy(rx3, A[i], sizeof rx3);
                    for (int j = 0; j < 3; j++)
                        s += (rx3[j] - B[i][j]) * (rx3[j] - B[i][j]);
                }
                return s;
            };
            double before = 0, after = 0;
            clear_pending();
            {
                // Only C arithmetic on memory already allocated happens in this block, so it can
                // run without the GIL.
                py::gil_scoped_release nogil;
                centre(rx);
                centre(ry);
                // Divided by the number of points, not of coordinates: two points with squared
                // distances 1 and 7 give sqrt(8 / 2) = 2.
                before = std::sqrt(rss(nullptr, rx, ry) / n);
                // Element [j][k] of R becomes the sum over i of q_i[j] * p_i[k]. It needs the
                // centred sets, and the order matters: exchanging ry and rx would give the
                // transpose and so the opposite rotation. With a single point both sets centre to
                // zero, so the matrix is zero and the data do not determine a rotation.
                MatTransMultGen(rr, ry, n, 3, rx, 3);
            }
            // Must come before maybe_shown, whose first step is clear_pending: an error left by
            // the product would be lost there.
            raise_pending();
            // Overwrites the cross-covariance in R with the rotation, so R is not usable as a
            // result before this step.
            maybe_shown(show, [&] { ClosestRotMatIp(rr); });
            {
                py::gil_scoped_release nogil;
                after = std::sqrt(rss(rr, rx, ry) / n);
            }
            return py::make_tuple(R, before, after);
        },
        py::arg("p"), py::arg("q"), py::arg("show") = false,
        doc(R"doc(superpose(p, q, show=False)

Superposes two 3-D point sets as the library's demo does: both are centred, the rotation is the
nearest proper rotation to the cross-covariance q.T @ p (of the centred sets), and the RMSD is
taken before and after.

Parameters
----------
p : array_like, shape (n, 3)
    The reference points.
q : array_like, shape (n, 3)
    The points to fit, q_i ~ r @ p_i (+ a translation).
show : bool, optional
    Write what ClosestRotMatIp prints (the matrix before and after) to sys.stdout.

Returns
-------
tuple of (ndarray, float, float)
    r (3, 3): the rotation with r @ p_i ~ q_i after centring; the RMSD before superposition
    (centred, unrotated); the RMSD after.

Raises
------
{real dtype}
ValueError
    Wrong shapes, or no point.
{no scratch}

C function: MatTransMultGen, ClosestRotMatIp, InvRotVec)doc"));

    // ---------------------------------------------------------- 3x3 arithmetic
    m.def("mat3_add", &mat3_binary<Mat3Add>, py::arg("a"), py::arg("b"),
          mat3_doc("mat3_add(a, b)", "a + b element by element.", true, "Mat3Add"));
    // Bound through the adapter because of the output position. Mat3Sub itself would compile here,
    // as its three parameters have the same type, but it would be called as (ro, ra, rb) and write
    // its result into b's rows.
    m.def("mat3_sub", &mat3_binary<mat3_sub_op>, py::arg("a"), py::arg("b"),
          mat3_doc("mat3_sub(a, b)", "a - b element by element.", true, "Mat3Sub"));
    m.def("mat3_mul", &mat3_binary<Mat3MultOp>, py::arg("a"), py::arg("b"),
          mat3_doc("mat3_mul(a, b)", "The product a @ b.", true,
                   "Mat3MultOp (Mat3MultIp and Mat3PreMultIp are its in-place forms)"));
    // The t in these names follows the operand that is transposed: at for a, bt for b.
    m.def("mat3_mul_at", &mat3_binary<Mat3MultTransA>, py::arg("a"), py::arg("b"),
          mat3_doc("mat3_mul_at(a, b)", "a.T @ b.", true, "Mat3MultTransA"));
    m.def("mat3_mul_bt", &mat3_binary<Mat3MultTransB>, py::arg("a"), py::arg("b"),
          mat3_doc("mat3_mul_bt(a, b)", "a @ b.T.", true, "Mat3MultTransB"));
    m.def("mat3_sqr", &mat3_unary<Mat3Sqr>, py::arg("a"), mat3_doc("mat3_sqr(a)", "a @ a.", false, "Mat3Sqr"));
    m.def("mat3_aat", &mat3_unary<Mat3SqrTrans2>, py::arg("a"),
          mat3_doc("mat3_aat(a)", "a @ a.T.", false, "Mat3SqrTrans2"));
    m.def("mat3_ata", &mat3_unary<Mat3SqrTrans1>, py::arg("a"),
          mat3_doc("mat3_ata(a)", "a.T @ a.", false, "Mat3SqrTrans1"));
    // The transpose of the square, equal to a.T @ a.T. It is neither of the two symmetric products
    // above.
    m.def("mat3_sqr_t", &mat3_unary<Mat3TransSqr>, py::arg("a"),
          mat3_doc("mat3_sqr_t(a)", "(a @ a).T.", false, "Mat3TransSqr"));
    m.def("mat3_inv", &mat3_unary<Mat3Invert>, py::arg("a"),
          mat3_doc("mat3_inv(a)", "The inverse by the adjugate (a singular a gives Inf/NaN, no error).", false,
                   "Mat3Invert"));
    // Symmetry is not checked here: a lower triangle that differs from the upper one is ignored
    // without an error.
    m.def("mat3_inv_sym", &mat3_unary<Mat3SymInvert>, py::arg("a"),
          mat3_doc("mat3_inv_sym(a)", "The inverse from a's upper triangle, mirrored.", false, "Mat3SymInvert"));

    m.def(
        "mat3_usv",
        [](py::object u, py::object s, py::object v) {
            darray U = m3(u, "u"), S = v3(s, "s"), V = m3(v, "v"), O = new_matrix(3, 3);
            Rows ru(U), rv(V), ro(O);
            // Element [i][j] is the sum over k of u[i][k] * s[k] * v[k][j]: v is taken by rows as
            // it stands, with no transposition here.
            run_c(false, [&] { Mat3MultUSVOp(ro, ru, S.mutable_data(), rv); });
            return O;
        },
        py::arg("u"), py::arg("s"), py::arg("v"),
        doc(R"doc(mat3_usv(u, s, v)

u @ diag(s) @ v for 3 x 3 u and v (pass V.T for an SVD factor V).

Parameters
----------
u : array_like, shape (3, 3)
    Left factor.
s : array_like, shape (3,)
    The diagonal.
v : array_like, shape (3, 3)
    Right factor.

Returns
-------
ndarray, shape (3, 3)
    The product.

Raises
------
{real dtype}
{wrong shapes}

C function: Mat3MultUSVOp)doc"));

    m.def(
        "mat3_mul_vec",
        [](py::object a, py::object v) {
            // The same product as rotate with inverse=True, but for one vector only; a stack of
            // shape (n, 3) is refused by v3.
            darray A = m3(a, "a"), V = v3(v, "v"), O = new_vector(3);
            Rows ra(A);
            run_c(false, [&] { Mat3MultVec(O.mutable_data(), ra, V.mutable_data()); });
            return O;
        },
        py::arg("a"), py::arg("v"),
        doc(R"doc(mat3_mul_vec(a, v)

a @ v for a 3-vector.

Parameters
----------
{a 3x3}
v : array_like, shape (3,)
    The vector.

Returns
-------
ndarray, shape (3,)
    The product.

Raises
------
{real dtype}
{wrong shapes}

C function: Mat3MultVec)doc"));

    m.def(
        "mat3_det",
        [](py::object a) {
            darray A = m3(a, "a");
            Rows ra(A);
            double d = 0;
            // For an orthonormal matrix the sign tells a rotation (+1) from a reflection (-1).
            run_c(false, [&] { d = Mat3Det(ra); });
            return d;
        },
        py::arg("a"),
        doc(R"doc(mat3_det(a)

The determinant of a 3 x 3 matrix, expanded along the first column.

Parameters
----------
{a 3x3}

Returns
-------
float
    The determinant.

Raises
------
{real dtype}
{not 3x3}

C function: Mat3Det)doc"));

    m.def(
        "mat2_det",
        [](py::object a) {
            // m3 cannot be used because larger and non-square matrices are accepted. The dimension
            // check comes first, as shape(1) does not exist on a 1-D array.
            py::array x = as_array(a, "a");
            require_real(x, "a");
            require_ndim(x, 2, "a");
            if (x.shape(0) < 2 || x.shape(1) < 2)
                value_error("a", "expected at least 2 x 2");
            darray A = to_double(x, "a");
            Rows ra(A);
            double d = 0;
            // Only the leading block counts: [[1, 2, 9], [3, 4, 9]] gives 1 * 4 - 2 * 3 = -2.
            run_c(false, [&] { d = Mat2Det(ra); });
            return d;
        },
        py::arg("a"),
        doc(R"doc(mat2_det(a)

a[0, 0] * a[1, 1] - a[0, 1] * a[1, 0]: the determinant of the leading 2 x 2 block.

Parameters
----------
a : array_like, shape (m, n), m, n >= 2
    The matrix.

Returns
-------
float
    The determinant.

Raises
------
{real dtype}
ValueError
    Not 2-D, or smaller than 2 x 2.

C function: Mat2Det)doc"));

    // The arguments come in pairs by diagonal, not row by row: for rows (1, 2), (3, 4) the call is
    // det2(1, 4, 2, 3) = 4 - 6 = -2.
    NUVMATH_UFUNC(m, "det2", Mat2DetVals, Warns::none, "a*b - c*d (rows (p, q), (r, t) give det2(p, t, q, r)).",
                  "a : array_like of float\n    First main-diagonal factor.\nb : array_like of float\n    Second.\n"
                  "c : array_like of float\n    First off-diagonal factor.\nd : array_like of float\n    Second.",
                  "float or ndarray of float64\n    a*b - c*d.", "", "a", "b", "c", "d");

    m.def(
        "mat3_frob_diff",
        [](py::object a, py::object b) {
            darray A = m3(a, "a"), B = m3(b, "b");
            Rows ra(A), rb(B);
            double d = 0;
            // The division by sqrt(3) sets the scale: the identity against twice the identity
            // differs by three ones, norm sqrt(3), and gives 1.
            run_c(false, [&] { d = Mat3FrobDiff(ra, rb); });
            return d;
        },
        py::arg("a"), py::arg("b"),
        doc(R"doc(mat3_frob_diff(a, b)

The Frobenius norm of b - a divided by sqrt(3).

Parameters
----------
a : array_like, shape (3, 3)
    First matrix.
b : array_like, shape (3, 3)
    Second matrix.

Returns
-------
float
    The difference.

Raises
------
{real dtype}
{not 3x3}

C function: Mat3FrobDiff)doc"));

    m.def(
        "mat3_eq",
        [](py::object a, py::object b, py::object tol, bool frobenius) {
            darray A = m3(a, "a"), B = m3(b, "b");
            const double t = tol_of(tol, "tol");
            Rows ra(A), rb(B);
            int r = 0;
            // The same tol means different things in the two forms. If one element differs by 0.3
            // and the rest agree, the Frobenius difference is 0.3 / sqrt(3), about 0.173, so tol =
            // 0.2 fails element by element but passes with frobenius. As both tests are strict,
            // tol = 0 rejects even identical matrices.
            run_c(false, [&] { r = frobenius ? Mat3FrobEq(ra, rb, t) : Mat3Eq(ra, rb, t); });
            return r != 0;
        },
        py::arg("a"), py::arg("b"), py::arg("tol"), py::arg("frobenius") = false,
        doc(R"doc(mat3_eq(a, b, tol, frobenius=False)

Whether tol > |b - a| for all nine elements (Mat3Eq), or tol > mat3_frob_diff(a, b) with
frobenius (Mat3FrobEq); strict, so equal or NaN fails.

Parameters
----------
a : array_like, shape (3, 3)
    First matrix.
b : array_like, shape (3, 3)
    Second matrix.
{tol}
frobenius : bool, optional
    Compare the Frobenius difference instead of each element.

Returns
-------
bool
    The verdict.

Raises
------
{real dtype}
{not 3x3}

C function: Mat3Eq, Mat3FrobEq)doc"));

    m.def(
        "vec_eq",
        [](py::object a, py::object b, py::object tol) {
            py::array xa = as_array(a, "a"), xb = as_array(b, "b");
            require_real(xa, "a");
            require_real(xb, "b");
            require_ndim(xa, 1, "a");
            // Needs the 1-D check on a first, since a's length is the shape demanded of b.
            require_shape(xb, {xa.shape(0)}, "b");
            const int n = int_dim(xa.shape(0), "a");
            darray A = to_double(xa, "a"), B = to_double(xb, "b");
            const double t = tol_of(tol, "tol");
            int r = 0;
            // For a = (1) and b = (3) the term is 4 / 4 = 1 and the measure sqrt(0.5), about
            // 0.707: tol 0.8 gives True, 0.7 gives False. Unlike mat3_eq, a measure equal to tol
            // passes.
            run_c(false, [&] { r = VecEq(A.mutable_data(), B.mutable_data(), n, t); });
            return r != 0;
        },
        py::arg("a"), py::arg("b"), py::arg("tol"),
        doc(R"doc(vec_eq(a, b, tol)

False when sqrt(0.5 * sum((a - b)**2 / (a + b)) / n) > tol (zero a + b skipped), else True.

Parameters
----------
a : array_like, shape (n,)
    First vector.
b : array_like, shape (n,)
    Second vector.
{tol}

Returns
-------
bool
    The verdict (True for NaN or n = 0).

Raises
------
{real dtype}
{wrong shapes}

C function: VecEq)doc"));
}
