// The machinery every family uses: error recording and raising, output
// capture and routing, argument conversion and checks.
#include "common.h"

#include <gsl/gsl_errno.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace nuvmath_py {

namespace {

// ------------------------------------------------------------ error record
// The handlers run on the thread that called the library, with or without
// the GIL: they only record. The first condition of a call is kept (a
// routine reports once and returns; a broadcast loop goes on with NaN, and
// its first condition is the one raised).
struct Record {
    bool set = false;
    int code = 0;
    std::string routine, message;
};
// One record per thread, so calls running at the same time without the GIL cannot mix their
// errors. It also means raise_pending() must run on the thread that made the C call, as run_c()
// does.
thread_local Record t_record;

void on_library_error(const char *routine, const char *message, int code)
{
    if (t_record.set)
        return;
    t_record.set = true;
    t_record.code = code;
    // A null pointer becomes an empty string, since building a std::string from null is undefined.
    // The text is copied, so the record does not depend on how long the caller's pointers stay
    // valid.
    t_record.routine = routine ? routine : "";
    t_record.message = message ? message : "";
}

// Code of a GSL failure inside a library call, beside the library's own.
constexpr int kGslCode = -1;

void on_gsl_error(const char *reason, const char *file, int line, int gsl_errno)
{
    (void)file;
    (void)line;
    if (t_record.set)
        return;
    t_record.set = true;
    t_record.code = kGslCode;
    t_record.routine = "GSL";
    // For a reason "x < 0" and errno 1 (GSL_EDOM) the message reads "x < 0 (GSL error 1: input
    // domain error)".
    t_record.message = std::string(reason ? reason : "") + " (GSL error " + std::to_string(gsl_errno) + ": " +
                       gsl_strerror(gsl_errno) + ")";
}

// The exception classes of nuvmath._errors, looked up once at import.
struct Classes {
    py::object base, memory, zero_pivot, not_pd, domain, no_convergence, gsl, warning;
};
Classes *g_classes = nullptr;

// Returns a new reference, so the caller needs the GIL, and init_errors() must have filled
// g_classes first. A code without a case of its own falls back to the base class.
py::object class_for(int code)
{
    switch (code) {
    case nuvmath_error_out_of_memory:
        return g_classes->memory;
    case nuvmath_error_zero_pivot_column:
        return g_classes->zero_pivot;
    case nuvmath_error_not_positive_definite:
        return g_classes->not_pd;
    case nuvmath_error_domain:
        return g_classes->domain;
    case nuvmath_error_no_convergence:
        return g_classes->no_convergence;
    case kGslCode:
        return g_classes->gsl;
    default:
        return g_classes->base;
    }
}

// ------------------------------------------------------------ output capture
// What the library prints goes to the process's file descriptors 1 and 2.
// During a call that may print, both are pointed at memory files (one lock
// for the whole process: descriptors are process-wide), and the bytes are
// read back afterwards and routed to Python's streams.
std::mutex g_output_lock;
int g_mem[2] = {-1, -1};
// Doubles as the per-stream "redirected" flag: -1 means descriptor s + 1 was left alone, and
// end_capture() then skips that stream. Both arrays are guarded by g_output_lock.
int g_saved[2] = {-1, -1};

std::string drain(int fd)
{
    std::string s;
    off_t end = lseek(fd, 0, SEEK_END);
    if (end > 0) {
        s.resize(static_cast<size_t>(end));
        // Reads from offset 0 explicitly, because the file offset is shared with the descriptor
        // the library wrote through and stands behind the last byte written. A short read keeps
        // what arrived; a failed one gives an empty string.
        ssize_t got = pread(fd, s.data(), s.size(), 0);
        s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    if (ftruncate(fd, 0) != 0) {
        // Nothing to do: the next drain reads from offset 0 again.
    }
    // Truncating does not move the offset. Without this rewind the next capture would start
    // writing at the old position and leave a run of zero bytes in front of its text.
    lseek(fd, 0, SEEK_SET);
    return s;
}

// Never destroyed: they outlive the interpreter's finalisation.
py::object *g_asarray, *g_ascontiguous, *g_copy_array;

}  // namespace

void clear_pending()
{
    // Only the flag is reset; the old code and strings stay until the next condition overwrites
    // them, so they mean nothing while set is false.
    t_record.set = false;
    nuvmath_clear_error();
}

bool pending() { return t_record.set; }

void raise_pending()
{
    if (!t_record.set)
        return;
    Record r = std::move(t_record);
    // Moving from the record leaves its bool at true, so it is reset explicitly. This happens
    // before any Python call, so the condition is already cleared even if building the exception
    // fails.
    t_record = Record{};
    py::object cls = class_for(r.code);
    // The exception's arguments are, in order, message, routine and code; the classes in
    // nuvmath._errors have to accept these three.
    py::object exc = cls(py::str(r.message), py::str(r.routine), r.code);
    PyErr_SetObject(cls.ptr(), exc.ptr());
    throw py::error_already_set();
}

void type_error(const char *arg, const std::string &what) { throw py::type_error(std::string(arg) + ": " + what); }

void value_error(const char *arg, const std::string &what) { throw py::value_error(std::string(arg) + ": " + what); }

void begin_capture()
{
    // Held until end_capture() unlocks it, so both halves must run on the same thread.
    // with_output() releases the GIL first, so a thread waiting here does not block Python.
    g_output_lock.lock();
    // Text still in the stdio buffers belongs to whoever printed it before this call; flushing now
    // sends it to the real descriptors instead of into the capture.
    fflush(stdout);
    fflush(stderr);
    for (int s = 0; s < 2; s++) {
        // The memory files are created on first use and then kept for later calls; drain() empties
        // them each time. Index s stands for descriptor s + 1, so 0 is stdout and 1 is stderr.
        if (g_mem[s] < 0)
            g_mem[s] = memfd_create(s == 0 ? "nuvmath-stdout" : "nuvmath-stderr", MFD_CLOEXEC);
        g_saved[s] = -1;
        if (g_mem[s] >= 0) {
            g_saved[s] = dup(s + 1);
            // If any step fails, the saved copy is closed and the flag stays -1: the call still
            // runs, and that stream's text goes to its usual destination uncaptured.
            if (g_saved[s] >= 0 && dup2(g_mem[s], s + 1) < 0) {
                close(g_saved[s]);
                g_saved[s] = -1;
            }
        }
    }
}

Captured end_capture()
{
    // Must come before the descriptors are restored, or text the library left in the stdio buffers
    // would go to the real stdout and stderr and be missing from the capture.
    fflush(stdout);
    fflush(stderr);
    Captured c;
    for (int s = 0; s < 2; s++) {
        if (g_saved[s] < 0)
            continue;
        dup2(g_saved[s], s + 1);
        close(g_saved[s]);
        g_saved[s] = -1;
        (s == 0 ? c.out : c.err) = drain(g_mem[s]);
    }
    // Released only after both files are drained, since the next capture writes into the same
    // files.
    g_output_lock.unlock();
    return c;
}

void emit(const Captured &c, Warns warns)
{
    auto write = [](const char *stream, const std::string &text) {
        if (text.empty())
            return;
        // Looked up on every call, so a stream replaced from Python, for example by
        // contextlib.redirect_stdout, receives the text. sys.stdout and sys.stderr can be None in
        // a process without a console; the text is then dropped.
        py::object s = py::module_::import("sys").attr(stream);
        if (s.is_none())
            return;
        s.attr("write")(py::str(text));
    };
    auto warn = [](const std::string &text) {
        if (text.empty())
            return;
        // A negative result means a warnings filter turned the warning into an exception that is
        // already set, so it is passed on as it is.
        if (PyErr_WarnEx(g_classes->warning.ptr(), text.c_str(), 1) < 0)
            throw py::error_already_set();
    };
    if (warns == Warns::on_stdout)
        warn(c.out);
    else
        write("stdout", c.out);
    if (warns == Warns::on_stderr)
        warn(c.err);
    else
        write("stderr", c.err);
}

std::mutex &process_state_lock()
{
    static std::mutex m;
    return m;
}

// ------------------------------------------------------------ arrays

py::array as_array(py::handle obj, const char *arg)
{
    // An existing array is returned as the same object, not a copy, so writing to the result would
    // change the caller's data.
    if (py::isinstance<py::array>(obj))
        return py::reinterpret_borrow<py::array>(obj);
    try {
        return (*g_asarray)(obj);
    } catch (py::error_already_set &e) {
        // Whatever exception numpy raised is replaced by a TypeError that names the argument and
        // quotes the original text.
        type_error(arg, std::string("cannot be read as an array (") + e.what() + ")");
    }
}

void require_real(const py::array &a, const char *arg)
{
    char k = a.dtype().kind();
    if (k != 'b' && k != 'i' && k != 'u' && k != 'f')
        type_error(arg, "expected real numbers (a bool, integer or floating dtype), got dtype " +
                            std::string(py::str(a.dtype())));
}

void require_ndim(const py::array &a, int ndim, const char *arg)
{
    if (a.ndim() != ndim)
        value_error(arg, "expected " + std::to_string(ndim) + " dimension" + (ndim == 1 ? "" : "s") + ", got " +
                             std::to_string(a.ndim()) + " (shape " + std::string(py::str(py::tuple(a.attr("shape")))) +
                             ")");
}

void require_square(const py::array &a, const char *arg)
{
    // Comes first because shape(1) does not exist for an array with fewer than two dimensions.
    require_ndim(a, 2, arg);
    if (a.shape(0) != a.shape(1))
        value_error(arg, "expected a square matrix, got shape " + std::string(py::str(py::tuple(a.attr("shape")))));
}

void require_nonempty(const py::array &a, const char *arg)
{
    if (a.size() == 0)
        value_error(arg, "expected a non-empty array, got shape " + std::string(py::str(py::tuple(a.attr("shape")))));
}

void require_shape(const py::array &a, std::initializer_list<py::ssize_t> shape, const char *arg)
{
    bool ok = a.ndim() == static_cast<py::ssize_t>(shape.size());
    py::ssize_t i = 0;
    std::string want = "(";
    for (py::ssize_t s : shape) {
        // Testing ok first keeps shape(i) within the array's dimensions when the counts differ.
        // The loop still runs to the end so that the message shows the whole expected shape.
        if (ok && a.shape(i) != s)
            ok = false;
        want += (i ? ", " : "") + std::to_string(s);
        i++;
    }
    // Follows Python's tuple notation: {3} gives "(3,)" and {2, 3} gives "(2, 3)".
    want += shape.size() == 1 ? ",)" : ")";
    if (!ok)
        value_error(arg, "expected shape " + want + ", got " + std::string(py::str(py::tuple(a.attr("shape")))));
}

int int_dim(py::ssize_t n, const char *arg)
{
    if (n > INT_MAX)
        value_error(arg, "size " + std::to_string(n) + " exceeds the C int range of the library");
    return static_cast<int>(n);
}

void require_int_elements(py::ssize_t rows, py::ssize_t cols, const char *arg)
{
    int_dim(rows, arg);
    int_dim(cols, arg);
    // Divides instead of multiplying, so the test itself cannot overflow; rows == 0 is excluded to
    // avoid a division by zero. With 50000 x 50000 each size fits an int, but INT_MAX / 50000 is
    // 42949, so the matrix is refused.
    if (rows != 0 && cols > INT_MAX / rows)
        value_error(arg, std::to_string(rows) + " x " + std::to_string(cols) +
                             " elements exceed the C int range of the library");
}

darray to_double(py::handle obj, const char *arg, bool copy)
{
    py::array a = as_array(obj, arg);
    // Has to precede the conversion: numpy would turn complex values into float64 by dropping the
    // imaginary part, with no more than a warning.
    require_real(a, arg);
    // Without copy the result can be the caller's own array, so only a routine that leaves its
    // input unchanged may use it. ascontiguousarray also turns a 0-d input into shape (1,), while
    // the copying path keeps it 0-d.
    py::object r = copy ? (*g_copy_array)(a) : (*g_ascontiguous)(a);
    return py::reinterpret_borrow<darray>(r);
}

iarray to_int(py::handle obj, const char *arg, bool copy)
{
    py::array a = as_array(obj, arg);
    char k = a.dtype().kind();
    if (k != 'b' && k != 'i' && k != 'u')
        type_error(arg, "expected integers (a bool or integer dtype), got dtype " + std::string(py::str(a.dtype())));
    // Types narrower than 4 bytes always fit an int, and min() of an empty array would raise, so
    // both skip the scan.
    if (a.size() > 0 && k != 'b' && a.dtype().itemsize() >= 4) {
        py::object lo = a.attr("min")(), hi = a.attr("max")();
        // Compared as Python integers, which have no upper limit, so large unsigned values compare
        // correctly. A uint32 value of 3000000000 exceeds 2147483647 and is refused here, where
        // the cast to intc would wrap it.
        if (py::int_(lo) < py::int_(INT_MIN) || py::int_(hi) > py::int_(INT_MAX))
            value_error(arg, "values outside the C int range");
    }
    py::module_ np = py::module_::import("numpy");
    py::object r = np.attr("array")(a, py::arg("dtype") = np.attr("intc"), py::arg("order") = "C",
                                     py::arg("copy") = copy);
    return py::reinterpret_borrow<iarray>(r);
}

// Stores pointers into the array's buffer without holding a reference, so the array must outlive
// the Rows object. mutable_data() throws if the array is read-only.
Rows::Rows(darray &a) : Rows(a.mutable_data(), a.ndim() > 0 ? a.shape(0) : 1, a.ndim() > 1 ? a.shape(1) : a.size()) {}

Rows::Rows(double *block, py::ssize_t rows, py::ssize_t cols)
{
    rows_.resize(static_cast<size_t>(rows));
    // For a 2 x 3 block the pointers are block and block + 3. With zero rows the vector stays
    // empty and get() hands out the address of a null pointer instead.
    for (py::ssize_t i = 0; i < rows; i++)
        rows_[static_cast<size_t>(i)] = block + i * cols;
}

darray new_matrix(py::ssize_t rows, py::ssize_t cols)
{
    darray a({rows, cols});
    // A new numpy array holds uninitialised memory, so it is zeroed here; an array without
    // elements has nothing to clear.
    if (a.size() > 0)
        std::memset(a.mutable_data(), 0, sizeof(double) * static_cast<size_t>(a.size()));
    return a;
}

darray new_vector(py::ssize_t n)
{
    darray a({n});
    if (n > 0)
        std::memset(a.mutable_data(), 0, sizeof(double) * static_cast<size_t>(n));
    return a;
}

py::object scalar_or_array(const py::array &a)
{
    if (a.ndim() == 0)
        return a.attr("item")();
    return a;
}

}  // namespace nuvmath_py

void init_errors(py::module_ &core)
{
    using namespace nuvmath_py;
    py::module_ errors = py::module_::import("nuvmath._errors");
    py::module_ np = py::module_::import("numpy");
    // The values are matched to the fields of Classes by position, so their order here must follow
    // the declaration. The object is never deleted, like the function objects below.
    g_classes = new Classes{errors.attr("NuvmathError"),      errors.attr("NuvmathMemoryError"),
                            errors.attr("ZeroPivotColumnError"), errors.attr("NotPositiveDefiniteError"),
                            errors.attr("DomainError"),       errors.attr("NoConvergenceError"),
                            errors.attr("GSLError"),          errors.attr("NuvmathWarning")};
    g_asarray = new py::object(np.attr("asarray"));
    g_ascontiguous = new py::object(py::cpp_function([np](py::handle a) {
        return np.attr("ascontiguousarray")(a, py::arg("dtype") = np.attr("float64"));
    }));
    g_copy_array = new py::object(py::cpp_function([np](py::handle a) {
        return np.attr("array")(a, py::arg("dtype") = np.attr("float64"), py::arg("order") = "C",
                                py::arg("copy") = true);
    }));
    // Installed once, for the life of the process: every fatal condition of
    // the library is recorded on its thread instead of ending the process,
    // and so are GSL's errors (whose default handler aborts).
    nuvmath_set_error_handler(&on_library_error);
    gsl_set_error_handler(&on_gsl_error);
    core.attr("GSL_ERROR_CODE") = kGslCode;
}

#include <deque>

namespace nuvmath_py {

const char *ufunc_doc(const char *name, const char *const *names, size_t n, const char *summary, const char *args,
                      const char *returns, const char *raises, const char *cname)
{
    // A deque does not move its elements on push_back, so the pointers returned earlier stay
    // valid; a vector could relocate its strings when it grows. Each call adds one string, kept
    // until the process ends.
    static std::deque<std::string> keep;
    std::string s = std::string(name) + "(";
    for (size_t i = 0; i < n; i++)
        s += std::string(i ? ", " : "") + names[i];
    // With name "f" and names {"x", "a"} the first line becomes "f(x, a, *, out=None)".
    s += ", *, out=None)\n\n";
    s += summary;
    s += "\n\nBroadcasts its arguments like a numpy ufunc: scalars give a Python scalar, arrays an array of\n"
         "the broadcast shape (the loop runs in C, without the GIL); out, an array of exactly that shape\n"
         "and the result's dtype, receives the result and is returned.\n\nParameters\n----------\n";
    s += args;
    s += "\nout : ndarray, optional\n    Where to write the result.\n\nReturns\n-------\n";
    s += returns;
    s += "\n\nRaises\n------\nTypeError\n    An argument of a non-real dtype (or a float where an integer is taken).\n"
         "ValueError\n    Arguments that do not broadcast, an integer outside the C type's range, a wrong out.\n";
    // Optional: null or empty adds nothing. The text follows directly after the ValueError entry,
    // so it must be formatted as further entries of the Raises section.
    if (raises && *raises)
        s += raises;
    s += "\n\nC function: ";
    s += cname;
    s += "\n";
    keep.push_back(std::move(s));
    return keep.back().c_str();
}

}  // namespace nuvmath_py
