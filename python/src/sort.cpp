// nuvmath.sort: the library's sorts in place on float64 arrays, alone or
// with a float64 or integer companion, the extremes and the small scalar
// helpers (broadcasting). The quicksorts reseed and draw from the C
// library's rand(), process-wide state: they run under the process-state
// lock, with the GIL released.
#include "ufunc.h"

#include <cstdint>

using namespace nuvmath_py;

namespace {

// An array the sort works on in place: it must already be what C takes.
py::array inplace_arg(py::handle obj, const char *arg)
{
    // Lists and other sequences are refused, not converted: a conversion would sort a temporary
    // and leave the caller's data as it was.
    if (!py::isinstance<py::array>(obj))
        type_error(arg, "expected a numpy array (sorted in place)");
    // Borrowing adds a reference to the same object and copies nothing, so writes through this
    // handle land in the caller's array.
    py::array a = py::reinterpret_borrow<py::array>(obj);
    if (a.ndim() != 1)
        value_error(arg, "expected 1 dimension, got " + std::to_string(a.ndim()));
    // The C routines get a bare pointer and a length, so entries must lie side by side. A view
    // such as x[::2] of a longer float64 array steps 16 bytes and is refused.
    if (!(a.flags() & py::array::c_style))
        value_error(arg, "expected a C-contiguous array (it is sorted in place)");
    // Tested before the data pointer is taken, because pybind11's mutable_data() throws its own
    // error for a read-only array, without naming the argument.
    if (!a.writeable())
        value_error(arg, "the array is read-only");
    // Called for its check alone, the result is dropped. The callers' later casts of n to int rely
    // on it.
    int_dim(a.shape(0), arg);
    return a;
}

// Resolves the array to be sorted. Kind and item size are both needed: float32 is kind 'f' with 4
// bytes, int64 has 8 bytes but kind 'i', and both are refused.
py::array keys_arg(py::handle obj)
{
    py::array a = inplace_arg(obj, "a");
    if (a.dtype().kind() != 'f' || a.dtype().itemsize() != 8)
        type_error("a", "expected dtype float64, got " + std::string(py::str(a.dtype())));
    return a;
}

// Selects the C routine in the switches below. words and converted call the same one, and differ
// in whether it moves the caller's own memory or a temporary buffer.
enum class Companion { none, doubles, words, converted };

// Keeps the companion array referenced while the C code uses a raw pointer into it. Return it by
// value or move it, but don't copy it: a moved vector keeps its buffer, so ptr stays valid, while
// in a copy ptr would still point into the source's words.
struct CompanionArg {
    Companion kind = Companion::none;
    py::array array;
    std::vector<void *> words;  // an integer companion of another width, as pointer-sized words
    // Set for words and converted, null otherwise; dptr is set for doubles alone.
    void **ptr = nullptr;
    double *dptr = nullptr;
};

// Turns the optional companion into a kind and a matching pointer. n is the key count, so the keys
// must be resolved first.
CompanionArg companion_arg(py::handle obj, py::ssize_t n)
{
    CompanionArg c;
    // None leaves the kind at none and both pointers null, and the switches don't read them in
    // that case.
    if (obj.is_none())
        return c;
    c.array = inplace_arg(obj, "companion");
    // The C routines take one length for both arrays, so a shorter companion would be overrun.
    if (c.array.shape(0) != n)
        value_error("companion", "expected " + std::to_string(n) + " entries like a, got " +
                                     std::to_string(c.array.shape(0)));
    const char k = c.array.dtype().kind();
    const auto size = c.array.dtype().itemsize();
    if (k == 'f' && size == 8) {
        c.kind = Companion::doubles;
        c.dptr = static_cast<double *>(c.array.mutable_data());
    } else if ((k == 'i' || k == 'u') && size == static_cast<py::ssize_t>(sizeof(void *))) {
        // Moved as the pointer-sized words the C routine moves, bit for bit.
        c.kind = Companion::words;
        c.ptr = static_cast<void **>(c.array.mutable_data());
    } else if (k == 'i' || k == 'u' || k == 'b') {
        // Narrower integers and booleans can't be moved as pointer-sized words in place. They are
        // widened to int64, then each value is stored as the bits of a pointer: an int32 -1
        // becomes the word for -1 and comes back as -1 in write_back. These pointers are never
        // dereferenced here.
        c.kind = Companion::converted;
        py::array as64 = c.array.attr("astype")("int64");
        const int64_t *v = static_cast<const int64_t *>(as64.data());
        // Sized before data() is read below, since a later resize could move the buffer and leave
        // ptr dangling.
        c.words.resize(static_cast<size_t>(n));
        for (py::ssize_t i = 0; i < n; i++)
            c.words[static_cast<size_t>(i)] = reinterpret_cast<void *>(static_cast<intptr_t>(v[i]));
        c.ptr = c.words.data();
    } else {
        type_error("companion", "expected dtype float64 or an integer dtype, got " + std::string(py::str(c.array.dtype())));
    }
    return c;
}

// Copies a converted companion back to the caller's array after the sort. It creates and assigns
// Python objects, so it must run with the GIL held, outside the body given to locked or run_c.
void write_back(CompanionArg &c, py::ssize_t n)
{
    // The other kinds were reordered in the caller's memory, or there is no companion.
    if (c.kind != Companion::converted)
        return;
    py::array_t<int64_t> v(n);
    for (py::ssize_t i = 0; i < n; i++)
        v.mutable_data()[i] = static_cast<int64_t>(reinterpret_cast<intptr_t>(c.words[static_cast<size_t>(i)]));
    // Equivalent to array[...] = v, which fills the existing array and casts to its dtype. The
    // values fit, because sorting only reorders what was read from that array.
    c.array.attr("__setitem__")(py::ellipsis(), v);
}

// Runs a C call that uses rand(). body executes without the GIL, so it may use raw pointers and
// plain numbers but must not touch Python objects.
template <class Body>
void locked(Body &&body)
{
    clear_pending();
    {
        // The GIL is released before the mutex is awaited, so a waiting thread doesn't stall the
        // interpreter. Destruction goes in reverse: the mutex is freed first, then the GIL is
        // retaken, and no thread waits for the GIL while holding the mutex.
        py::gil_scoped_release nogil;
        std::lock_guard<std::mutex> lock(process_state_lock());
        body();
    }
    // Placed after the inner scope, so the GIL is held again and the mutex is free if this throws.
    raise_pending();
}

const char *kSortDoc = R"doc(sort(a, companion=None)

Sorts a ascending in place (the library's quicksort with an insertion-sort finish; NaN keys end
after all numbers), moving companion's entries along with their keys.

The quicksorts call srand(time(NULL)) and rand() (the process's C rand sequence changes): they
run under nuvmath's process-state lock. The order of companions of equal keys is not fixed.

Parameters
----------
a : ndarray of float64, shape (n,)
    C-contiguous and writeable: sorted in place (nothing is converted).
companion : ndarray, shape (n,), optional
    float64 (quicksort2d), or an integer dtype (quicksort2, entries moved as pointer-sized words;
    integers of other widths go through a converted copy written back).

Returns
-------
None

Raises
------
TypeError
    a not a float64 array, or a companion of another dtype.
ValueError
    Not 1-D, not C-contiguous, read-only, lengths differ, or n past the C int range.

C function: quicksort, quicksort2d, quicksort2)doc";

const char *kInsortDoc = R"doc(insertion_sort(a, companion=None)

Stable insertion sort of a in place, moving companion along (equal keys keep their order).

Parameters
----------
a : ndarray of float64, shape (n,)
    C-contiguous and writeable.
companion : ndarray, shape (n,), optional
    float64 (insort2d) or an integer dtype (insort2).

Returns
-------
None

Raises
------
TypeError
    a not a float64 array, or a companion of another dtype.
ValueError
    Not 1-D, not C-contiguous, read-only, or lengths differ.

C function: insort, insort2d, insort2)doc";

const char *kPartialDoc = R"doc(partial_quicksort(a, lo, hi, companion=None)

Partial quicksort of a[lo..hi] (inclusive) in place: ranges of 16 entries or fewer are left
alone (finish with insertion_sort). Pivots from rand() after srand(time(NULL)), under the
process-state lock.

Parameters
----------
a : ndarray of float64, shape (n,)
    C-contiguous and writeable.
lo : int
    First index, 0 <= lo.
hi : int
    Last index, hi < n.
companion : ndarray, shape (n,), optional
    float64 or an integer dtype.

Returns
-------
None

Raises
------
TypeError
    a not a float64 array, or a companion of another dtype.
ValueError
    Bad array, or lo, hi outside the array.

C function: partial_quicksort, partial_quicksort2d, partial_quicksort2)doc";

// Points into the caller's buffer, so the array handle must outlive the pointer.
double *keys_ptr(py::array &a) { return static_cast<double *>(a.mutable_data()); }

// Input path for functions that only read: unlike keys_arg it accepts array-likes and converts to
// double. The result points into keep, which the caller must hold for as long as the pointer is
// used.
const double *vector_data(py::handle obj, const char *arg, darray &keep)
{
    py::array a = as_array(obj, arg);
    // Dtype and shape are checked before the conversion, so an error concerns the input as it was
    // given.
    require_real(a, arg);
    require_ndim(a, 1, arg);
    int_dim(a.shape(0), arg);
    keep = to_double(a, arg);
    return keep.data();
}

// The library's extremes of a vector, F(v, n): an index or a value.
template <auto F>
auto vector_extreme(py::object a)
{
    // Declared outside vector_data so that the buffer survives until F has returned.
    darray keep;
    const double *p = vector_data(a, "a", keep);
    // The return type is deduced from F, so one template serves both index and value results. F
    // runs with the GIL held and without the process-state lock.
    return F(const_cast<double *>(p), static_cast<int>(keep.shape(0)));
}

// Their docstrings differ only in what they return.
const char *extreme_doc(const char *call, const char *what, const char *returns, const char *cname)
{
    // The entries in braces are placeholders handed on to doc, not text to be shown as it stands.
    return doc(std::string(call) + "\n\n" + what + "\n\nParameters\n----------\n{a values}\n\nReturns\n-------\n" +
               returns + "\n\nRaises\n------\n{real dtype}\n{not 1-D}\n\nC function: " + cname);
}

}  // namespace

void init_sort(py::module_ &m)
{
    m.def(
        "sort",
        [](py::object a, py::object companion) {
            // The three sorts below share one order: check the keys, check the companion against
            // their length, take raw pointers, run the C routine, then write back a converted
            // companion.
            py::array keys = keys_arg(a);
            const py::ssize_t n = keys.shape(0);
            CompanionArg c = companion_arg(companion, n);
            double *k = keys_ptr(keys);
            // Cannot truncate, since inplace_arg has checked the length against the int range.
            const int in = static_cast<int>(n);
            locked([&] {
                switch (c.kind) {
                case Companion::none:
                    quicksort(k, in);
                    break;
                case Companion::doubles:
                    quicksort2d(k, c.dptr, in);
                    break;
                // Covers words and converted alike: ptr already refers to the right buffer.
                default:
                    quicksort2(k, c.ptr, in);
                }
            });
            write_back(c, n);
        },
        py::arg("a"), py::arg("companion") = py::none(), kSortDoc);

    m.def(
        "insertion_sort",
        [](py::object a, py::object companion) {
            py::array keys = keys_arg(a);
            const py::ssize_t n = keys.shape(0);
            CompanionArg c = companion_arg(companion, n);
            double *k = keys_ptr(keys);
            const int in = static_cast<int>(n);
            // insort draws no random numbers, so it doesn't need locked. The flag is false up to n
            // = 63 and true from 64.
            run_c(n >= 64, [&] {
                switch (c.kind) {
                case Companion::none:
                    insort(k, in);
                    break;
                case Companion::doubles:
                    insort2d(k, c.dptr, in);
                    break;
                default:
                    insort2(k, c.ptr, in);
                }
            });
            write_back(c, n);
        },
        py::arg("a"), py::arg("companion") = py::none(), kInsortDoc);

    m.def(
        "partial_quicksort",
        [](py::object a, py::ssize_t lo, py::ssize_t hi, py::object companion) {
            py::array keys = keys_arg(a);
            const py::ssize_t n = keys.shape(0);
            // Compared at full width before the cast to int, as a value like 4294967296 would
            // otherwise wrap to 0. An empty array has no valid index, so every lo is refused.
            if (lo < 0 || lo >= n)
                value_error("lo", "expected 0 ... " + std::to_string(n - 1) + ", got " + std::to_string(lo));
            if (hi < 0 || hi >= n)
                value_error("hi", "expected 0 ... " + std::to_string(n - 1) + ", got " + std::to_string(hi));
            // The companion must match the whole of a, not just the range, because lo and hi index
            // both arrays.
            CompanionArg c = companion_arg(companion, n);
            double *k = keys_ptr(keys);
            const int l = static_cast<int>(lo), h = static_cast<int>(hi);
            locked([&] {
                switch (c.kind) {
                case Companion::none:
                    partial_quicksort(k, l, h);
                    break;
                case Companion::doubles:
                    partial_quicksort2d(k, c.dptr, l, h);
                    break;
                default:
                    partial_quicksort2(k, c.ptr, l, h);
                }
            });
            // All n entries are copied back; those outside lo..hi return with the values they had.
            write_back(c, n);
        },
        py::arg("a"), py::arg("lo"), py::arg("hi"), py::arg("companion") = py::none(), kPartialDoc);

    // Each template argument yields a separate function whose address can be bound directly. For
    // [3, 1, 1] the result is 1, the first of the tied entries. A result of 0 may also mean an
    // empty input.
    m.def("findmin", &vector_extreme<findmin>, py::arg("a"),
          extreme_doc("findmin(a)",
                      "Index of the first smallest entry; NaNs and entries not beyond -DBL_MAX are never chosen.",
                      "int\n    The index (0 for n = 0).", "findmin"));

    m.def("findmax", &vector_extreme<findmax>, py::arg("a"),
          extreme_doc("findmax(a)",
                      "Index of the first largest entry; NaNs and entries not beyond +DBL_MAX are never chosen.",
                      "int\n    The index (0 for n = 0).", "findmax"));

    // Returns the value, not its position. DBL_MAX for an empty vector is neutral when minima of
    // several pieces are combined.
    m.def("smallest", &vector_extreme<VecSmallest>, py::arg("a"),
          extreme_doc("smallest(a)",
                      "The smallest entry, NaN never taken.",
                      "float\n    The smallest entry (DBL_MAX for n = 0).", "VecSmallest"));

    m.def("biggest", &vector_extreme<VecBiggest>, py::arg("a"),
          extreme_doc("biggest(a)",
                      "The largest entry, NaN never taken.",
                      "float\n    The largest entry (-DBL_MAX for n = 0).", "VecBiggest"));

    // The scalar helpers, broadcasting.
    const char *x1 = "x : array_like of float\n    The value.";
    const char *xy = "x : array_like of float\n    First value.\ny : array_like of float\n    Second value.";
    const char *ij = "x : array_like of int\n    First value (C int).\ny : array_like of int\n    Second value (C int).";
    // 2.5 gives 3 and 2.4 gives 2, but -2.2 gives -3: its fraction -0.2 is below 0.5, so floor
    // applies. Negative non-integers therefore go down, unlike with C's round().
    NUVMATH_UFUNC(m, "myround", myround, Warns::none,
                  "ceil(x) if x - trunc(x) >= 0.5, else floor(x) (halves up for x >= 0, floor for x < 0), saturated to "
                  "the C int range; NaN gives 0.",
                  x1, "int or ndarray of int32\n    The rounded value.", "", "x");
    NUVMATH_UFUNC(m, "mysquare", mysquare, Warns::none, "x*x.", x1, "float or ndarray of float64\n    x*x.", "", "x");
    NUVMATH_UFUNC(m, "mycube", mycube, Warns::none, "(x*x)*x.", x1, "float or ndarray of float64\n    (x*x)*x.", "",
                  "x");
    // The grouping is part of the result: multiplying x in one factor at a time can round
    // differently in the last bit.
    NUVMATH_UFUNC(m, "mypow4", mypow4, Warns::none, "(x*x)*(x*x).", x1,
                  "float or ndarray of float64\n    (x*x)*(x*x).", "", "x");
    // Argument order matters with NaN, as any comparison with it is false: (NaN, 1) gives 1, while
    // (1, NaN) gives NaN.
    NUVMATH_UFUNC(m, "mymaxdbl", mymaxdbl, Warns::none, "x if x > y, otherwise y (ties and NaNs give y).", xy,
                  "float or ndarray of float64\n    The larger.", "", "x", "y");
    NUVMATH_UFUNC(m, "mymindbl", mymindbl, Warns::none, "x if x < y, otherwise y (ties and NaNs give y).", xy,
                  "float or ndarray of float64\n    The smaller.", "", "x", "y");
    // The integer forms have no NaN case, and a tie gives the same number whichever side is taken.
    NUVMATH_UFUNC(m, "mymaxint", mymaxint, Warns::none, "x if x > y, otherwise y.", ij,
                  "int or ndarray of int32\n    The larger.", "", "x", "y");
    NUVMATH_UFUNC(m, "myminint", myminint, Warns::none, "x if x < y, otherwise y.", ij,
                  "int or ndarray of int32\n    The smaller.", "", "x", "y");
}
