// nuvmath.linalg: dense linear algebra on float64 matrices. Every function
// checks its arguments, copies what the C routine overwrites (inputs are
// never changed), hands the C routine row pointers over one C-contiguous
// block (the library's matrix layout) and returns new arrays.
#include "common.h"

#include <cmath>
#include <cstring>

using namespace nuvmath_py;

namespace {

// Calls of at least this many matrix elements release the GIL.
constexpr py::ssize_t kHeavy = 256;

// Formats through Python's own tuple, so messages show shapes as numpy users know them: (2, 3) for
// a matrix, (3,) for a vector.
std::string shape_of(const py::array &a) { return std::string(py::str(py::tuple(a.attr("shape")))); }

// A real matrix argument, checked (2-D, sizes in int range), then converted.
darray matrix_arg(py::handle obj, const char *arg, bool copy = false)
{
    // The checks run on the array as the caller gave it. After to_double the dtype is float64
    // whatever came in, so a complex or object input could no longer be told apart.
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    // Must come before the shape(0) and shape(1) reads below, because pybind11 throws its own
    // index error for an axis the array does not have.
    require_ndim(a, 2, arg);
    // Callers narrow both sizes with static_cast<int> when they call the C routine, and rely on
    // this check having been made here.
    require_int_elements(a.shape(0), a.shape(1), arg);
    // copy is passed as true where the C routine writes into its input. Leaving it false for such
    // a routine could let it change the caller's array.
    return to_double(a, arg, copy);
}

// A square matrix of order n >= 1 (the factorisations refuse empty ones).
darray square_arg(py::handle obj, const char *arg, bool copy = false, bool nonempty = true)
{
    // Same order of checks as matrix_arg, with the square test in place of the 2-D one. Callers
    // that have an answer for a 0 x 0 matrix, such as trace and the products, pass nonempty =
    // false.
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_square(a, arg);
    // Comes after the square test, so a (0, 3) array is reported as not square, and only a (0, 0)
    // array is reported as empty.
    if (nonempty)
        require_nonempty(a, arg);
    require_int_elements(a.shape(0), a.shape(1), arg);
    return to_double(a, arg, copy);
}

// A square matrix of one fixed order. The callers pass n = 3, 4 or 5, so no int range check is
// needed.
darray fixed_arg(py::handle obj, const char *arg, py::ssize_t n, bool copy = false)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_shape(a, {n, n}, arg);
    return to_double(a, arg, copy);
}

// A vector whose length is dictated by something else: n is a dimension of a matrix argument
// converted earlier, or 5. Convert that matrix first, so that a wrong length is reported against a
// known size.
darray vector_arg(py::handle obj, const char *arg, py::ssize_t n, bool copy = false)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_shape(a, {n}, arg);
    return to_double(a, arg, copy);
}

// A vector of free length. int_dim is called for its check alone and its result is dropped;
// print_vector depends on it when it narrows the length to int.
darray any_vector_arg(py::handle obj, const char *arg, bool copy = false)
{
    py::array a = as_array(obj, arg);
    require_real(a, arg);
    require_ndim(a, 1, arg);
    int_dim(a.shape(0), arg);
    return to_double(a, arg, copy);
}

// Reads a bound as a double. Python floats and ints go straight to the conversion; anything else
// must first prove to be a real, zero-dimensional array, so numpy scalars pass and a one-element
// list is refused. It works on Python objects, so it has to be called before run_c.
double tol_arg(py::handle obj, const char *arg)
{
    if (!PyFloat_Check(obj.ptr()) && !PyLong_Check(obj.ptr())) {
        py::array a = as_array(obj, arg);
        require_real(a, arg);
        if (a.ndim() != 0)
            value_error(arg, "expected a scalar");
    }
    // reinterpret_borrow takes a reference of its own, so the caller's handle stays valid. An int
    // too large for a double makes the conversion raise Python's OverflowError.
    return py::float_(py::reinterpret_borrow<py::object>(obj)).cast<double>();
}

// Reads two axes of each array, so both must already have passed matrix_arg or square_arg. The
// message gives the shape of a as the expected one, so pass the first argument of the Python
// function as a.
void same_shape(const darray &a, const darray &b, const char *arg)
{
    if (a.shape(0) != b.shape(0) || a.shape(1) != b.shape(1))
        value_error(arg, "expected the shape of the first matrix " + shape_of(a) + ", got " + shape_of(b));
}

// An index array from ludcmp or lupp: int32 of length n, each in [0, n).
iarray index_arg(py::handle obj, const char *arg, py::ssize_t n)
{
    // No require_real here: to_int decides which dtypes are accepted as indices. The copy it is
    // asked for lets callers hand mutable_data() to the C routines without exposing the caller's
    // array.
    py::array a = as_array(obj, arg);
    require_shape(a, {n}, arg);
    iarray r = to_int(a, arg, true);
    // The solvers use these entries as row numbers, so one outside the range would make them read
    // or write beyond the right-hand side. With n = 5, entries 0 to 4 pass and 5 or -1 is refused,
    // with its position named. Repeated entries pass, and must for ludcmp's interchanges, where
    // two steps can pick the same row.
    const int *p = r.data();
    for (py::ssize_t i = 0; i < n; i++)
        if (p[i] < 0 || p[i] >= n)
            value_error(arg, "entry " + std::to_string(i) + " = " + std::to_string(p[i]) + " is not a row index 0 ... " +
                                 std::to_string(n - 1));
    return r;
}

// overwrite_a: a float64 C-contiguous writeable (5, 5) array is handed to
// the routine itself, which leaves its working state in it (as a C host's
// array); anything else is converted into a copy as usual.
darray five_arg(py::handle obj, bool overwrite)
{
    // Each condition is needed before the caller's buffer can be used directly as double[5][5]:
    // right element type, row-major without gaps, writeable, 5 x 5. ndim is tested before shape,
    // which would throw on a missing axis. An array that fails one of them, such as a float32 or
    // Fortran-ordered one, is silently copied and stays unchanged even with overwrite true.
    if (overwrite && py::isinstance<py::array>(obj)) {
        py::array a = py::reinterpret_borrow<py::array>(obj);
        if (a.dtype().equal(py::dtype::of<double>()) && (a.flags() & py::array::c_style) && a.writeable() &&
            a.ndim() == 2 && a.shape(0) == 5 && a.shape(1) == 5)
            return py::reinterpret_borrow<darray>(a);
    }
    // The copy is forced because the routines behind five_arg eliminate in place. This path also
    // produces the error messages for a wrong dtype or shape.
    return fixed_arg(obj, "a", 5, true);
}

using Five = double (*)[5];
// Views the 25 contiguous doubles as five rows of five, so element (2, 3) is at offset 2 * 5 + 3 =
// 13. The cast checks nothing: pass only arrays from five_arg, fixed_arg with n = 5, or
// new_matrix(5, 5). The pointer is good only while a lives.
Five five(darray &a) { return reinterpret_cast<Five>(a.mutable_data()); }

// Callers pass a rough operation count rather than a matrix size. For a cubic routine, n = 6 gives
// 216 and keeps the GIL, while n = 7 gives 343 and releases it. Code run under a true result must
// not touch Python objects.
bool heavy(py::ssize_t elements) { return elements >= kHeavy; }

// The library's measures of two m x n matrices, F(A, B, m, n) -> double.
template <auto F>
double matrix_measure(py::object a, py::object b)
{
    // F is a template argument, so each measure gets its own plain function whose address m.def
    // can take. Empty matrices are let through, and F decides what they give.
    darray A = matrix_arg(a, "a"), B = matrix_arg(b, "b");
    same_shape(A, B, "b");
    Rows ra(A), rb(B);
    // The result leaves the lambda through this captured variable. The first argument false keeps
    // the GIL held, as one pass over the elements is short.
    double r = 0;
    run_c(false, [&] { r = F(ra, rb, static_cast<int>(A.shape(0)), static_cast<int>(A.shape(1))); });
    return r;
}

// The library's tests of a square matrix against a bound, F(A, n, tol) -> int.
template <auto F>
bool matrix_test(py::object a, py::object tol)
{
    // Order 0 is allowed, so F itself gives the verdict on an empty matrix.
    darray A = square_arg(a, "a", false, false);
    double t = tol_arg(tol, "tol");
    Rows ra(A);
    int r = 0;
    run_c(false, [&] { r = F(ra, static_cast<int>(A.shape(0)), t); });
    // The C routine answers with an int; the comparison turns any non-zero value into Python's
    // True.
    return r != 0;
}

}  // namespace

// Each function follows one pattern: convert and check the arguments, allocate the results, build
// the Rows views, run the C routine inside a lambda, return the arrays. The Rows and arrays are
// locals that outlive the lambda's run, which the raw pointers need. doc() runs during this call,
// so a misspelt {key} line throws at import and not at first use of the function.
void init_linalg(py::module_ &m)
{
    // ---------------------------------------------------------- products
    m.def(
        "matmul",
        [](py::object a, py::object b) {
            // Neither factor is copied, since the product goes into a separate matrix. The
            // dimensions are read only after both conversions have shown the arrays to be 2-D.
            darray A = matrix_arg(a, "a"), B = matrix_arg(b, "b");
            if (B.shape(0) != A.shape(1))
                value_error("b", "expected " + std::to_string(A.shape(1)) + " rows to match a " + shape_of(A) +
                                     ", got " + shape_of(B));
            const int mm = int_dim(A.shape(0), "a"), k = int_dim(A.shape(1), "a"), n = int_dim(B.shape(1), "b");
            // The result can exceed the int range although both inputs fit. With m = n = 50000 and
            // k = 1, each input has 50000 elements but the product has 2.5e9, above the limit of
            // 2147483647 for a 32-bit int.
            require_int_elements(mm, n, "a @ b");
            darray C = new_matrix(mm, n);
            Rows rc(C), ra(A), rb(B);
            // The estimate uses k + 1 so that k = 0 still counts the m * n zeros to be written.
            // The cast comes first so that the product is formed in ssize_t; three ints multiplied
            // together could overflow.
            run_c(heavy(static_cast<py::ssize_t>(mm) * n * (k + 1)), [&] { MatMultGen(rc, ra, mm, k, rb, n); });
            return C;
        },
        py::arg("a"), py::arg("b"),
        doc(R"doc(matmul(a, b)

The product a @ b, every element summed from 0.0 in increasing index.

Parameters
----------
a : array_like, shape (m, k)
    Left factor.
b : array_like, shape (k, n)
    Right factor.

Returns
-------
ndarray, shape (m, n)
    The product.

Raises
------
{real dtype}
ValueError
    Not 2-D, or the inner dimensions differ, or sizes past the C int range.

C function: MatMultGen (MatMultGenIp computes the same product in place))doc"));

    m.def(
        "matmul_tn",
        [](py::object a, py::object b) {
            // As in matmul, but the shared dimension is the row count. A (4, 2) a and a (4, 3) b
            // give a (2, 3) result.
            darray A = matrix_arg(a, "a"), B = matrix_arg(b, "b");
            if (B.shape(0) != A.shape(0))
                value_error("b", "expected " + std::to_string(A.shape(0)) + " rows to match a " + shape_of(A) +
                                     ", got " + shape_of(B));
            const int mm = int_dim(A.shape(0), "a"), n = int_dim(A.shape(1), "a"), p = int_dim(B.shape(1), "b");
            // Neither input bounds n * p: two one-row matrices of 50000 columns would ask for
            // 2.5e9 elements.
            require_int_elements(n, p, "a.T @ b");
            darray C = new_matrix(n, p);
            Rows rc(C), ra(A), rb(B);
            // mm + 1 plays the part of k + 1 in matmul, so that inputs without rows still count
            // the writing of the result.
            run_c(heavy(static_cast<py::ssize_t>(n) * p * (mm + 1)), [&] { MatTransMultGen(rc, ra, mm, n, rb, p); });
            return C;
        },
        py::arg("a"), py::arg("b"),
        doc(R"doc(matmul_tn(a, b)

The product a.T @ b of a transposed matrix and a matrix.

Parameters
----------
a : array_like, shape (m, n)
    Left factor, used transposed.
b : array_like, shape (m, p)
    Right factor.

Returns
-------
ndarray, shape (n, p)
    The product.

Raises
------
{real dtype}
ValueError
    Not 2-D, or the row counts differ.

C function: MatTransMultGen (MatTransMultGenIp computes the same product in place))doc"));

    m.def(
        "matmul_sym",
        [](py::object a, py::object b) {
            // Both factors may be 0 x 0. same_shape then makes the one order n valid for a, b and
            // the result, so C needs no element check of its own.
            darray A = square_arg(a, "a", false, false), B = square_arg(b, "b", false, false);
            same_shape(A, B, "b");
            const int n = int_dim(A.shape(0), "a");
            darray C = new_matrix(n, n);
            Rows rc(C), ra(A), rb(B);
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] { MatMultSym(rc, ra, rb, n); });
            return C;
        },
        py::arg("a"), py::arg("b"),
        doc(R"doc(matmul_sym(a, b)

The full product a @ b of two n x n matrices (no symmetry assumed).

Parameters
----------
a : array_like, shape (n, n)
    Left factor.
b : array_like, shape (n, n)
    Right factor.

Returns
-------
ndarray, shape (n, n)
    The product.

Raises
------
{real dtype}
ValueError
    Not square, or shapes differ.

C function: MatMultSym)doc"));

    m.def(
        "matmul_sym_diag",
        [](py::object a, py::object d) {
            // By the formula in the docstring, a with lower triangle 1; 2, 3 and d = (10, 20)
            // gives C[0, 0] = 10, C[1, 0] = C[0, 1] = 2 * 10 = 20 and C[1, 1] = 3 * 20 = 60.
            darray A = square_arg(a, "a", false, false);
            const py::ssize_t n = A.shape(0);
            // d is taken as a plain array first, because its number of dimensions decides which
            // shape to require.
            py::array dv = as_array(d, "d");
            require_real(dv, "d");
            darray D;
            if (dv.ndim() == 1) {
                require_shape(dv, {n}, "d");
                darray v = to_double(dv, "d");
                D = new_matrix(n, n);
                // The C routine takes d as a matrix, so a vector is spread over the diagonal, at
                // offsets i * n + i. The other elements of D are not set here, which relies on the
                // routine reading the diagonal alone.
                for (py::ssize_t i = 0; i < n; i++)
                    D.mutable_data()[i * n + i] = v.data()[i];
            } else {
                // This branch takes anything that is not 1-D, so a scalar or a 3-D array ends here
                // too and is refused by the shape check.
                require_shape(dv, {n, n}, "d");
                D = to_double(dv, "d");
            }
            // A separate result matrix, so that a and d stay unchanged even where no copy of them
            // was made.
            darray C = new_matrix(n, n);
            Rows rc(C), ra(A), rd(D);
            // Quadratic cost, since each element is a single multiplication. n is already ssize_t
            // here, so the product needs no cast.
            run_c(heavy(n * n), [&] { MatMultSymDiag(rc, ra, rd, static_cast<int>(n)); });
            return C;
        },
        py::arg("a"), py::arg("d"),
        doc(R"doc(matmul_sym_diag(a, d)

The symmetric matrix C with C[i, j] = C[j, i] = a[i, j] * d[j] for j <= i: a's lower
triangle times a diagonal matrix, mirrored.

Parameters
----------
a : array_like, shape (n, n)
    Only the lower triangle is read.
d : array_like, shape (n,) or (n, n)
    The diagonal (of a matrix d: only its diagonal is read).

Returns
-------
ndarray, shape (n, n)
    The symmetric result.

Raises
------
{real dtype}
{wrong shapes}

C function: MatMultSymDiag)doc"));

    m.def(
        "usv",
        [](py::object u, py::object s, py::object v) {
            darray U = matrix_arg(u, "u");
            // The column count of u fixes both the length of s and the row count of v, so u has to
            // be converted first.
            const py::ssize_t k = U.shape(1);
            darray S = vector_arg(s, "s", k);
            darray V = matrix_arg(v, "v");
            if (V.shape(0) != k)
                value_error("v", "expected " + std::to_string(k) + " rows to match u " + shape_of(U) + ", got " +
                                     shape_of(V));
            const int mm = int_dim(U.shape(0), "u"), n = int_dim(V.shape(1), "v");
            // As in matmul, u and v can each fit while their outer dimensions multiply past the
            // int range.
            require_int_elements(mm, n, "u @ diag(s) @ v");
            darray C = new_matrix(mm, n);
            Rows rc(C), ru(U), rv(V);
            // The diagonal is handed over as a bare vector of k values, with no k x k matrix built
            // for it. The cost estimate is that of matmul.
            run_c(heavy(static_cast<py::ssize_t>(mm) * n * (k + 1)),
                  [&] { MatMultGenUSVOp(rc, ru, S.mutable_data(), rv, mm, static_cast<int>(k), n); });
            return C;
        },
        py::arg("u"), py::arg("s"), py::arg("v"),
        doc(R"doc(usv(u, s, v)

The product u @ diag(s) @ v, with v as given (pass V.T for an SVD factor V).

Parameters
----------
u : array_like, shape (m, k)
    Left factor.
s : array_like, shape (k,)
    The diagonal.
v : array_like, shape (k, n)
    Right factor.

Returns
-------
ndarray, shape (m, n)
    The product.

Raises
------
{real dtype}
{wrong shapes}

C function: MatMultGenUSVOp)doc"));

    // ---------------------------------------------------------- norms
    m.def(
        "frob_diff", &matrix_measure<MatFrobNorm>, py::arg("a"), py::arg("b"),
        doc(R"doc(frob_diff(a, b)

sqrt(sum((b - a)**2) / (m * n)): the root mean square difference.

Parameters
----------
{a b (m, n)}

Returns
-------
float
    The difference; NaN for an empty matrix.

Raises
------
{real dtype}
{shapes differ}

C function: MatFrobNorm)doc"));

    // Goes through matrix_measure like frob_diff, with only the C routine changed. For a 1 x 2
    // pair with b - a = (1, -2) this gives 3 / 2 = 1.5, where frob_diff gives sqrt(5 / 2), about
    // 1.58.
    m.def(
        "mean_abs_diff", &matrix_measure<MatDiff>, py::arg("a"), py::arg("b"),
        doc(R"doc(mean_abs_diff(a, b)

sum(abs(b - a)) / (m * n).

Parameters
----------
{a b (m, n)}

Returns
-------
float
    The mean absolute difference; NaN for an empty matrix.

Raises
------
{real dtype}
{shapes differ}

C function: MatDiff)doc"));

    m.def(
        "trace",
        [](py::object a) {
            // An empty matrix is allowed here because its sum has a natural value, 0.0.
            darray A = square_arg(a, "a", false, false);
            Rows ra(A);
            double r = 0;
            run_c(false, [&] { r = MatTrace(ra, static_cast<int>(A.shape(0))); });
            return r;
        },
        py::arg("a"),
        doc(R"doc(trace(a)

The sum of the diagonal, in increasing index.

Parameters
----------
{a square}

Returns
-------
float
    The trace (0.0 for n = 0).

Raises
------
{real dtype}
{not square}

C function: MatTrace)doc"));

    m.def(
        "is_offdiag_zero", &matrix_test<TestZeroOffDiag>, py::arg("a"), py::arg("tol"),
        doc(R"doc(is_offdiag_zero(a, tol)

True unless a signed off-diagonal element is above tol (negative ones pass however large).

Parameters
----------
{a square}
{tol}

Returns
-------
bool
    The test's verdict (a NaN element or tol fails it).

Raises
------
{real dtype}
{not square}

C function: TestZeroOffDiag)doc"));

    // The comparison is strict: an exact identity matrix has distance 0, so tol = 0 still answers
    // False.
    m.def(
        "is_identity", &matrix_test<TestIdentMat>, py::arg("a"), py::arg("tol"),
        doc(R"doc(is_identity(a, tol)

True when tol > identity_distance(a).

Parameters
----------
{a square}
{tol}

Returns
-------
bool
    The verdict (False for n = 0 or a NaN distance).

Raises
------
{real dtype}
{not square}

C function: TestIdentMat)doc"));

    m.def(
        "identity_distance",
        [](py::object a) {
            darray A = square_arg(a, "a", false, false);
            Rows ra(A);
            double r = 0;
            run_c(false, [&] { r = FrobDiffNormIdentMat(ra, static_cast<int>(A.shape(0))); });
            return r;
        },
        py::arg("a"),
        doc(R"doc(identity_distance(a)

sqrt(sum((a - I)**2) / n), divided by n, not n*n.

Parameters
----------
{a square}

Returns
-------
float
    The distance (NaN for n = 0).

Raises
------
{real dtype}
{not square}

C function: FrobDiffNormIdentMat)doc"));

    // ---------------------------------------------------------- LU
    m.def(
        "lu_factor",
        [](py::object a) {
            // The copy serves twice: ludcmp factors in place, so it protects the caller's matrix
            // and then becomes the returned lu.
            darray A = square_arg(a, "a", true);
            const int n = static_cast<int>(A.shape(0));
            iarray index({static_cast<py::ssize_t>(n)});
            double d = 0;
            Rows ra(A);
            // Keep these three steps in order. raise_pending reports what the call left pending,
            // so anything older has to be cleared first or it would be blamed on this call.
            // with_output is used in place of run_c because ludcmp prints, and Warns::on_stderr
            // makes its message a warning.
            clear_pending();
            with_output(Warns::on_stderr, [&] { ludcmp(ra, n, index.mutable_data(), &d); });
            raise_pending();
            // d changes sign with each row interchange, so the determinant of a is d times the
            // product of lu's diagonal. Two interchanges give +1.0, three give -1.0.
            return py::make_tuple(A, index, d);
        },
        py::arg("a"),
        doc(R"doc(lu_factor(a)

Crout LU factors of a's row permutation, with implicit pivoting (a zero pivot becomes 1e-15).

Parameters
----------
a : array_like, shape (n, n)
    Square matrix, n >= 1 (not changed).

Returns
-------
tuple of (ndarray, ndarray, float)
    lu (n, n): unit L below the diagonal, U on and above; index (n,) int32: the interchanges;
    d: the parity +1.0 or -1.0.

Raises
------
{real dtype}
{not square or empty}
NuvmathMemoryError
    The scale array could not be allocated.

Warns
-----
NuvmathWarning
    A row of zeros ("Singular Matrix in Routine ludcmp()"); the row is printed to sys.stdout.

C function: ludcmp)doc"));

    // This docstring has no {key} lines, so the literal is passed without doc(). A string literal
    // lives as long as the module, so it needs no keep() either.
    m.def(
        "lu_solve",
        [](py::object lu, py::object index, py::object b) {
            // The factors are only read by the back-substitution, so no copy is asked for and one
            // lu can serve many calls.
            darray A = square_arg(lu, "lu");
            const py::ssize_t n = A.shape(0);
            iarray idx = index_arg(index, "index", n);
            py::array bv = as_array(b, "b");
            require_real(bv, "b");
            // Has to precede the row check, since a scalar b has no axis 0 to read.
            if (bv.ndim() != 1 && bv.ndim() != 2)
                value_error("b", "expected 1 or 2 dimensions, got " + std::to_string(bv.ndim()));
            if (bv.shape(0) != n)
                value_error("b", "expected " + std::to_string(n) + " rows, got shape " + shape_of(bv));
            Rows ra(A);
            if (bv.ndim() == 1) {
                // lubksb solves in place: x goes in as the right-hand side and comes out as the
                // solution, hence the forced copy.
                darray x = to_double(bv, "b", true);
                run_c(heavy(n * n), [&] { lubksb(ra, static_cast<int>(n), idx.mutable_data(), x.mutable_data()); });
                return x;
            }
            // Column by column: each column is one right-hand side.
            const py::ssize_t k = bv.shape(1);
            // No copy is needed here, because each column is gathered into col and B itself is
            // never written.
            darray B = to_double(bv, "b");
            darray X = new_matrix(n, k);
            // lubksb needs its vector contiguous, while a column of a row-major matrix is k
            // elements apart: for n = 3 and k = 2, column 1 is at offsets 1, 3 and 5. One buffer
            // serves each column in turn, allocated before the lambda starts.
            std::vector<double> col(static_cast<size_t>(n));
            // The loop sits inside a single run_c call, so the GIL is handled once and not per
            // column, and the estimate covers k solves. With k = 0 the loop does not run and the
            // result has shape (n, 0).
            run_c(heavy(n * n * k), [&] {
                for (py::ssize_t j = 0; j < k; j++) {
                    for (py::ssize_t i = 0; i < n; i++)
                        col[static_cast<size_t>(i)] = B.data()[i * k + j];
                    // Overwrites col with the solution, so the column has to be scattered into X
                    // before the next one is gathered.
                    lubksb(ra, static_cast<int>(n), idx.mutable_data(), col.data());
                    for (py::ssize_t i = 0; i < n; i++)
                        X.mutable_data()[i * k + j] = col[static_cast<size_t>(i)];
                }
            });
            return X;
        },
        py::arg("lu"), py::arg("index"), py::arg("b"),
        R"doc(lu_solve(lu, index, b)

Solves A x = b from lu_factor's factors.

Parameters
----------
lu : array_like, shape (n, n)
    The factors from lu_factor.
index : array_like of int, shape (n,)
    The interchanges from lu_factor (each in 0 ... n-1).
b : array_like, shape (n,) or (n, k)
    Right-hand side, or k of them as columns.

Returns
-------
ndarray, shape of b
    The solution.

Raises
------
TypeError
    A non-real dtype, or a non-integer index.
ValueError
    Wrong shapes, or an index entry out of range.

C function: lubksb)doc");

    m.def(
        "matinv",
        [](py::object a) {
            // A copy, because the truncation and the factorisation both happen in the matrix
            // passed in.
            darray A = square_arg(a, "a", true);
            const int n = static_cast<int>(A.shape(0));
            darray Y = new_matrix(n, n);
            // Workspace for the interchanges of the inner factorisation; it is not returned.
            iarray index({static_cast<py::ssize_t>(n)});
            Rows ra(A), ry(Y);
            clear_pending();
            // Truncation turns 0.123456789 into 0.12345678 and 5e-9 into 0. A row whose entries
            // are all below 1e-8 in size therefore becomes a row of zeros and brings the
            // singular-matrix warning, even if a itself is invertible. The input matrix comes
            // first and the inverse second.
            with_output(Warns::on_stderr, [&] { matinv(ra, ry, n, index.mutable_data()); });
            raise_pending();
            return Y;
        },
        py::arg("a"),
        doc(R"doc(matinv(a)

The inverse of a by LU, after truncating a toward zero to multiples of 1e-8 (the library's
classic inverse: about 1e-8 times the condition number in accuracy).

Parameters
----------
a : array_like, shape (n, n)
    Square matrix, n >= 1 (not changed).

Returns
-------
ndarray, shape (n, n)
    The inverse.

Raises
------
{real dtype}
{not square or empty}
{no scratch}

Warns
-----
NuvmathWarning
    ludcmp's singular-matrix message (a row of zeros after truncation).

C function: matinv)doc"));

    // ---------------------------------------------------------- order five
    m.def(
        "solve5",
        [](py::object a, py::object b, bool overwrite_a) {
            // Both arguments are checked before gepp runs, so a wrong b raises while the caller's
            // a is still untouched, even with overwrite_a.
            darray A = five_arg(a, overwrite_a);
            // Copied regardless of overwrite_a, since gepp leaves the solution in this vector. The
            // flag concerns a alone.
            darray x = vector_arg(b, "b", 5, true);
            run_c(false, [&] { gepp(five(A), x.mutable_data()); });
            return x;
        },
        py::arg("a"), py::arg("b"), py::arg("overwrite_a") = false,
        doc(R"doc(solve5(a, b, overwrite_a=False)

Solves a x = b of order five by Gaussian elimination with partial pivoting.

Parameters
----------
a : array_like, shape (5, 5)
    The matrix.
b : array_like, shape (5,)
    The right-hand side.
overwrite_a : bool, optional
    Let the routine work in a itself (a float64 C-contiguous array), which it leaves partly
    eliminated, as in C.

Returns
-------
ndarray, shape (5,)
    The solution.

Raises
------
{real dtype}
{wrong shapes}
ZeroPivotColumnError
    A zero pivot column at a step k < 4 (the library's message).

C function: gepp)doc"));

    m.def(
        "inv5",
        [](py::object a, bool overwrite_a) {
            // With overwrite_a, the caller's array serves only as working space.
            darray A = five_arg(a, overwrite_a);
            // The inverse has its own matrix in both modes, so the caller must use the return
            // value and not look for the inverse in a.
            darray Y = new_matrix(5, 5);
            run_c(false, [&] { mipp(five(A), five(Y)); });
            return Y;
        },
        py::arg("a"), py::arg("overwrite_a") = false,
        doc(R"doc(inv5(a, overwrite_a=False)

The inverse of a 5 x 5 matrix by elimination with partial pivoting.

Parameters
----------
a : array_like, shape (5, 5)
    The matrix.
overwrite_a : bool, optional
    Let the routine work in a itself (a float64 C-contiguous array), which it leaves overwritten,
    as in C.

Returns
-------
ndarray, shape (5, 5)
    The inverse.

Raises
------
{real dtype}
ValueError
    Wrong shape.
ZeroPivotColumnError
    A zero pivot column.

C function: mipp)doc"));

    m.def(
        "lu_factor5",
        [](py::object a, bool overwrite_a) {
            // A is both input and output here. With overwrite_a and a suitable array, the returned
            // lu shares the caller's memory, so later changes to a also change lu.
            darray A = five_arg(a, overwrite_a);
            iarray perm({static_cast<py::ssize_t>(5)});
            run_c(false, [&] { lupp(five(A), perm.mutable_data()); });
            // perm lists final positions: perm = (2, 0, 1, 3, 4) says that row 0 of the factors
            // came from input row 2, row 1 from input row 0.
            return py::make_tuple(A, perm);
        },
        py::arg("a"), py::arg("overwrite_a") = false,
        doc(R"doc(lu_factor5(a, overwrite_a=False)

LU factors of P a for a 5 x 5 matrix, with partial pivoting.

Parameters
----------
a : array_like, shape (5, 5)
    The matrix.
overwrite_a : bool, optional
    Factor in a itself (a float64 C-contiguous array; lu is then a), as in C.

Returns
-------
tuple of (ndarray, ndarray)
    lu (5, 5): unit L below the diagonal, U on and above; perm (5,) int32: perm[i] is the
    input row now in row i.

Raises
------
{real dtype}
ValueError
    Wrong shape.
ZeroPivotColumnError
    A zero pivot column.

C function: lupp)doc"));

    m.def(
        "lu_solve5",
        [](py::object lu, py::object perm, py::object b) {
            // The factors are not copied, as the solve only reads them. The order is fixed at five
            // by the type five() casts to.
            darray A = fixed_arg(lu, "lu", 5);
            // The check covers the range only and cannot tell perm from lu_factor's index, which
            // has another meaning. Swapping rows 0 and 2, then 1 and 2, of a 3 x 3 matrix is (2,
            // 2, 2) as interchanges but (2, 0, 1) as a permutation. Do not mix the two pairs of
            // functions.
            iarray p = index_arg(perm, "perm", 5);
            // Taken as a copy because sslu turns the right-hand side into the solution in place.
            darray x = vector_arg(b, "b", 5, true);
            run_c(false, [&] { sslu(five(A), p.mutable_data(), x.mutable_data()); });
            return x;
        },
        py::arg("lu"), py::arg("perm"), py::arg("b"),
        doc(R"doc(lu_solve5(lu, perm, b)

Solves a x = b from lu_factor5's factors.

Parameters
----------
lu : array_like, shape (5, 5)
    Factors from lu_factor5.
perm : array_like of int, shape (5,)
    The permutation from lu_factor5.
b : array_like, shape (5,)
    Right-hand side.

Returns
-------
ndarray, shape (5,)
    The solution (Inf/NaN where U has a zero on its diagonal).

Raises
------
{real dtype}
ValueError
    Wrong shapes, or perm entries out of range.

C function: sslu)doc"));

    // ---------------------------------------------------------- Cholesky
    m.def(
        "cholesky",
        [](py::object a) {
            // The routine writes its factor into the lower triangle of the matrix it is given, so
            // it works on a copy, which is then tidied and returned.
            darray A = square_arg(a, "a", true);
            const int n = static_cast<int>(A.shape(0));
            // The routine delivers the diagonal of L apart from the matrix, in p; the loop below
            // puts it in place.
            darray p = new_vector(n);
            Rows ra(A);
            // About n * n * n / 3 operations, so n = 9 gives 243 and keeps the GIL, while n = 10
            // gives 333 and releases it.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n / 3), [&] { cholesky(ra, n, p.mutable_data()); });
            // L: the strict lower triangle as the routine wrote it, diag(L) from p.
            double *L = A.mutable_data();
            // Until now the diagonal and upper triangle still hold a. For a = 4, 2; 2, 5 the
            // routine gives p = (2, 2) and writes 1 below the diagonal, so the block 4, 2, 1, 5
            // becomes 2, 0, 1, 2. Without this step L @ L.T would not give a back.
            for (int i = 0; i < n; i++) {
                // The int offsets here and below cannot overflow, because square_arg has checked
                // that n * n elements fit an int.
                L[i * n + i] = p.data()[i];
                for (int j = i + 1; j < n; j++)
                    L[i * n + j] = 0.0;
            }
            return A;
        },
        py::arg("a"),
        doc(R"doc(cholesky(a)

The lower triangular L with a = L @ L.T, for symmetric positive definite a (its upper triangle
and diagonal are read).

Parameters
----------
a : array_like, shape (n, n)
    Symmetric positive definite, n >= 1 (not changed).

Returns
-------
ndarray, shape (n, n)
    L: the routine's strict lower triangle, its diagonal p on the diagonal, zeros above.

Raises
------
{real dtype}
{not square or empty}
NotPositiveDefiniteError
    Not positive definite (or NaN), with the library's message.

C function: cholesky)doc"));

    m.def(
        "logdet_sym",
        [](py::object a) {
            // No copy is asked for; the routine allocates its own scratch, which is where the
            // memory error in the docstring comes from.
            darray A = square_arg(a, "a");
            const int n = static_cast<int>(A.shape(0));
            Rows ra(A);
            double r = 0;
            // Eigenvalues 2 and -3 give ln 2 + ln 3 = ln 6, about 1.79, although the determinant
            // is -6.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] { r = MatSymLnDet(ra, n); });
            return r;
        },
        py::arg("a"),
        doc(R"doc(logdet_sym(a)

The sum of ln|eigenvalue| of symmetric a (lower triangle read): ln|det a|, sign lost.

Parameters
----------
a : array_like, shape (n, n)
    Symmetric, n >= 1.

Returns
-------
float
    The log-determinant (-inf for a zero eigenvalue).

Raises
------
{real dtype}
{not square or empty}
{no scratch}

C function: MatSymLnDet)doc"));

    // ---------------------------------------------------------- eigen, SVD
    m.def(
        "eigvalsh",
        [](py::object a, bool sorted) {
            // The copy flag follows the routine chosen below. EigenvalsGSL makes its own working
            // copy, while EigenvalsGSLDest destroys its input. Change the two places together, or
            // the unsorted path could overwrite the caller's matrix.
            darray A = square_arg(a, "a", !sorted);
            const int n = static_cast<int>(A.shape(0));
            darray w = new_vector(n);
            Rows ra(A);
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] {
                if (sorted)
                    EigenvalsGSL(ra, n, w.mutable_data());
                else
                    EigenvalsGSLDest(ra, n, w.mutable_data());
            });
            return w;
        },
        py::arg("a"), py::arg("sorted") = true,
        doc(R"doc(eigvalsh(a, sorted=True)

Eigenvalues of symmetric a (diagonal and lower triangle read), by GSL.

Parameters
----------
a : array_like, shape (n, n)
    Symmetric, n >= 1 (not changed).
sorted : bool, optional
    True: ascending (EigenvalsGSL); False: in GSL's order (EigenvalsGSLDest).

Returns
-------
ndarray, shape (n,)
    The eigenvalues.

Raises
------
{real dtype}
{not square or empty}
NuvmathMemoryError
    The working copy could not be allocated.
{gsl error}

C function: EigenvalsGSL, EigenvalsGSLDest)doc"));

    m.def(
        "eigh",
        [](py::object a, int sort) {
            // EigenGSL works on a copy of its own, so a is passed as converted.
            darray A = square_arg(a, "a");
            const int n = static_cast<int>(A.shape(0));
            darray w = new_vector(n), V = new_matrix(n, n);
            Rows ra(A), rv(V);
            // The eigenvectors go into a matrix separate from a. sort is passed through unchecked,
            // as each int has a meaning for the routine.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] { EigenGSL(ra, n, w.mutable_data(), rv, sort); });
            // Vectors are in columns, the layout eigen_recon_sym expects; note that it takes the
            // vectors first: eigen_recon_sym(v, w).
            return py::make_tuple(w, V);
        },
        py::arg("a"), py::arg("sort") = 0,
        doc(R"doc(eigh(a, sort=0)

Eigenvalues and unit eigenvectors of symmetric a (diagonal and lower triangle read), by GSL.

Parameters
----------
a : array_like, shape (n, n)
    Symmetric, n >= 1 (not changed).
sort : int, optional
    0 ascending, 1 descending, any other value GSL's order (a C int).

Returns
-------
tuple of (ndarray, ndarray)
    w (n,): the eigenvalues; v (n, n): eigenvector k in column k, v[:, k].

Raises
------
{real dtype}
{not square or empty}
NuvmathMemoryError
    The working copy could not be allocated.
{gsl error}

C function: EigenGSL (EigenGSLDest gives the same on a matrix it may overwrite))doc"));

    m.def(
        "svd",
        [](py::object a, const std::string &method) {
            // Checked before any array work, so that the lambda below has just two cases and its
            // else branch can only mean golub-reinsch.
            if (method != "golub-reinsch" && method != "jacobi")
                value_error("method", "expected 'golub-reinsch' or 'jacobi', got '" + method + "'");
            // The routine replaces its input by the left factor, so this copy goes in as a and
            // comes back as u.
            darray U = square_arg(a, "a", true);
            const int n = static_cast<int>(U.shape(0));
            darray s = new_vector(n), V = new_matrix(n, n);
            Rows ru(U), rv(V);
            // method is a C++ string by now, so comparing it here needs no Python object and works
            // with the GIL released.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] {
                if (method == "jacobi")
                    svdGSLJacobiDest(ru, n, s.mutable_data(), rv);
                else
                    svdGSLDest(ru, n, s.mutable_data(), rv);
            });
            // V is returned untransposed, so usv needs usv(u, s, v.T) to rebuild a.
            return py::make_tuple(U, s, V);
        },
        py::arg("a"), py::arg("method") = "golub-reinsch",
        doc(R"doc(svd(a, method='golub-reinsch')

Singular value decomposition a = u @ diag(s) @ v.T of a square matrix, by GSL. Note: v is V
itself, not V.T as numpy.linalg.svd returns.

Parameters
----------
a : array_like, shape (n, n)
    Square, n >= 1 (not changed).
method : str, optional
    'golub-reinsch' (svdGSLDest) or 'jacobi' (one-sided Jacobi, svdGSLJacobiDest; accurate up to
    n = 80 with GSL 2.7.1).

Returns
-------
tuple of (ndarray, ndarray, ndarray)
    u (n, n), s (n,) non-increasing, v (n, n).

Raises
------
{real dtype}
ValueError
    Not square, empty, or an unknown method.
GSLError
    GSL reported an error (a failed convergence).

C function: svdGSLDest, svdGSLJacobiDest)doc"));

    m.def(
        "svd3",
        [](py::object a) {
            // Not copied, since the left factor has a matrix of its own here, unlike in svd.
            darray A = fixed_arg(a, "a", 3);
            darray U = new_matrix(3, 3), s = new_vector(3), Vt = new_matrix(3, 3);
            Rows ra(A), ru(U), rvt(Vt);
            run_c(false, [&] { CalcGSLSVD3(ra, ru, s.mutable_data(), rvt); });
            // The third factor is already transposed, so usv(u, s, vt) rebuilds a directly.
            // Results of svd and svd3 are not interchangeable.
            return py::make_tuple(U, s, Vt);
        },
        py::arg("a"),
        doc(R"doc(svd3(a)

Singular value decomposition a = u @ diag(s) @ vt of a 3 x 3 matrix, by GSL.

Parameters
----------
{a 3x3}

Returns
-------
tuple of (ndarray, ndarray, ndarray)
    u (3, 3), s (3,), vt (3, 3) = V.T.

Raises
------
{real dtype}
{not 3x3}
{gsl error}

C function: CalcGSLSVD3)doc"));

    m.def(
        "cholesky_gsl",
        [](py::object a) {
            // GSL factors in place, so the copy is both the working matrix and the result.
            darray A = square_arg(a, "a", true);
            const int n = static_cast<int>(A.shape(0));
            Rows ra(A);
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n / 3), [&] { CholeskyGSLDest(ra, n); });
            // Returned as GSL leaves it, with no clearing of the upper triangle as in cholesky.
            // For a = 4, 2; 2, 5 the result is 2, 1; 1, 2, where cholesky gives 2, 0; 1, 2. Take
            // the lower triangle before using it as L.
            return A;
        },
        py::arg("a"),
        doc(R"doc(cholesky_gsl(a)

GSL's Cholesky factor of symmetric positive definite a: L below the diagonal, L.T on and above.

Parameters
----------
a : array_like, shape (n, n)
    Symmetric positive definite, n >= 1 (not changed).

Returns
-------
ndarray, shape (n, n)
    GSL's factor matrix.

Raises
------
{real dtype}
{not square or empty}
GSLError
    GSL's error, for a matrix that is not positive definite.

C function: CholeskyGSLDest)doc"));

    m.def(
        "pinv_sym",
        [](py::object a, py::object tol) {
            darray A = square_arg(a, "a");
            // Converted here, ahead of run_c, because reading a Python number needs the GIL.
            double t = tol_arg(tol, "tol");
            const int n = static_cast<int>(A.shape(0));
            darray Y = new_matrix(n, n);
            Rows ra(A), ry(Y);
            // With tol = 1e-8, singular values 4, 0.5 and 1e-12 are inverted to 0.25, 2 and 0. The
            // input comes before the output in this call; both are Rows, so the compiler would not
            // notice a swap.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n), [&] { PseudoinvSymGSL(ra, ry, n, t); });
            return Y;
        },
        py::arg("a"), py::arg("tol"),
        doc(R"doc(pinv_sym(a, tol)

The truncated pseudo-inverse V @ diag(s > tol ? 1/s : 0) @ U.T from the SVD of a.

Parameters
----------
a : array_like, shape (n, n)
    Square, n >= 1 (not changed).
tol : float
    Singular values at or below tol (and NaN) are dropped.

Returns
-------
ndarray, shape (n, n)
    The pseudo-inverse.

Raises
------
{real dtype}
{not square or empty}
{no scratch}

C function: PseudoinvSymGSL)doc"));

    m.def(
        "inv_sym_eigen",
        [](py::object a, py::object tol) {
            darray A = square_arg(a, "a");
            // The bound is compared with signed eigenvalues, so with tol = 1e-8 an eigenvalue of
            // -2 is dropped. pinv_sym compares singular values, sees 2 for the same matrix and
            // keeps it. The two agree only where no eigenvalue below zero matters.
            double t = tol_arg(tol, "tol");
            const int n = static_cast<int>(A.shape(0));
            darray Y = new_matrix(n, n), w = new_vector(n), E = new_matrix(n, n);
            Rows ra(A), ry(Y), re(E);
            double ratio = 0;
            // Here the output ry comes before the input ra, the reverse of PseudoinvSymGSL and
            // matinv. The ratio is the routine's return value; the other results come back through
            // the arrays.
            run_c(heavy(static_cast<py::ssize_t>(n) * n * n),
                  [&] { ratio = InvSymEigenOp(ry, ra, n, w.mutable_data(), re, t); });
            // w holds the eigenvalues after the routine's transformation, not those of a. Use
            // eigvalsh or eigh to get the originals.
            return py::make_tuple(Y, w, E, ratio);
        },
        py::arg("a"), py::arg("tol"),
        doc(R"doc(inv_sym_eigen(a, tol)

The eigen-inverse E @ diag(l > tol ? 1/l : 0) @ E.T of symmetric a, exactly symmetric.

Parameters
----------
a : array_like, shape (n, n)
    Symmetric, n >= 1 (not changed).
tol : float
    Eigenvalues at or below tol are dropped.

Returns
-------
tuple of (ndarray, ndarray, ndarray, float)
    ainv (n, n); eval (n,): the transformed eigenvalues as the routine leaves them; evec (n, n): the
    eigenvectors in columns; the max/min eigenvalue ratio.

Raises
------
{real dtype}
{not square or empty}
{no scratch}

C function: InvSymEigenOp)doc"));

    m.def(
        "eigen_recon_sym",
        [](py::object evec, py::object eval) {
            // The order comes from the eigenvectors, and eval must then match it. Empty input is
            // refused by the default of square_arg.
            darray E = square_arg(evec, "evec");
            const py::ssize_t n = E.shape(0);
            darray w = vector_arg(eval, "eval", n);
            darray A = new_matrix(n, n);
            Rows ra(A), re(E);
            // With the identity as evec and eval = (2, 3), the result is the diagonal matrix of 2
            // and 3. The output matrix is again the first argument.
            run_c(heavy(n * n * n), [&] { EigenReconSym(ra, re, w.mutable_data(), static_cast<int>(n)); });
            return A;
        },
        py::arg("evec"), py::arg("eval"),
        doc(R"doc(eigen_recon_sym(evec, eval)

The reconstruction E @ diag(eval) @ E.T from eigenvectors in columns.

Parameters
----------
evec : array_like, shape (n, n)
    Eigenvectors, vector k in column k.
eval : array_like, shape (n,)
    Eigenvalues.

Returns
-------
ndarray, shape (n, n)
    The symmetric matrix.

Raises
------
{real dtype}
ValueError
    Wrong shapes, or empty.

C function: EigenReconSym)doc"));

    // ---------------------------------------------------------- printing
    m.def(
        "print_matrix",
        [](py::object a, bool fixed) {
            // The check depends on the printer: MatPrint takes a single order and so needs a
            // square matrix, while MatPrintRec takes rows and columns. Empty matrices are accepted
            // by both forms.
            darray A = fixed ? matrix_arg(a, "a") : square_arg(a, "a", false, false);
            Rows ra(A);
            clear_pending();
            // Printing goes through with_output so that the text reaches sys.stdout. Warns::none
            // is passed because no warning is expected from these routines.
            with_output(Warns::none, [&] {
                if (fixed)
                    MatPrintRec(ra, static_cast<int>(A.shape(0)), static_cast<int>(A.shape(1)));
                else
                    MatPrint(ra, static_cast<int>(A.shape(0)));
            });
            // Runs after the output has been handled. The lambda returns nothing, which Python
            // sees as None.
            raise_pending();
        },
        py::arg("a"), py::arg("fixed") = false,
        doc(R"doc(print_matrix(a, fixed=False)

Prints a matrix to sys.stdout in the library's layout.

Parameters
----------
a : array_like, shape (n, n) or (rows, cols)
    The matrix (square unless fixed).
fixed : bool, optional
    False: " % 8.2e" per element, square (MatPrint); True: " % 14.8f" per element, any shape
    (MatPrintRec).

Returns
-------
None

Raises
------
{real dtype}
ValueError
    Not 2-D (not square without fixed).

C function: MatPrint, MatPrintRec)doc"));

    m.def(
        "print_mat3",
        [](py::object a) {
            // Mat3Print receives no size, so this shape check is what keeps it within the matrix.
            darray A = fixed_arg(a, "a", 3);
            Rows ra(A);
            clear_pending();
            with_output(Warns::none, [&] { Mat3Print(ra); });
            raise_pending();
        },
        py::arg("a"),
        doc(R"doc(print_mat3(a)

Prints a 3 x 3 matrix to sys.stdout (" [ % 14.8f % 14.8f % 14.8f ]" per row).

Parameters
----------
{a 3x3}

Returns
-------
None

Raises
------
{real dtype}
{not 3x3}

C function: Mat3Print)doc"));

    m.def(
        "print_mat4",
        [](py::object a) {
            // As for print_mat3, the order 4 is known to the C routine alone and has to be
            // enforced here.
            darray A = fixed_arg(a, "a", 4);
            Rows ra(A);
            clear_pending();
            with_output(Warns::none, [&] { Mat4Print(ra); });
            raise_pending();
        },
        py::arg("a"),
        doc(R"doc(print_mat4(a)

Prints a 4 x 4 matrix to sys.stdout.

Parameters
----------
a : array_like, shape (4, 4)
    The matrix.

Returns
-------
None

Raises
------
{real dtype}
ValueError
    Not 4 x 4.

C function: Mat4Print)doc"));

    m.def(
        "print_vector",
        [](py::object v) {
            darray V = any_vector_arg(v, "v");
            clear_pending();
            // The cast to int relies on the length check made in any_vector_arg.
            with_output(Warns::none, [&] { VecPrint(V.mutable_data(), static_cast<int>(V.shape(0))); });
            raise_pending();
        },
        py::arg("v"),
        doc(R"doc(print_vector(v)

Prints a vector to sys.stdout, one " %4d [ % 14.8e ]" line per entry.

Parameters
----------
v : array_like, shape (n,)
    The vector.

Returns
-------
None

Raises
------
{real dtype}
{not 1-D}

C function: VecPrint)doc"));
}
