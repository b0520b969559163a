// Broadcasting calls of scalar C functions, as numpy's ufuncs broadcast:
// def_ufunc<F>(m, "name", names, doc) defines name(x0, x1, ..., *, out=None)
// for a C function F(A0, A1, ...) -> R with A and R among double, long and
// int. Scalars in give a scalar out (a Python float or int) by a direct
// call; otherwise the arguments are broadcast against each other (and
// against out, which must then have exactly the broadcast shape and the
// result's dtype: float64, or int64 for long and int32 for int results) and
// the loop over the elements runs in C++ with the GIL released, calling F
// once per element in C order. Arguments of any strides are read in place;
// double arguments take any real dtype (converted to float64), integer
// arguments bool or integer dtypes only (a float array for a count is a
// TypeError) with every value in the C type's range (ValueError).
#pragma once

#include "common.h"

#include <array>
#include <cmath>
#include <tuple>
#include <type_traits>

namespace nuvmath_py {

template <class>
using obj_t = py::object;

template <class T>
struct ctype_info;
template <>
struct ctype_info<double> {
    static constexpr char kind = 'f';
    static const char *dtype() { return "float64"; }
};
template <>
struct ctype_info<long> {
    static constexpr char kind = 'i';
    static const char *dtype() { return "int64"; }
};
template <>
struct ctype_info<int> {
    static constexpr char kind = 'i';
    static const char *dtype() { return "int32"; }
};

// A Python scalar that the fast path takes as it is: float (numpy's float64
// included) or int for a double, int (bool included) for long and int.
// false: not such a scalar (the array path decides).
template <class T>
bool scalar_of(PyObject *o, T &v, const char *arg)
{
    if constexpr (std::is_same_v<T, double>) {
        if (PyFloat_Check(o)) {
            v = PyFloat_AS_DOUBLE(o);
            return true;
        }
        if (PyLong_Check(o)) {
            double d = PyLong_AsDouble(o);
            if (d == -1.0 && PyErr_Occurred()) {
                PyErr_Clear();
                value_error(arg, "integer too large for a float64");
            }
            v = d;
            return true;
        }
        return false;
    } else {
        if (PyFloat_Check(o))
            type_error(arg, "expected an integer, got a float");
        if (!PyLong_Check(o))
            return false;
        int overflow = 0;
        long x = PyLong_AsLongAndOverflow(o, &overflow);
        if (overflow || (x == -1 && PyErr_Occurred())) {
            PyErr_Clear();
            value_error(arg, std::is_same_v<T, int> ? "outside the C int range" : "outside the C long range");
        }
        if constexpr (std::is_same_v<T, int>) {
            if (x < INT_MIN || x > INT_MAX)
                value_error(arg, "outside the C int range");
        }
        v = static_cast<T>(x);
        return true;
    }
}

// An argument as an array of the C type's dtype (int arguments travel as
// int64 and are range-checked here, then narrowed element by element).
template <class T>
py::array array_of(const py::object &x, const char *arg)
{
    py::module_ np = py::module_::import("numpy");
    py::array a = as_array(x, arg);
    char k = a.dtype().kind();
    if constexpr (std::is_same_v<T, double>) {
        require_real(a, arg);
        return a.attr("astype")(np.attr("float64"), py::arg("copy") = false);
    } else {
        if (k != 'b' && k != 'i' && k != 'u')
            type_error(arg, "expected integers (a bool or integer dtype), got dtype " + std::string(py::str(a.dtype())));
        if (!np.attr("can_cast")(a.dtype(), np.attr("int64")).cast<bool>())
            type_error(arg, "dtype " + std::string(py::str(a.dtype())) + " does not fit the C long range");
        py::array r = a.attr("astype")(np.attr("int64"), py::arg("copy") = false);
        if constexpr (std::is_same_v<T, int>) {
            if (r.size() > 0 && (r.attr("min")().cast<long>() < INT_MIN || r.attr("max")().cast<long>() > INT_MAX))
                value_error(arg, "values outside the C int range");
        }
        return r;
    }
}

template <class T>
inline T load(const char *p)
{
    if constexpr (std::is_same_v<T, double>)
        return *reinterpret_cast<const double *>(p);
    else
        return static_cast<T>(*reinterpret_cast<const long *>(p));
}

template <class R>
py::object to_python(R r)
{
    if constexpr (std::is_same_v<R, double>)
        return py::float_(r);
    else
        return py::int_(r);
}

// The strided loop: ndim dimensions of `shape`, byte strides per argument
// (0 where broadcast) and for the output.
template <auto F, class R, class... A, size_t... I>
void strided_loop(const std::vector<py::ssize_t> &shape, const std::array<const char *, sizeof...(A)> &base,
                  const std::array<std::vector<py::ssize_t>, sizeof...(A)> &strides, char *obase,
                  const std::vector<py::ssize_t> &ostrides, std::index_sequence<I...>)
{
    const size_t nd = shape.size();
    for (py::ssize_t s : shape)
        if (s == 0)
            return;
    if (nd == 0) {
        *reinterpret_cast<R *>(obase) = F(load<A>(base[I])...);
        return;
    }
    const py::ssize_t inner = shape[nd - 1];
    const std::array<py::ssize_t, sizeof...(A)> is = {strides[I][nd - 1]...};
    const py::ssize_t ios = ostrides[nd - 1];
    std::vector<py::ssize_t> idx(nd, 0);
    std::array<const char *, sizeof...(A)> p = base;
    char *o = obase;
    for (;;) {
        const char *q[sizeof...(A) + 1] = {p[I]..., nullptr};
        char *oq = o;
        for (py::ssize_t i = 0; i < inner; i++) {
            *reinterpret_cast<R *>(oq) = F(load<A>(q[I])...);
            ((q[I] += is[I]), ...);
            oq += ios;
        }
        // Odometer over the outer dimensions.
        size_t d = nd - 1;
        for (;;) {
            if (d == 0)
                return;
            d--;
            idx[d]++;
            ((p[I] += strides[I][d]), ...);
            o += ostrides[d];
            if (idx[d] < shape[d])
                break;
            ((p[I] -= strides[I][d] * shape[d]), ...);
            o -= ostrides[d] * shape[d];
            idx[d] = 0;
        }
    }
}

template <auto F, class R, class... A, size_t... I>
py::object ufunc_call(const char *const *names, Warns warns, std::array<py::object, sizeof...(A)> xs, py::object out,
                      std::index_sequence<I...> seq)
{
    constexpr size_t N = sizeof...(A);
    // Scalars in, scalar out: one direct call.
    if (out.is_none()) {
        std::tuple<A...> v;
        if ((scalar_of<A>(xs[I].ptr(), std::get<I>(v), names[I]) && ...)) {
            R r{};
            if (warns == Warns::none) {
                clear_pending();
                r = F(std::get<I>(v)...);
            } else {
                clear_pending();
                with_output(warns, [&] { r = F(std::get<I>(v)...); });
            }
            raise_pending();
            return to_python<R>(r);
        }
    }
    py::module_ np = py::module_::import("numpy");
    std::array<py::array, N> arr = {array_of<A>(xs[I], names[I])...};
    py::list shapes;
    for (auto &a : arr)
        shapes.append(a.attr("shape"));
    bool have_out = !out.is_none();
    if (have_out) {
        if (!py::isinstance<py::array>(out))
            type_error("out", "expected a numpy array");
        shapes.append(out.attr("shape"));
    }
    py::tuple shape_t;
    try {
        shape_t = np.attr("broadcast_shapes")(*shapes);
    } catch (py::error_already_set &) {
        std::string msg = "cannot be broadcast together: ";
        for (size_t i = 0; i < N; i++)
            msg += std::string(i ? ", " : "") + names[i] + " " + std::string(py::str(arr[i].attr("shape")));
        if (have_out)
            msg += ", out " + std::string(py::str(out.attr("shape")));
        throw py::value_error(msg);
    }
    py::array res;
    if (have_out) {
        res = py::reinterpret_borrow<py::array>(out);
        if (!shape_t.equal(out.attr("shape")))
            value_error("out", "expected shape " + std::string(py::str(shape_t)) + ", got " +
                                   std::string(py::str(out.attr("shape"))));
        if (!res.dtype().equal(np.attr("dtype")(ctype_info<R>::dtype())))
            type_error("out", std::string("expected dtype ") + ctype_info<R>::dtype() + ", got " +
                                  std::string(py::str(res.dtype())));
        if (!res.writeable())
            value_error("out", "the array is read-only");
    } else {
        res = np.attr("empty")(shape_t, py::arg("dtype") = ctype_info<R>::dtype());
    }
    const size_t nd = shape_t.size();
    std::vector<py::ssize_t> shape(nd), ostr(nd);
    for (size_t d = 0; d < nd; d++) {
        shape[d] = res.shape(d);
        ostr[d] = res.strides(d);
    }
    std::array<std::vector<py::ssize_t>, N> str;
    std::array<const char *, N> base;
    for (size_t k = 0; k < N; k++) {
        str[k].assign(nd, 0);
        const size_t off = nd - static_cast<size_t>(arr[k].ndim());
        for (size_t d = 0; d < static_cast<size_t>(arr[k].ndim()); d++)
            str[k][off + d] = arr[k].shape(d) == 1 ? 0 : arr[k].strides(d);
        base[k] = static_cast<const char *>(arr[k].data());
    }
    char *obase = static_cast<char *>(res.mutable_data());
    auto loop = [&] { strided_loop<F, R, A...>(shape, base, str, obase, ostr, seq); };
    clear_pending();
    if (warns != Warns::none)
        with_output(warns, loop);
    else if (res.size() >= 64) {
        py::gil_scoped_release nogil;
        loop();
    } else {
        loop();
    }
    raise_pending();
    if (!have_out && nd == 0)
        return res.attr("item")();
    return res;
}

template <class Sig>
struct fn_traits;
template <class R, class... A>
struct fn_traits<R (*)(A...)> {
    using ret = R;
    using args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};

template <auto F, class R, class... A, size_t... I>
void def_ufunc_impl(py::module_ &m, const char *name, const char *const *names, const char *doc, Warns warns,
                    std::index_sequence<I...>)
{
    m.def(
        name,
        [names, warns](obj_t<A>... xs, py::object out) -> py::object {
            return ufunc_call<F, R, A...>(names, warns, {xs...}, std::move(out), std::index_sequence<I...>{});
        },
        py::arg(names[I])..., py::kw_only(), py::arg("out") = py::none(), doc);
}

template <class R, class... A>
struct ufunc_def {
    template <auto F>
    static void def(py::module_ &m, const char *name, const char *const *names, const char *doc, Warns warns)
    {
        def_ufunc_impl<F, R, A...>(m, name, names, doc, warns, std::index_sequence_for<A...>{});
    }
};

template <class Sig>
struct ufunc_def_of;
template <class R, class... A>
struct ufunc_def_of<R (*)(A...)> {
    using type = ufunc_def<R, A...>;
};

// A docstring for a broadcasting function: the call line, what it gives,
// each argument, the return, what it raises and the C function it calls.
// Kept for the life of the process (pybind11 keeps the pointer).
const char *ufunc_doc(const char *name, const char *const *names, size_t n, const char *summary,
                      const char *args, const char *returns, const char *raises, const char *cname);

// Defines m.name broadcasting F; names: the argument names (static storage).
template <auto F>
void def_ufunc(py::module_ &m, const char *name, const char *const *names, const char *doc,
               Warns warns = Warns::none)
{
    using D = typename ufunc_def_of<decltype(F)>::type;
    D::template def<F>(m, name, names, doc, warns);
}

}  // namespace nuvmath_py

// UFUNC(module, "python_name", c_function, warns, summary, args, returns, raises, "arg0", "arg1", ...)
#define NUVMATH_UFUNC(m, pyname, cfn, warns, summary, args, returns, raises, ...)                              \
    do {                                                                                                   \
        static const char *const names_[] = {__VA_ARGS__};                                                 \
        ::nuvmath_py::def_ufunc<&cfn>(m, pyname, names_,                                                   \
                                      ::nuvmath_py::ufunc_doc(pyname, names_, std::size(names_), summary, \
                                                              args, returns, raises, #cfn),                \
                                      warns);                                                              \
    } while (0)
